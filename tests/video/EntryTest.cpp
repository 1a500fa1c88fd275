// What the host learns from the library before any instance exists: the interface answers, the
// identification record with its routine tables, and the constant entry points, each called with
// the number of stack arguments the host pushes.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "FlickboxLibrary.h"
#include "HostRecords.h"
#include "HostRuntime.h"
#include "StackCall.h"
#include "records/VideoRunData.h"

namespace {

using mfxtest::CallWithStackArguments;
using mfxtest::FlickboxEntry;
using mfxtest::FlickboxExport;

using GetInfosFn = DWORD(MFX_CALL*)(int which);
using GetRunObjectInfosFn = LRESULT(MFX_CALL*)(HostEnvironment*, RunObjectInfo*);

// Selectors outside the known range, on both sides and down to INT_MIN, must answer 0, so a lookup
// indexed by the selector has to check its lower bound as well as its upper one.
TEST(GetInfos, AnswersTheInterfaceValues) {
    auto getInfos = FlickboxEntry<GetInfosFn>("GetInfos");
    ASSERT_NE(getInfos, nullptr);
    const struct {
        int which;
        DWORD answer;
    } cases[] = {{0, 0x300}, {1, 0},  {2, 0x100}, {3, 0},   {4, 0},          {5, 0},
                 {6, 2},     {7, 243}, {8, 0},    {9, 0},   {1000, 0},       {-1, 0},
                 {-6, 0},    {INT_MIN, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(getInfos(c.which), c.answer) << "GetInfos(" << c.which << ")";
    }
}

// Returns the record by value, which is why the answer is checked with EXPECT: the ASSERT macros
// need a function returning void. A failed call is therefore reported, but the record still goes
// back to the caller.
RunObjectInfo AskRunObjectInfos() {
    auto getRunObjectInfos = FlickboxEntry<GetRunObjectInfosFn>("GetRunObjectInfos");
    RunObjectInfo info;
    // Filling with 0xCD makes a field the library leaves unwritten show up as garbage. With zeros,
    // a missing table terminator or count could pass for a real answer.
    std::memset(&info, 0xCD, sizeof(info));
    HostEnvironment environment{};
    EXPECT_EQ(getRunObjectInfos(&environment, &info), 1);
    return info;
}

// These values form the contract with the host. The counts checked here are the same ones the
// table tests below use as bounds, so adding a routine means changing the count here as well.
TEST(GetRunObjectInfos, FillsTheIdentificationRecord) {
    RunObjectInfo info = AskRunObjectInfos();
    char identifier[5] = {};
    // The fifth byte of the array stays zero and ends the string. The identifier is stored
    // little-endian: 0x56494432 lies in memory as 32 44 49 56, which reads "2DIV".
    std::memcpy(identifier, &info.identifier, 4);
    EXPECT_STREQ(identifier, "2DIV");
    EXPECT_EQ(info.identifier, 0x56494432u);
    EXPECT_EQ(info.conditionCount, 12);
    EXPECT_EQ(info.actionCount, 36);
    EXPECT_EQ(info.expressionCount, 17);
    EXPECT_EQ(info.editDataSize, 272);
    EXPECT_EQ(info.flags, 0x0315u);
    EXPECT_EQ(info.priority, 100);
    EXPECT_EQ(info.preferences, 0x01C3);
    EXPECT_EQ(info.version, 1);
}

// Checks a routine table against its announced count. It reads one slot past the last code, so the
// table must hold count + 1 pointers: with 12 conditions, slots 0 to 11 are filled and slot 12 is
// null. The ASSERT on a null table leaves just this helper, and the caller goes on with its next
// table.
void ExpectCompleteTable(void* table, int count, const char* name) {
    ASSERT_NE(table, nullptr) << name;
    auto** slots = static_cast<void**>(table);
    for (int code = 0; code < count; ++code) {
        EXPECT_NE(slots[code], nullptr) << name << " code " << code << " is empty";
    }
    EXPECT_EQ(slots[count], nullptr) << name << " table does not end after code " << count - 1;
}

TEST(GetRunObjectInfos, TablesAreFullAndEndWithNull) {
    RunObjectInfo info = AskRunObjectInfos();
    ExpectCompleteTable(info.conditions, info.conditionCount, "condition");
    ExpectCompleteTable(info.actions, info.actionCount, "action");
    ExpectCompleteTable(info.expressions, info.expressionCount, "expression");
    // The same tables for every caller: the host may keep the pointers.
    RunObjectInfo again = AskRunObjectInfos();
    // Comparing addresses rather than contents catches a table that is rebuilt for each call,
    // which would leave the host holding pointers to an older copy.
    EXPECT_EQ(again.conditions, info.conditions);
    EXPECT_EQ(again.actions, info.actions);
    EXPECT_EQ(again.expressions, info.expressions);
}

// Codes are positions in the table, so two codes share a routine when their slots hold the same
// address. Slots 4, 5 and 29 hold the empty routine. The last comparison makes sure that it
// differs from the one in slots 0 and 3, since otherwise all five would be equal and the test
// would prove little.
TEST(GetRunObjectInfos, PlayAndResumeShareARoutineAndThreeActionsDoNothing) {
    RunObjectInfo info = AskRunObjectInfos();
    auto* actions = static_cast<ActionRoutine*>(info.actions);
    EXPECT_EQ(actions[0], actions[3]);
    EXPECT_EQ(actions[4], actions[5]);
    EXPECT_EQ(actions[4], actions[29]);
    EXPECT_NE(actions[4], actions[0]);

    // Whatever the parameters, the empty actions answer 0 and leave the record as it was.
    std::vector<uint8_t> record(sizeof(VideoRunData));
    // The pattern gives neighbouring bytes different values and repeats after 256 bytes, so a
    // cleared, shifted or copied field is noticed. Byte 37, for example, holds 259 cut to 8 bits,
    // which is 3.
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> before = record;
    for (LPARAM parameter : {LPARAM{0}, LPARAM{-1}, LPARAM{100}, LPARAM{0x7FFFFFFF}}) {
        EXPECT_EQ(actions[4](record.data(), parameter, parameter), 0);
        // The same routine is called again through slot 29, this time with raw stack arguments,
        // because a typed call cannot show how many bytes the callee removes. Three arguments of 4
        // bytes make 12. The casts of pointers to uint32_t hold in a 32-bit process.
        auto result = CallWithStackArguments(reinterpret_cast<const void*>(actions[29]),
                                             {reinterpret_cast<uint32_t>(record.data()),
                                              static_cast<uint32_t>(parameter), 0});
        EXPECT_EQ(result.answer, 0u);
        EXPECT_EQ(result.bytesRemoved, 12u);
    }
    EXPECT_EQ(record, before);
}

TEST(GetRunObjectDataSize, AnswersTheInstanceRecordSize) {
    using GetRunObjectDataSizeFn = DWORD(MFX_CALL*)(RunHeader*, void*);
    auto dataSize = FlickboxEntry<GetRunObjectDataSizeFn>("GetRunObjectDataSize");
    ASSERT_NE(dataSize, nullptr);
    RunHeader* runHeader = nullptr;
    uint8_t editData[272] = {};
    // The size must not depend on the object: a null run header and blank edit data still give the
    // full record size.
    EXPECT_EQ(dataSize(runHeader, editData), sizeof(VideoRunData));
    EXPECT_GT(sizeof(VideoRunData), HOST_OBJECT_PART_SIZE);
}

// One row per entry point. The argument count is used twice: for how many values are pushed, and,
// times 4, for how many bytes the callee must remove.
struct ConstantEntry {
    const char* name;
    int arguments;
    std::optional<int32_t> answer;  // none: the entry point gives no answer
};

// Rows are grouped by answer (-1, 0, 1, none) and, within a group, run from more arguments to
// fewer. A new row may have at most seven arguments, the size of the array the test pushes from.
const ConstantEntry kConstantEntries[] = {
    {"CreateObject", 3, -1},
    {"GetConditionCodeFromMenu", 2, -1},
    {"GetActionCodeFromMenu", 2, -1},
    {"GetExpressionCodeFromMenu", 2, -1},
    {"IsTransparent", 5, 0},
    {"EditObject", 4, 0},
    {"GetFilters", 4, 0},
    {"LoadObject", 4, 0},
    {"GetConditionMenu", 3, 0},
    {"GetActionMenu", 3, 0},
    {"GetExpressionMenu", 3, 0},
    {"GetPropValue", 3, 0},
    {"GetPropCheck", 3, 0},
    {"GetPropCreateParam", 3, 0},
    {"EditProp", 3, 0},
    {"GetConditionInfos", 2, 0},
    {"GetActionInfos", 2, 0},
    {"GetExpressionInfos", 2, 0},
    {"GetTextCaps", 2, 0},
    {"GetTextAlignment", 2, 0},
    {"GetTextClr", 2, 0},
    {"UpdateEditStructure", 2, 0},
    {"UsesFile", 2, 0},
    {"PauseRunObject", 1, 0},
    {"ContinueRunObject", 1, 0},
    {"GetDebugTree", 1, 0},
    {"GetDependencies", 0, 0},
    {"GetHelpFileName", 0, 0},
    {"GetTextFont", 5, 1},
    {"SetEditSize", 4, 1},
    {"SetTextFont", 4, 1},
    {"GetProperties", 3, 1},
    {"IsPropEnabled", 3, 1},
    {"SaveRunObject", 2, 1},
    {"LoadRunObject", 2, 1},
    {"GetObjInfos", 7, std::nullopt},
    {"EditorDisplay", 5, std::nullopt},
    {"GetConditionTitle", 5, std::nullopt},
    {"GetActionTitle", 5, std::nullopt},
    {"GetExpressionParam", 5, std::nullopt},
    {"GetParameterString", 5, std::nullopt},
    {"PutObject", 4, std::nullopt},
    {"RemoveObject", 4, std::nullopt},
    {"GetObjectRect", 4, std::nullopt},
    {"UpdateFileNames", 4, std::nullopt},
    {"GetConditionString", 4, std::nullopt},
    {"GetActionString", 4, std::nullopt},
    {"GetExpressionString", 4, std::nullopt},
    {"GetExpressionTitle", 4, std::nullopt},
    {"SetPropValue", 4, std::nullopt},
    {"SetPropCheck", 4, std::nullopt},
    {"ReleasePropCreateParam", 4, std::nullopt},
    {"UnloadObject", 3, std::nullopt},
    {"PrepareToWriteObject", 3, std::nullopt},
    {"CreateFromFile", 3, std::nullopt},
    {"DuplicateObject", 3, std::nullopt},
    {"SetTextAlignment", 3, std::nullopt},
    {"SetTextClr", 3, std::nullopt},
    {"InitParameter", 3, std::nullopt},
    {"EditParameter", 3, std::nullopt},
    {"ReleaseProperties", 3, std::nullopt},
    {"StartFrame", 3, std::nullopt},
    {"EndFrame", 3, std::nullopt},
    {"GetDebugItem", 3, std::nullopt},
    {"StartApp", 2, std::nullopt},
    {"EndApp", 2, std::nullopt},
    {"EditDebugItem", 2, std::nullopt},
};

TEST(ConstantEntryPoints, AnswerTheirConstantAndRemoveTheirArguments) {
    // Arguments that would do harm if any entry point looked at them: a buffer that must stay as it
    // is, and values that are not pointers.
    char buffer[64];
    std::memset(buffer, 'x', sizeof(buffer));
    // The buffer's address sits in the first and fourth positions, so entry points with at least
    // four arguments receive it twice. Seven values cover the longest row, GetObjInfos.
    const uint32_t arguments[7] = {reinterpret_cast<uint32_t>(buffer), 0xFFFFFFFFu, 5,
                                   reinterpret_cast<uint32_t>(buffer), 64, 0, 0};
    for (const ConstantEntry& entry : kConstantEntries) {
        FARPROC function = FlickboxExport(entry.name);
        if (!function) continue;
        auto result = CallWithStackArguments(reinterpret_cast<const void*>(function), arguments,
                                             entry.arguments);
        // The callee clears its own arguments, so a wrong count would leave the host's stack
        // pointer off after the call. An entry with 3 arguments must remove 12 bytes, and one with
        // none must remove 0.
        EXPECT_EQ(result.bytesRemoved, 4u * entry.arguments) << entry.name;
        // A function without an answer leaves the answer register undefined, so whatever is found
        // there is not compared.
        if (entry.answer) {
            EXPECT_EQ(static_cast<int32_t>(result.answer), *entry.answer) << entry.name;
        }
    }
    // Checked once after all the calls, so a failure does not tell which entry wrote. ASSERT stops
    // at the first changed byte instead of reporting up to 64.
    for (char c : buffer) ASSERT_EQ(c, 'x') << "an entry point wrote into its arguments";
}

// Unlike the constant entries, these ones are given real arguments: a record, an environment and a
// window. Their answers are not looked at, just the bytes removed from the stack.
TEST(EntryPoints, RunTimeEntriesRemoveTheirArguments) {
    // An instance record as the host hands it over, without player window or media.
    mfx::HostRuntime host;
    std::vector<uint8_t> record(sizeof(VideoRunData), 0);
    // The object header lies at the start of the record, and the rest stays zero. The run header
    // is linked before any entry is called, so the run-time entries have a host to reach through
    // the record.
    reinterpret_cast<ObjectHeader*>(record.data())->runHeader = &host.runHeader();
    uint8_t editData[272] = {};
    HostEnvironment environment{};
    RunObjectInfo info{};
    // A plain window, not made visible, that gives WindowProc a valid handle. WM_NULL is a message
    // that asks for nothing.
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(window, nullptr);
    auto address = [](const void* p) { return reinterpret_cast<uint32_t>(p); };
    // The rows run in order, and the order matters: Initialize comes before Free, and the record
    // is handled and displayed before DestroyRunObject gets it.
    const struct {
        const char* name;
        std::vector<uint32_t> arguments;
    } cases[] = {
        {"GetInfos", {0}},
        {"GetRunObjectInfos", {address(&environment), address(&info)}},
        {"GetRunObjectDataSize", {0, address(editData)}},
        {"Initialize", {address(&environment), 1}},
        {"Free", {address(&environment)}},
        {"HandleRunObject", {address(record.data())}},
        {"DisplayRunObject", {address(record.data())}},
        {"DestroyRunObject", {address(record.data()), 0}},
        {"WindowProc", {address(window), WM_NULL, 0, 0}},
    };
    for (const auto& c : cases) {
        FARPROC function = FlickboxExport(c.name);
        if (!function) continue;
        auto result = CallWithStackArguments(reinterpret_cast<const void*>(function),
                                             c.arguments.data(),
                                             static_cast<int>(c.arguments.size()));
        EXPECT_EQ(result.bytesRemoved, 4u * c.arguments.size()) << c.name;
    }
    // The window has to outlive the loop, because the last row passes its handle.
    DestroyWindow(window);
}

}  // namespace
