// The frame's background picture as the compositor draws it: every byte of the canvas is the
// picture's pixel at that place, tiled from the offset its scroll has reached in that turn, whatever
// the sizes of picture and frame, at either depth, and one compositor drawing onto canvases of two
// sizes and depths in turn.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameCompositor.h"
#include "MfxrunProcess.h"
#include "WindowCanvas.h"

namespace {

using mfx::WindowCanvas;
using mfx::app::FrameCompositor;
using mfx::app::Picture;

struct BackgroundCase {
    const char* name;
    int pictureWidth, pictureHeight;
    int frameWidth, frameHeight;
    int depth;
    int scrollX, scrollY;
};

int64_t Wrap(int64_t value, int64_t size) {
    int64_t m = value % size;
    return m < 0 ? m + size : m;
}

// Neighbouring pixels differ in every channel, so a shift by one either way shows.
Picture Pattern(int width, int height) {
    Picture p{width, height, std::vector<uint32_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t r = (x * 7 + 1) & 0xFF, g = (y * 11 + 2) & 0xFF, b = (x * 3 + y * 5 + 3) & 0xFF;
            p.pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return p;
}

// The pixels of the canvas that differ from the picture shown from the turn's offset; answers the
// first place that differs, or an empty text.
std::string FirstDifference(const WindowCanvas& canvas, const Picture& picture, const BackgroundCase& c,
                            int64_t turn) {
    const std::vector<uint32_t> shown = canvas.Pixels();
    if (shown.empty()) return "no surface";
    const int64_t ox = Wrap(turn * c.scrollX, picture.width), oy = Wrap(turn * c.scrollY, picture.height);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const uint32_t word = picture.pixels[static_cast<std::size_t>(Wrap(y + oy, picture.height)) * picture.width +
                                                 Wrap(x + ox, picture.width)];
            if (shown[static_cast<std::size_t>(y) * canvas.width() + x] != (word & 0x00FFFFFFu)) {
                return "turn " + std::to_string(turn) + ", depth " + std::to_string(canvas.surface()->Depth()) +
                       ", pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return {};
}

class BackgroundPicture : public testing::TestWithParam<BackgroundCase> {
protected:
    static void SetUpTestSuite() { dir_ = mfxtest::FreshOutputDir("frame-compositor"); }
    static void TearDownTestSuite() { mfxtest::RemoveOutputDirIfAllPassed(dir_); }
    static std::string dir_;
};

std::string BackgroundPicture::dir_;

TEST_P(BackgroundPicture, EveryPixelIsThePictureTiledFromItsScrollOffset) {
    const BackgroundCase& c = GetParam();
    Picture picture = Pattern(c.pictureWidth, c.pictureHeight);
    mfx::app::Application app;
    app.background.picture = dir_ + "\\" + c.name + ".png";
    app.background.scrollX = c.scrollX;
    app.background.scrollY = c.scrollY;
    ASSERT_TRUE(mfx::app::WritePng(app.background.picture, picture.width, picture.height, picture.pixels.data(),
                                   picture.width));
    FrameCompositor compositor;
    std::string error;
    ASSERT_TRUE(compositor.Load(app, &error)) << error;

    // The case's frame, and another of the other depth and size drawn in between.
    WindowCanvas frame(nullptr, c.frameWidth, c.frameHeight, c.depth);
    WindowCanvas other(nullptr, c.frameWidth + 13, c.frameHeight - 5, c.depth == 32 ? 24 : 32);
    ASSERT_TRUE(frame.ok() && other.ok());
    for (int64_t turn : {0, 1, 2, 37, 1000003}) {
        for (WindowCanvas* canvas : {&frame, &other}) {
            canvas->Fill(RGB(0x12, 0x34, 0x56));  // what the last drawing left would hide a gap
            compositor.DrawBackground(*canvas, turn);
            EXPECT_EQ(FirstDifference(*canvas, picture, c, turn), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BackgroundPicture,
    testing::Values(BackgroundCase{"SmallPictureMovingRightAndUp", 7, 5, 64, 48, 32, 3, -2},
                    BackgroundCase{"PictureLargerThanTheFrame", 100, 90, 64, 48, 32, -7, 5},
                    BackgroundCase{"FrameAWholeNumberOfPictures", 16, 12, 64, 48, 32, 17, 12},
                    BackgroundCase{"OnePixelPicture", 1, 1, 20, 10, 32, 1, 1},
                    BackgroundCase{"WidePictureOfThreeRows", 200, 3, 64, 48, 32, 11, 1},
                    BackgroundCase{"StillAtDepth24", 7, 5, 61, 47, 24, 0, 0},
                    BackgroundCase{"MovingAtDepth24", 33, 20, 64, 48, 24, -4, 9}),
    [](const testing::TestParamInfo<BackgroundCase>& info) { return std::string(info.param.name); });

}  // namespace
