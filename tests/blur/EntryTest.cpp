// What the host and its event editor learn from the library: identification, menus, codes, texts,
// the entries' words, the object's texts, the debugger output and the resources.
#include <string>

#include "BlurHost.h"

namespace blurtest {
namespace {

using GetInfosFn = DWORD(MFX_CALL*)(int);
using MenuFn = HMENU(MFX_CALL*)(HostEnvironment*, void*, void*);
using CodeFromMenuFn = LRESULT(MFX_CALL*)(HostEnvironment*, int);
using StringFn = void(MFX_CALL*)(HostEnvironment*, int, LPSTR, int);
using TitleFn = void(MFX_CALL*)(HostEnvironment*, int, int, LPSTR, int);
using InfosFn = const int16_t*(MFX_CALL*)(HostEnvironment*, int);
using ObjInfosFn = void(MFX_CALL*)(HostEnvironment*, void*, LPSTR, LPSTR, LPSTR, LPSTR, LPSTR);
using AppFn = void(MFX_CALL*)(HostEnvironment*, void*);
using FrameFn = void(MFX_CALL*)(HostEnvironment*, void*, int);
using TextFn = LPCSTR(MFX_CALL*)();
using DebugTreeFn = const uint16_t*(MFX_CALL*)(void*);

// A global because the host's version callback takes no argument through which a test could pass
// its value.
DWORD g_version = 0;
DWORD MFX_CALL ChosenVersion() { return g_version; }

// Each test gets its own BlurHost, so a version callback replaced by OldHost does not reach the
// next test.
class Entry : public testing::Test {
protected:
    HostEnvironment* env() { return &blur_.host().environment(); }
    // The '#' fill tells an entry that wrote an empty text from one that wrote nothing: the first
    // returns "", the second 255 '#' characters, ended by the zero in the last byte. The length
    // handed to the entry can be smaller than the buffer, but must not exceed 256.
    std::string Text(const char* entry, int code, int length = 256) {
        char buffer[256];
        std::memset(buffer, '#', sizeof(buffer));
        buffer[255] = 0;
        blur_.Entry<StringFn>(entry)(env(), code, buffer, length);
        return buffer;
    }
    // Starts from a visible word, so that an expected "" proves that the entry wrote an ending
    // zero.
    std::string Title(const char* entry, int code, int index) {
        char buffer[256] = "untouched";
        blur_.Entry<TitleFn>(entry)(env(), code, index, buffer, sizeof(buffer));
        return buffer;
    }
    // Makes the host report build 246, one below the 247 that GetInfos answers for 7. The change
    // lasts for the rest of the test, so checks that need the current host come before it.
    void OldHost() {
        g_version = (0x0200u << 16) | 246u;
        env()->version = &ChosenVersion;
    }
    BlurHost blur_;
};

TEST_F(Entry, InfoAnswers) {
    auto getInfos = blur_.Entry<GetInfosFn>("GetInfos");
    // The last three rows are selectors without an answer of their own, a negative one among them;
    // they give 0.
    struct { int which; DWORD answer; } rows[] = {{0, 0x300}, {2, 0x100}, {6, 2}, {7, 247}, {3, 0}, {1, 0}, {-1, 0}};
    for (auto r : rows) EXPECT_EQ(r.answer, getInfos(r.which)) << r.which;

    const RunObjectInfo& info = blur_.library().info();
    EXPECT_EQ(0, info.conditionCount);
    EXPECT_EQ(7, info.actionCount);
    EXPECT_EQ(0, info.expressionCount);
    EXPECT_EQ(36, info.editDataSize);
    EXPECT_EQ(0x0B14u, info.flags);
    EXPECT_EQ(100, info.priority);
    EXPECT_EQ(0x01D3, info.preferences);
    // Compared as bytes in memory, so the order of the letters is that of the stored identifier
    // and not of a number written in hex.
    EXPECT_EQ(0, std::memcmp(&info.identifier, "RulB", 4));
    EXPECT_EQ(1, info.version);
    // The tables end with a null pointer: seven actions fill slots 0 to 6 and slot 7 ends them,
    // while the empty condition and expression tables have the null in slot 0.
    auto** actions = static_cast<void**>(info.actions);
    for (int i = 0; i < 7; ++i) EXPECT_NE(nullptr, actions[i]) << i;
    EXPECT_EQ(nullptr, actions[7]);
    EXPECT_EQ(nullptr, static_cast<void**>(info.conditions)[0]);
    EXPECT_EQ(nullptr, static_cast<void**>(info.expressions)[0]);

    EXPECT_STREQ("?", blur_.Entry<TextFn>("GetHelpFileName")());
    EXPECT_EQ(0xFFFF, blur_.Entry<DebugTreeFn>("GetDebugTree")(nullptr)[0]);
}

// The nine positions include two separators, written as rows without text. The old host comes last
// because OldHost cannot be undone within the test.
TEST_F(Entry, ActionMenuIsACopyOfMenu20000) {
    HMENU menu = blur_.Entry<MenuFn>("GetActionMenu")(env(), nullptr, nullptr);
    ASSERT_NE(nullptr, menu);
    const struct { UINT id; const char* text; } items[] = {
        {25000, "Set Blur X-Size"}, {25001, "Set Blur Y-Size"}, {0, nullptr}, {25002, "Set Width"},
        {25003, "Set Height"}, {0, nullptr}, {25004, "Enable Mask"}, {25006, "Disable Mask"},
        {25007, "Load Mask from Overlay"}};
    ASSERT_EQ(9, GetMenuItemCount(menu));
    for (int i = 0; i < 9; ++i) {
        // Built anew for each item, because GetMenuItemInfoA overwrites cch with the length of the
        // text it found; a reused value would cut the next text short.
        MENUITEMINFOA item{};
        char text[80] = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
        item.dwTypeData = text;
        item.cch = sizeof(text);
        // TRUE selects by position. Separators have no command of their own to look them up by.
        ASSERT_TRUE(GetMenuItemInfoA(menu, i, TRUE, &item)) << i;
        EXPECT_EQ(nullptr, item.hSubMenu);
        if (!items[i].text) {
            EXPECT_TRUE(item.fType & MFT_SEPARATOR) << i;
            continue;
        }
        EXPECT_EQ(items[i].id, item.wID) << i;
        EXPECT_STREQ(items[i].text, text) << i;
    }
    // The menu handed out is the caller's to destroy.
    DestroyMenu(menu);
    EXPECT_EQ(nullptr, blur_.Entry<MenuFn>("GetConditionMenu")(env(), nullptr, nullptr));
    EXPECT_EQ(nullptr, blur_.Entry<MenuFn>("GetExpressionMenu")(env(), nullptr, nullptr));
    OldHost();
    EXPECT_EQ(nullptr, blur_.Entry<MenuFn>("GetActionMenu")(env(), nullptr, nullptr));
}

// Codes run on without a gap although the commands skip 25005, so 25006 is code 5 and a plain
// subtraction of 25000 would be wrong from there on. Commands that name no action give -1, among
// them the menu's own number.
TEST_F(Entry, MenuCommandsMapToCodes) {
    auto code = blur_.Entry<CodeFromMenuFn>("GetActionCodeFromMenu");
    struct { int command; int code; } rows[] = {{25000, 0}, {25001, 1}, {25002, 2}, {25003, 3}, {25004, 4},
                                                {25006, 5}, {25007, 6}, {25005, -1}, {0, -1}, {20000, -1}};
    for (auto r : rows) EXPECT_EQ(r.code, static_cast<int16_t>(code(env(), r.command))) << r.command;
    // 25000 is a valid action command, yet the condition and expression entries do not know it.
    EXPECT_EQ(-1, static_cast<int16_t>(blur_.Entry<CodeFromMenuFn>("GetConditionCodeFromMenu")(env(), 25000)));
    EXPECT_EQ(-1, static_cast<int16_t>(blur_.Entry<CodeFromMenuFn>("GetExpressionCodeFromMenu")(env(), 25000)));
}

TEST_F(Entry, DisplayTextsAndTitles) {
    EXPECT_EQ("Set Blut X-Size to %0", Text("GetActionString", 0));
    EXPECT_EQ("Set Width to %0", Text("GetActionString", 2));
    EXPECT_EQ("Disable Mask", Text("GetActionString", 5));
    EXPECT_EQ("Load Mask from Overlay %0", Text("GetActionString", 6));
    // A length of 6 leaves room for five characters and the ending zero.
    EXPECT_EQ("Set B", Text("GetActionString", 0, 6));  // at most the given length, ending included
    EXPECT_EQ("", Text("GetActionString", 7));         // no such action: an empty text
    EXPECT_EQ("", Text("GetConditionString", 0));
    EXPECT_EQ("", Text("GetExpressionString", 0));

    EXPECT_EQ("Fixed Value of Overlay", Title("GetActionTitle", 6, 0));
    EXPECT_EQ("Blur Size (In Pixels)", Title("GetActionTitle", 1, 0));
    EXPECT_EQ("Height (in Pixels)", Title("GetActionTitle", 3, 0));
    EXPECT_EQ("Enable Mask", Title("GetActionTitle", 4, 0));  // no parameter: the menu item's text
    EXPECT_EQ("", Title("GetActionTitle", 9, 0));
    EXPECT_EQ("", Title("GetConditionTitle", 0, 0));
    EXPECT_EQ("", Title("GetExpressionParam", 0, 0));
    char buffer[32] = "untouched";
    blur_.Entry<StringFn>("GetExpressionTitle")(env(), 0, buffer, sizeof(buffer));
    EXPECT_STREQ("", buffer);

    OldHost();
    // An old host gets no text at all: the whole fill survives, unlike the empty text that an
    // unknown code receives.
    EXPECT_EQ(std::string(255, '#'), Text("GetActionString", 0));  // left as it was
}

// Checks the words around the returned pointer for one action with a parameter, one without, and
// the last one. Codes on either side of the range 0 to 6 give null.
TEST_F(Entry, EntryWordsStartAtTheCode) {
    auto infos = blur_.Entry<InfosFn>("GetActionInfos");
    const int16_t* width = infos(env(), 2);
    ASSERT_NE(nullptr, width);
    EXPECT_EQ(25004, width[-1]);  // the display-text string just before
    // Code, a zero, parameter count, parameter type, prompt string.
    const int16_t expected[] = {2, 0, 1, 22, 25009};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], width[i]) << i;
    const int16_t* enable = infos(env(), 4);
    ASSERT_NE(nullptr, enable);
    EXPECT_EQ(0, enable[2]);
    const int16_t* overlay = infos(env(), 6);
    ASSERT_NE(nullptr, overlay);
    // With one parameter the prompt number is word 4, after the three leading words and the type.
    EXPECT_EQ(25011, overlay[4]);
    EXPECT_EQ(nullptr, infos(env(), 7));
    EXPECT_EQ(nullptr, infos(env(), -1));
    EXPECT_EQ(nullptr, blur_.Entry<InfosFn>("GetConditionInfos")(env(), 0));
    EXPECT_EQ(nullptr, blur_.Entry<InfosFn>("GetExpressionInfos")(env(), 0));
}

