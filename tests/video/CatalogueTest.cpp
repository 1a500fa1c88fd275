// The catalogue against the library the host loads: every routine's text and parameter prompt is the
// string its number names in Flickbox.mfx's string table, and the tables handed to the host hold as
// many routines as the catalogue lists.
#include <gtest/gtest.h>

#include <string>

#include "FlickboxLibrary.h"
#include "HostRecords.h"
#include "catalog/VideoRoutines.h"

namespace {

using mfxtest::FlickboxEntry;
using mfxtest::FlickboxModule;

std::string LibraryString(int id) {
    char buffer[512] = {};
    int length = LoadStringA(FlickboxModule(), static_cast<UINT>(id), buffer, sizeof(buffer));
    return std::string(buffer, length > 0 ? length : 0);
}

template <int N>
void ExpectTextsInStringTable(const catalog::Routine (&routines)[N], const char* kind) {
    for (const catalog::Routine& r : routines) {
        EXPECT_EQ(LibraryString(r.textId), r.text) << kind << " " << r.name << " (string " << r.textId << ")";
        for (int i = 0; i < r.parameterCount; ++i) {
            const catalog::Parameter& p = r.parameters[i];
            if (p.promptId == 0) continue;
            EXPECT_EQ(LibraryString(p.promptId), p.prompt) << kind << " " << r.name << " parameter " << i;
        }
    }
}

TEST(Catalogue, EveryTextIsTheLibrarysString) {
    ExpectTextsInStringTable(catalog::video::kConditions, "condition");
    ExpectTextsInStringTable(catalog::video::kActions, "action");
    ExpectTextsInStringTable(catalog::video::kExpressions, "expression");
}

TEST(Catalogue, TheHostGetsAsManyRoutinesAsItLists) {
    using GetRunObjectInfosFn = LRESULT(MFX_CALL*)(HostEnvironment*, RunObjectInfo*);
    RunObjectInfo info{};
    HostEnvironment environment{};
    ASSERT_EQ(FlickboxEntry<GetRunObjectInfosFn>("GetRunObjectInfos")(&environment, &info), 1);
    const struct {
        const char* kind;
        void* table;
        int handed;
        int listed;
    } tables[] = {
        {"conditions", info.conditions, info.conditionCount, catalog::video::CND_COUNT},
        {"actions", info.actions, info.actionCount, catalog::video::ACT_COUNT},
        {"expressions", info.expressions, info.expressionCount, catalog::video::EXP_COUNT},
    };
    for (const auto& t : tables) {
        EXPECT_EQ(t.handed, t.listed) << t.kind;
        auto** slots = static_cast<void**>(t.table);
        for (int code = 0; code < t.listed; ++code) EXPECT_NE(slots[code], nullptr) << t.kind << " " << code;
        EXPECT_EQ(slots[t.listed], nullptr) << t.kind;
    }
    // One routine plays and resumes; the routines that do nothing are one routine too.
    auto** actions = static_cast<void**>(info.actions);
    using namespace catalog::video;
    EXPECT_EQ(actions[ACT_PLAY], actions[ACT_RESUME]);
    EXPECT_EQ(actions[ACT_PLAY_BACKWARD], actions[ACT_PLAY_FRAMES]);
    EXPECT_EQ(actions[ACT_PLAY_BACKWARD], actions[ACT_POSTPROCESSING_LEVEL]);
    EXPECT_NE(actions[ACT_PLAY], actions[ACT_STOP]);
}

}  // namespace
