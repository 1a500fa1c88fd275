// The seven actions as the host calls them, and the mask taken from an overlay object.
#include "BlurHost.h"

namespace blurtest {
namespace {

enum Action { SET_BLUR_X, SET_BLUR_Y, SET_WIDTH, SET_HEIGHT, ENABLE_MASK, DISABLE_MASK, LOAD_MASK };

class Actions : public testing::Test {
protected:
    Actions() { instance_ = blur_.Create(BlurHost::Edit(40, 30, 2, 3), 10, 10); }
    BlurRunData& run() { return BlurHost::Run(instance_); }
    int16_t Call(int code, LPARAM p1 = 0) {
        return static_cast<int16_t>(blur_.host().CallAction(*instance_, code, p1, 0x5555));
    }
    int16_t WithParameter(int code, LPARAM parameter) {
        blur_.host().parameters.push_back(parameter);
        int16_t answer = Call(code);
        EXPECT_TRUE(blur_.host().parameters.empty());
        return answer;
    }
    int16_t Handle() { return static_cast<int16_t>(blur_.library().handleRunObject(instance_->record)); }

    BlurHost blur_;
    mfx::Instance* instance_;
};

TEST_F(Actions, CreationCopiesTheSettings) {
    EXPECT_EQ(40, instance_->header().width);
    EXPECT_EQ(30, instance_->header().height);
    EXPECT_EQ(2, run().blurX);
    EXPECT_EQ(3, run().blurY);
    EXPECT_EQ(0, run().maskEnabled);
    EXPECT_FALSE(run().maskSurface.IsValid());
}

TEST_F(Actions, SettingsChangeAndAskForADisplay) {
    EXPECT_EQ(0, Handle());
    EXPECT_EQ(0, WithParameter(SET_BLUR_X, -3));
    EXPECT_EQ(3, run().blurX);
    EXPECT_EQ(1, instance_->header().redisplayRequest);
    EXPECT_EQ(2, Handle());

    instance_->header().redisplayRequest = 0;
    EXPECT_EQ(0, WithParameter(SET_BLUR_Y, 25));
    EXPECT_EQ(25, run().blurY);
    EXPECT_EQ(1, instance_->header().redisplayRequest);

    instance_->header().redisplayRequest = 0;
    EXPECT_EQ(0, Call(SET_WIDTH, 300));
    EXPECT_EQ(300, instance_->header().width);
    EXPECT_EQ(3, run().blurX);
    EXPECT_EQ(25, run().blurY);
    EXPECT_EQ(1, instance_->header().redisplayRequest);
    EXPECT_EQ(0, Call(SET_HEIGHT, -4));  // stored as it is: the display then draws nothing
    EXPECT_EQ(-4, instance_->header().height);

    instance_->header().redisplayRequest = 0;
    EXPECT_EQ(0, Call(ENABLE_MASK));
    EXPECT_EQ(0, Call(ENABLE_MASK));
    EXPECT_EQ(1, run().maskEnabled);
    EXPECT_EQ(1, instance_->header().redisplayRequest);
    EXPECT_EQ(0, Call(DISABLE_MASK));
    EXPECT_EQ(0, run().maskEnabled);
    // Only three of the actions ask the host for their parameter.
    EXPECT_EQ(2, blur_.host().CountCalls(mfx::CallbackKind::GetParameter, instance_->record));
}

TEST_F(Actions, NewSizesTakeEffectAtTheNextDisplay) {
    blur_.frame().Fill(RGB(0, 0, 0));
    blur_.frame().FillRect(RECT{0, 20, 320, 21}, RGB(0, 0, 200));
    EXPECT_EQ(0, WithParameter(SET_BLUR_Y, 0));
    EXPECT_EQ(0, WithParameter(SET_BLUR_X, 0));
    blur_.host().Turn();
    EXPECT_EQ(RGB(0, 0, 200), blur_.frame().Pixel(20, 20));
    EXPECT_EQ(0, WithParameter(SET_BLUR_Y, 1));
    blur_.host().Turn();  // the redisplay request makes the host display it
    EXPECT_EQ(RGB(0, 0, 100), blur_.frame().Pixel(20, 21));
}

class MaskFromOverlay : public Actions {
protected:
    MaskFromOverlay() : overlay_(blur_.surfaces().AddOverlay(0, 0, 200, 100)) {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) overlay_.surface()->SetPixel(x, y, RGB(x, y, (x + y) % 256));
    }
    void ExpectMaskIsThePattern(int width, int height) {
        ASSERT_TRUE(run().maskSurface.IsValid());
        ASSERT_EQ(width, run().maskSurface.Width());
        ASSERT_EQ(height, run().maskSurface.Height());
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 5) ASSERT_EQ(RGB(x, y, (x + y) % 256), run().maskSurface.GetPixel(x, y));
    }
    mfx::OverlayObject& overlay_;
};

