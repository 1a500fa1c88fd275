// Blur.mfx in mfxrun.exe: what the frame window shows under a blur object is the background blurred
// as the passes predict, and through a mask only where the mask is not black; the editor preview
// shows the same blur over the frame's background.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "MfxrunProcess.h"
#include "TestPaths.h"

namespace {

using namespace mfxtest;
using mfx::app::Picture;

// Channels as doubles, for the reference passes without the library's rounding.
struct Plane {
    int w = 0, h = 0;
    std::vector<std::array<double, 3>> px;
    std::array<double, 3>& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
};

// The frame's background: the tile repeated from (0, 0).
uint32_t Background(const Picture& tile, int x, int y) { return Rgb(tile, x % tile.width, y % tile.height); }

Plane Cut(const Picture& tile, int left, int top, int w, int h) {
    Plane p{w, h, std::vector<std::array<double, 3>>(static_cast<std::size_t>(w) * h)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t c = Background(tile, left + x, top + y);
            p.at(x, y) = {double((c >> 16) & 255), double((c >> 8) & 255), double(c & 255)};
        }
    }
    return p;
}

// Vertical passes first, then horizontal; pass i takes the mean with the neighbour before it (even
// i) or after it (odd i); the edge row or column without that neighbour stays.
Plane Blur(Plane p, int blurX, int blurY) {
    auto pass = [&](int dx, int dy) {
        Plane before = p;
        for (int y = 0; y < p.h; ++y) {
            for (int x = 0; x < p.w; ++x) {
                int sx = x + dx, sy = y + dy;
                if (sx < 0 || sy < 0 || sx >= p.w || sy >= p.h) continue;
                for (int c = 0; c < 3; ++c) p.at(x, y)[c] = (before.at(x, y)[c] + before.at(sx, sy)[c]) / 2;
            }
        }
    };
    for (int i = 0; i < blurY; ++i) pass(0, i % 2 == 0 ? -1 : 1);
    for (int i = 0; i < blurX; ++i) pass(i % 2 == 0 ? -1 : 1, 0);
    return p;
}

double Distance(uint32_t c, const std::array<double, 3>& e) {
    double d = 0;
    d = std::max(d, std::fabs(((c >> 16) & 255) - e[0]));
    d = std::max(d, std::fabs(((c >> 8) & 255) - e[1]));
    d = std::max(d, std::fabs((c & 255) - e[2]));
    return d;
}

class BlurApp : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = FreshOutputDir("blur-app");
        result_ = RunMfxrun({SourcePath("tests/runner/apps/blur.json"), "--snapshot", dir_, "--trace", dir_ + "\\trace.jsonl"});
        tile_ = ReadPicture(SourcePath("examples/media/background.png"));
        shot_ = ReadPicture(dir_ + "\\blurred.png");
    }
    static void TearDownTestSuite() { RemoveOutputDirIfAllPassed(dir_); }
    static std::string dir_;
    static ProcessResult result_;
    static Picture tile_, shot_;
};

std::string BlurApp::dir_;
ProcessResult BlurApp::result_;
Picture BlurApp::tile_, BlurApp::shot_;

TEST_F(BlurApp, EndsWhenItsEventSays) {
    ASSERT_EQ(result_.exitCode, 0) << result_.err << result_.out;
    EXPECT_NE(result_.out.find("3 turns"), std::string::npos) << result_.out;
    EXPECT_NE(result_.out.find("ended by the application"), std::string::npos) << result_.out;
    EXPECT_EQ(ReadTrace(dir_ + "\\trace.jsonl").size(), 3u);
}

TEST_F(BlurApp, TheBlurredAreaIsTheBackgroundBlurredAsThePassesPredict) {
    ASSERT_EQ(shot_.width, 220);
    Plane expected = Blur(Cut(tile_, 20, 20, 80, 60), 2, 3);
    int changed = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            uint32_t got = Rgb(shot_, 20 + x, 20 + y);
            // Each of the five passes may round its mean by one.
            ASSERT_LE(Distance(got, expected.at(x, y)), 5.0) << "at " << x << ", " << y;
            if (got != Background(tile_, 20 + x, 20 + y)) ++changed;
        }
    }
    // The checkerboard's edges run through the area: the blur changes a good part of it.
    EXPECT_GT(changed, 80 * 60 / 4);
    // Around the object the background is untouched.
    for (int x = 0; x < 220; x += 3) {
        EXPECT_EQ(Rgb(shot_, x, 5), Background(tile_, x, 5)) << x;
        EXPECT_EQ(Rgb(shot_, x, 100), Background(tile_, x, 100)) << x;
    }
}

TEST_F(BlurApp, TheMaskedAreaKeepsTheBackgroundWhereTheMaskIsBlack) {
    ASSERT_EQ(shot_.width, 220);
    Picture mask = ReadPicture(SourcePath("examples/media/mask.png"));
    ASSERT_EQ(mask.width, 80);
    Plane expected = Blur(Cut(tile_, 120, 30, 80, 60), 3, 2);
    int sharp = 0, blurred = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            uint32_t got = Rgb(shot_, 120 + x, 30 + y);
            if (Rgb(mask, x, y) == 0) {
                ASSERT_EQ(got, Background(tile_, 120 + x, 30 + y)) << "kept at " << x << ", " << y;
                ++sharp;
            } else {
                ASSERT_LE(Distance(got, expected.at(x, y)), 5.0) << "blurred at " << x << ", " << y;
                ++blurred;
            }
        }
    }
    EXPECT_GT(sharp, 200);
    EXPECT_GT(blurred, 2000);
}

TEST(BlurEditorPreview, ShowsTheBlurOverTheBackgroundWithItsFrame) {
    std::string dir = FreshOutputDir("blur-preview");
    std::string png = dir + "\\preview.png";
    ProcessResult r = RunMfxrun({"--edit", SourcePath("tests/runner/apps/blur.json"), "plain", "--snapshot", png});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    Picture tile = ReadPicture(SourcePath("examples/media/background.png"));
    Picture preview = ReadPicture(png);
    ASSERT_EQ(preview.width, 220);
    ASSERT_EQ(preview.height, 110);
    // Outside the rectangle: the frame's background as it is.
    for (int x = 0; x < 220; x += 3) EXPECT_EQ(Rgb(preview, x, 10), Background(tile, x, 10)) << x;
    // Inside, away from the frame lines and the icon in the middle: the blur of the edit data.
    Plane expected = Blur(Cut(tile, 20, 20, 80, 60), 2, 3);
    for (int y = 2; y < 58; ++y) {
        for (int x = 2; x < 78; ++x) {
            if (x >= 40 - 16 && x < 40 + 16 && y >= 30 - 16 && y < 30 + 16) continue;
            ASSERT_LE(Distance(Rgb(preview, 20 + x, 20 + y), expected.at(x, y)), 5.0) << x << ", " << y;
        }
    }
    // The frame: one-pixel lines along the rectangle's edges, not the background's colours.
    int lines = 0;
    for (int x = 20; x < 100; ++x) lines += Rgb(preview, x, 20) != Background(tile, x, 20);
    EXPECT_GT(lines, 60);
}

}  // namespace
