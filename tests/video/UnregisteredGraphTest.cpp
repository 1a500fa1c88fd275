// A video plays where the Running Object Table cannot be had (under Wine, while the prefix's RPC
// service is not running yet or has just gone): creation and both "New file" actions play the clip,
// nothing is registered and nothing is revoked later, and every table and moniker the library was
// handed is given back.
#include <gtest/gtest.h>

#include <string>

#include "RunningObjectTableStandIn.h"
#include "catalog/VideoRoutines.h"
#include "support/MediaDialogDriver.h"
#include "support/VideoHost.h"

namespace {

using namespace catalog::video;

using enginetest::RunningObjectTableStandIn;
using videohost::MakeEditData;
using videohost::MediaDialogDriver;
using videohost::RecordOf;
using videohost::VideoHost;

const std::string VIDEO = mfxtest::MediaPath("video_only_320x240.avi");

void ExpectPlayingUnregistered(const VideoRunData& r, const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(r.rvidLastError, 0);
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
    EXPECT_NE(r.pMC, nullptr);
    EXPECT_EQ(r.rvidRotCookie, 0u);
}

TEST(UnregisteredGraph, CreationAndBothNewFileActionsPlayTheClip) {
    const struct {
        const char* what;
        HRESULT tableResult, monikerResult, registerResult;
    } cases[] = {
        {"no table", CO_E_NOTINITIALIZED, S_OK, S_OK},
        {"no moniker", S_OK, E_OUTOFMEMORY, S_OK},
        {"registration refused", S_OK, S_OK, E_ACCESSDENIED},
    };
    // The first dialog starts at the root of the current drive; the build folder's drive is the
    // whole Unix tree under Wine, slow to list.
    SetCurrentDirectoryA("C:\\");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VideoHost video;
        ASSERT_NE(video.library, nullptr);
        RunningObjectTableStandIn table(video.library->module());
        ASSERT_TRUE(table.Active());
        table.tableResult = c.tableResult;
        table.monikerResult = c.monikerResult;
        table.registerResult = c.registerResult;

        LRESULT answer = 99;
        mfx::Instance* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, VIDEO), 0, 0, &answer);
        VideoRunData& r = RecordOf(object);
        EXPECT_EQ(answer, 0);
        ExpectPlayingUnregistered(r, "creation");

        EXPECT_EQ(video.host.CallAction(*object, ACT_NEW_FILE, reinterpret_cast<LPARAM>(VIDEO.c_str())), 0);
        ExpectPlayingUnregistered(r, "New file");

        {
            MediaDialogDriver driver(VIDEO);
            EXPECT_EQ(video.host.CallAction(*object, ACT_NEW_FILE_FROM_SELECTOR), 0);
            driver.Wait();
            EXPECT_TRUE(driver.found());
            EXPECT_FALSE(driver.forcedClosed());
        }
        ExpectPlayingUnregistered(r, "New file from selector");

        video.host.DestroyObject(object);
        EXPECT_EQ(table.tablesAsked, 3);  // one registration tried for each open
        EXPECT_EQ(table.revocations, 0);
        EXPECT_EQ(table.TableReferencesHeld(), 0);
        EXPECT_EQ(table.MonikerReferencesHeld(), 0);
    }
}

}  // namespace