TEST_F(MaskFromOverlay, TakesASnapshotOfTheOverlaysSurface) {
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    ExpectMaskIsThePattern(200, 100);
    EXPECT_EQ(0, run().maskEnabled);
    EXPECT_EQ(0, instance_->header().redisplayRequest);
    // Later drawing into the overlay does not reach the snapshot.
    overlay_.surface()->SetPixel(0, 0, RGB(9, 9, 9));
    EXPECT_EQ(RGB(0, 0, 0), run().maskSurface.GetPixel(0, 0));
    // The high half of the fixed value is not part of the index.
    EXPECT_EQ(0, WithParameter(LOAD_MASK, (overlay_.fixedValue() & 0xFFFF) | 0x7ABC0000));
    EXPECT_EQ(RGB(9, 9, 9), run().maskSurface.GetPixel(0, 0));
}

TEST_F(MaskFromOverlay, ReplacesTheAttachedPictureAndShowsOnceEnabled) {
    ASSERT_TRUE(blur_.surfaces().bank().AddPixels(3, 1, 1, {0x000000}));
    BlurEditData edit = BlurHost::Edit(200, 100, 0, 1, 0, 3);
    mfx::Instance* masked = blur_.Create(edit, 0, 0);
    ASSERT_EQ(1, BlurHost::Run(masked).maskSurface.Width());
    // A mask that is white on its left half only.
    Mmfs2FillSurface(overlay_.surface(), nullptr, RGB(0, 0, 0));
    RECT left{0, 0, 100, 100};
    Mmfs2FillSurface(overlay_.surface(), &left, RGB(255, 255, 255));
    blur_.host().parameters.push_back(overlay_.fixedValue());
    blur_.host().CallAction(*masked, LOAD_MASK);
    ASSERT_EQ(200, BlurHost::Run(masked).maskSurface.Width());
    blur_.host().CallAction(*masked, ENABLE_MASK);

    blur_.frame().Fill(RGB(0, 0, 0));
    blur_.frame().FillRect(RECT{0, 50, 320, 51}, RGB(0, 200, 0));
    blur_.host().Display(*masked);
    EXPECT_EQ(RGB(0, 100, 0), blur_.frame().Pixel(50, 51));   // blurred where the mask is white
    EXPECT_EQ(RGB(0, 0, 0), blur_.frame().Pixel(150, 51));    // kept where it is black
}

TEST_F(MaskFromOverlay, RefusesWhatIsNotAnOverlayWithASurface) {
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    ExpectMaskIsThePattern(200, 100);
    const int32_t count = blur_.host().runHeader().objectListCount;
    std::unique_ptr<Surface, void (*)(Surface*)> small(Mmfs2NewSurface(3, 3, 32), Mmfs2DeleteSurface);
    ASSERT_NE(nullptr, small);

    const LPARAM refused[] = {
        instance_->fixedValue,  // a blur object: no surface at byte 360 of its record
        count,                  // past the end of the list
        0xFFFF,
        count - 1,              // an empty slot
    };
    for (LPARAM parameter : refused) {
        EXPECT_EQ(0, WithParameter(LOAD_MASK, parameter)) << parameter;
        ExpectMaskIsThePattern(200, 100);
    }
    overlay_.SetRecordSurface(nullptr);
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    ExpectMaskIsThePattern(200, 100);
    overlay_.SetRecordSurface(small.get());
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    EXPECT_EQ(3, run().maskSurface.Width());
    overlay_.SetRecordSurface(overlay_.surface());
}

TEST_F(MaskFromOverlay, DestroyingTheInstanceReleasesItsMask) {
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    ASSERT_TRUE(run().maskSurface.IsValid());
    EXPECT_EQ(0, static_cast<int16_t>(blur_.library().destroyRunObject(instance_->record, 0)));
    EXPECT_FALSE(run().maskSurface.IsValid());
    EXPECT_EQ(nullptr, run().maskSurface.pixels);
}

}  // namespace
}  // namespace blurtest
