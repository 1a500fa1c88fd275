// Each object's instance record, of the size its GetRunObjectDataSize answers, ends where an
// inaccessible page begins, with a pattern in front of it: a whole life (creation, turns, every
// routine that can run unattended, display, a new file, destruction) must neither reach past the
// record's end, which ends the program at once, nor write in front of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>

#include "BlurHost.h"
#include "GuardedBlock.h"
#include "VideoHost.h"
#include "catalog/BlurActions.h"
#include "catalog/VideoRoutines.h"

namespace {

// Records of library objects, each in a block of its own against a guard page.
class GuardedRecords {
public:
    // Both hooks capture this object, so it has to be installed before the first object is
    // created, and each object must be destroyed while it still exists. The tests declare it after
    // the host and destroy their objects inside the same scope.
    explicit GuardedRecords(mfx::HostRuntime& host) {
        host.allocateRecord = [this](std::size_t size) {
            auto block = std::make_unique<GuardedBlock>(size);
            uint8_t* record = block->data();
            sizes_.push_back(size);
            // Moving the pointer leaves the memory where it is, so the address taken above stays
            // valid as the key and as the record handed to the host.
            blocks_[record] = std::move(block);
            return record;
        };
        host.freeRecord = [this](uint8_t* record) {
            auto it = blocks_.find(record);
            // A failed assertion returns from the lambda here, before the end iterator is
            // dereferenced; such a record is not counted as freed.
            ASSERT_NE(it, blocks_.end()) << "a record the host did not allocate";
            // The pattern has to be counted before the erase, which destroys the block and
            // releases its pages.
            frontBytesWritten_ += it->second->FrontBytesWritten();
            blocks_.erase(it);
            ++freed_;
        };
    }
    std::size_t frontBytesWritten() const { return frontBytesWritten_; }
    int freed() const { return freed_; }
    const std::vector<std::size_t>& sizes() const { return sizes_; }

private:
    std::map<uint8_t*, std::unique_ptr<GuardedBlock>> blocks_;
    std::vector<std::size_t> sizes_;
    // Grows only when a record is freed, so a record still alive contributes nothing to it.
    std::size_t frontBytesWritten_ = 0;
    int freed_ = 0;
};

// Every action but those that wait for a person (the file selector, the message boxes of the screen
// modes), with a parameter that makes it do its work.
struct Call { int code; LPARAM p1, p2; };

TEST(InstanceRecordBounds, VideoObjectLivesInsideItsRecord) {
    const std::string clip = mfxtest::MediaPath("video_only_320x240.avi");
    static const char key[] = "key text";
    using namespace catalog::video;
    // The order matters in the life without media: the actions up to the new file run with no clip
    // open, and only the last two, play and stop, follow the opening of one. The text parameters
    // travel as bare addresses, so both strings are declared outside the loop.
    const Call actions[] = {
        {ACT_PLAY, 0, 0}, {ACT_PAUSE, 0, 0}, {ACT_RESUME, 0, 0}, {ACT_PLAY_BACKWARD, 0, 0},
        {ACT_PLAY_FRAMES, 9, 0}, {ACT_HIDE, 0, 0}, {ACT_SHOW, 0, 0}, {ACT_GOTO_START, 0, 0},
        {ACT_GOTO_END, 0, 0}, {ACT_GOTO_FRAME, 3, 0}, {ACT_GOTO_TIME, 1, 0}, {ACT_SET_SIZE, 200, 150},
        {ACT_SET_WIDTH, 180, 0}, {ACT_SET_HEIGHT, 120, 0}, {ACT_CENTER, 0, 0},
        {ACT_INDEO_FILL_COLOR, 0xFF00, 0}, {ACT_INDEO_ALT_LINE, 0, 0}, {ACT_INDEO_CONTRAST, 140, 0},
        {ACT_INDEO_BRIGHTNESS, 120, 0}, {ACT_INDEO_SATURATION, 100, 0}, {ACT_INDEO_KEY, 42, 0},
        {ACT_TOGGLE_KEEP_ASPECT, 0, 0}, {ACT_SET_BACK_COLOR, 0x102030, 0},
        {ACT_INDIO_KEY, reinterpret_cast<LPARAM>(key), 0}, {ACT_POSTPROCESSING_LEVEL, 50, 0},
        {ACT_DIVX_CONTRAST, 130, 0}, {ACT_DIVX_BRIGHTNESS, 110, 0}, {ACT_DIVX_SATURATION, 90, 0},
        {ACT_SET_X, 30, 0}, {ACT_SET_Y, 20, 0}, {ACT_SET_VOLUME, 60, 0},
        {ACT_NEW_FILE, reinterpret_cast<LPARAM>(clip.c_str()), 0}, {ACT_PLAY, 0, 0}, {ACT_STOP, 0, 0}};
    int routines = 0;
    {
        videohost::VideoHost video;
        ASSERT_NE(video.library, nullptr);
        GuardedRecords records(video.host);
        for (const std::string& name : {clip, std::string()}) {
            VideoEditData edit = videohost::MakeEditData(160, 120, VOPT_PLAY_AT_START, name);
            // Starts at a value other than the expected 0, so the check below fails if creation
            // never writes an answer.
            LRESULT answer = 99;
            mfx::Instance* object = video.Create(edit, 10, 10, &answer);
            EXPECT_EQ(answer, 0);
            for (int turn = 0; turn < 5; ++turn) video.host.Turn();
            for (const Call& call : actions) {
                video.host.CallAction(*object, call.code, call.p1, call.p2);
                video.host.Turn();
                ++routines;
            }
            // Conditions and expressions are called by number from 0 up to their count, after the
            // actions have ended with a stop. Both loops also advance the total that is printed.
            for (int code = 0; code < CND_COUNT; ++code, ++routines) video.host.CallCondition(*object, code, 0);
            for (int code = 0; code < EXP_COUNT; ++code, ++routines) video.host.CallExpression(*object, code);
            video.host.Display(*object);
            video.host.PumpMessages();
            video.host.DestroyObject(object);
        }
        // Two frees show that both records were examined; without this the zero count of front
        // bytes below could simply mean that no record came back.
        EXPECT_EQ(records.freed(), 2);
        ASSERT_EQ(records.sizes().size(), 2u);
        // The size must match exactly: a larger request would put slack between the structure's
        // end and the inaccessible page, and a small overrun would go unnoticed.
        EXPECT_EQ(records.sizes()[0], sizeof(VideoRunData));
        EXPECT_EQ(records.frontBytesWritten(), 0u);
    }
    std::printf("[ figures ] video records against a guard page: 2 lives (with a clip, without media), "
                "%d routine calls, record size %u bytes\n", routines, static_cast<unsigned>(sizeof(VideoRunData)));
}

TEST(InstanceRecordBounds, BlurObjectLivesInsideItsRecord) {
    int routines = 0;
    {
        blurtest::BlurHost blur({160, 100, 32, 64, 64});
        GuardedRecords records(blur.host());
        ASSERT_TRUE(blur.surfaces().bank().AddPixels(4, 2, 2, {0xFFFFFF, 0, 0, 0xFFFFFF}));
        mfx::OverlayObject& overlay = blur.surfaces().AddOverlay(0, 0, 30, 20);
        using namespace catalog::blur;
        const Call actions[] = {
            {ACT_ENABLE_MASK, 0, 0}, {ACT_SET_BLUR_X, 0, 0}, {ACT_SET_BLUR_Y, 0, 0}, {ACT_SET_WIDTH, 40, 0},
            {ACT_SET_HEIGHT, 30, 0}, {ACT_LOAD_MASK_FROM_OVERLAY, 0, 0}, {ACT_DISABLE_MASK, 0, 0}};
        // The second life starts with the mask off, but the first action switches it on, so only
        // its opening display and those after the final disable run unmasked.
        for (uint8_t masked : {1, 0}) {
            mfx::Instance* object = blur.Create(blurtest::BlurHost::Edit(32, 24, 3, 3, masked, 4), 8, 6);
            blur.host().Display(*object);
            for (const Call& call : actions) {
                // Sizes, and the overlay's fixed value for the mask, come through get-parameter.
                blur.host().parameters.push_back(call.code == 6 ? overlay.fixedValue() : 5);
                blur.host().CallAction(*object, call.code, call.p1, call.p2);
                // A value is queued for every action, yet width and height use p1 (40 and 30) and
                // leave their 5 behind. Uncleared, it could reach the mask action in place of the
                // overlay's value.
                blur.host().parameters.clear();
                blur.host().Turn();
                // Displaying after each action draws with every intermediate state of the record,
                // such as the new width 40 with the old height 24.
                blur.host().Display(*object);
                ++routines;
            }
            blur.host().DestroyObject(object);
        }
        EXPECT_EQ(records.freed(), 2);
        ASSERT_EQ(records.sizes().size(), 2u);
        EXPECT_EQ(records.sizes()[0], sizeof(BlurRunData));
        EXPECT_EQ(records.frontBytesWritten(), 0u);
    }
    std::printf("[ figures ] blur records against a guard page: 2 lives (masked, unmasked), %d action calls "
                "with displays, record size %u bytes\n", routines, static_cast<unsigned>(sizeof(BlurRunData)));
}

}  // namespace