// Name and comment must match to the letter, the comment's spelling included; the other three
// texts need only be present.
TEST_F(Entry, ObjectTexts) {
    char name[256] = {}, author[256] = {}, legal[256] = {}, comment[1024] = {}, web[256] = {};
    blur_.Entry<ObjInfosFn>("GetObjInfos")(env(), nullptr, name, author, legal, comment, web);
    EXPECT_STREQ("Blur Object", name);
    EXPECT_STREQ("Blurs the background with varible sizes", comment);
    EXPECT_GT(std::strlen(author), 0u);
    EXPECT_GT(std::strlen(legal), 0u);
    EXPECT_GT(std::strlen(web), 0u);
}

// The debugger output arrives as an exception that a vectored handler sees first.
std::vector<std::string> g_output;
// OutputDebugStringA raises this exception with the text's length in the first parameter and its
// address in the second. The text is copied at once, since the address belongs to the caller.
// Continuing execution ends the handling here; other exceptions are passed on untouched.
LONG CALLBACK CatchOutput(EXCEPTION_POINTERS* e) {
    if (e->ExceptionRecord->ExceptionCode == DBG_PRINTEXCEPTION_C && e->ExceptionRecord->NumberParameters >= 2) {
        g_output.emplace_back(reinterpret_cast<const char*>(e->ExceptionRecord->ExceptionInformation[1]));
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST_F(Entry, ApplicationAndFrameBracketsGoToTheDebuggerOutput) {
    // The handler serves the whole process, so it is installed just around the four calls and
    // removed before the comparison. That comparison is exact: a further debugger text in between,
    // or another order, would fail it.
    void* handler = AddVectoredExceptionHandler(1, &CatchOutput);
    g_output.clear();
    blur_.Entry<AppFn>("StartApp")(env(), nullptr);
    blur_.Entry<FrameFn>("StartFrame")(env(), nullptr, 3);
    blur_.Entry<FrameFn>("EndFrame")(env(), nullptr, -12);
    blur_.Entry<AppFn>("EndApp")(env(), nullptr);
    RemoveVectoredExceptionHandler(handler);
    EXPECT_EQ((std::vector<std::string>{"Start app\n", "Start Frame 3\n", "End Frame -12\n", "End app\n"}),
              g_output);
}

TEST_F(Entry, Resources) {
    HMODULE module = blur_.module();
    // The RT_ constants are wide or narrow pointers depending on the build's UNICODE setting; the
    // cast fits them to the A function either way.
    HRSRC data = FindResourceA(module, MAKEINTRESOURCEA(200), reinterpret_cast<LPCSTR>(RT_RCDATA));
    ASSERT_NE(nullptr, data);
    ASSERT_EQ(4u, SizeofResource(module, data));
    const uint8_t four[4] = {0x16, 0x25, 0x08, 0x59};
    EXPECT_EQ(0, std::memcmp(four, LockResource(LoadResource(module, data)), 4));

    for (int number : {400, 401}) {
        HRSRC bitmap = FindResourceA(module, MAKEINTRESOURCEA(number), reinterpret_cast<LPCSTR>(RT_BITMAP));
        ASSERT_NE(nullptr, bitmap) << number;
        // A bitmap resource starts at the info header, without the file header of a .bmp file. The
        // palette follows directly, which is why it is found biSize bytes further on.
        auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, bitmap)));
        EXPECT_EQ(32, header->biWidth);
        EXPECT_EQ(32, header->biHeight);
        EXPECT_EQ(8, header->biBitCount);
        auto* palette = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(header) + header->biSize);
        // Entry 0 is magenta in both bitmaps.
        EXPECT_EQ(255, palette[0].rgbRed);
        EXPECT_EQ(0, palette[0].rgbGreen);
        EXPECT_EQ(255, palette[0].rgbBlue);
    }
    // No menus exist under these numbers, in keeping with the null condition and expression menus.
    EXPECT_EQ(nullptr, LoadMenuA(module, MAKEINTRESOURCEA(20001)));
    EXPECT_EQ(nullptr, LoadMenuA(module, MAKEINTRESOURCEA(20002)));

    char path[MAX_PATH];
    GetModuleFileNameA(module, path, MAX_PATH);
    DWORD size = GetFileVersionInfoSizeA(path, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block "\\" yields the fixed part. The pointer leads into block, which therefore has
    // to outlive it.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(0x00010000u, fixed->dwFileVersionMS);
    EXPECT_EQ(0u, fixed->dwFileVersionLS);
    EXPECT_EQ(0x00010000u, fixed->dwProductVersionMS);
    // Looks a name up in the string table for one language and code page. A missing entry comes
    // back as a readable word, so the comparison fails with a message and no std::string is made
    // from null.
    auto value = [&](const char* name) {
        char* text = nullptr;
        UINT n = 0;
        std::string key = std::string("\\StringFileInfo\\040904b0\\") + name;
        return VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &n) && text
                   ? std::string(text)
                   : std::string("(missing)");
    };
    EXPECT_EQ("BLUR", value("InternalName"));
    EXPECT_EQ("BLUR.MFX", value("OriginalFilename"));
    EXPECT_EQ("00000001", value("SpecialBuild"));
    EXPECT_EQ("1.0.0.0", value("FileVersion"));
}

}  // namespace
}  // namespace blurtest
