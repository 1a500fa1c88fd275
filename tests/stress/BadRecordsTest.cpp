// Setup records as a damaged or foreign file could hold them, handed to creation with nothing
// readable after their last byte (a guard page): names without a terminator, negative and huge
// sizes, unknown option bits, random bytes. A read past the record ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "GuardedBlock.h"
#include "VideoHost.h"

namespace {

using videohost::RecordOf;
using videohost::VideoHost;

TEST(BadRecords, VideoSetupRecordsAreReadInsideTheirBytes) {
    VideoHost video;
    ASSERT_NE(video.library, nullptr);
    std::mt19937 random(20261218);
    int cases = 0;
    for (int round = 0; round < 200; ++round) {
        GuardedBlock block(sizeof(VideoEditData));
        uint8_t* bytes = block.data();
        for (std::size_t i = 0; i < sizeof(VideoEditData); ++i) bytes[i] = static_cast<uint8_t>(random());
        auto& edit = *reinterpret_cast<VideoEditData*>(bytes);
        // Most names empty (nothing to open); some the whole field without a terminator, which no
        // file has, so the open ends quickly at "no such file".
        if (round % 10 != 0) {
            edit.edFileName[0] = '\0';
        } else {
            for (char& c : edit.edFileName) c = static_cast<char>('a' + random() % 26);
        }
        const int16_t sizes[] = {-32768, -1, 0, 1, 32767};
        if (round % 3 == 0) edit.edWidth = sizes[random() % 5];
        if (round % 4 == 0) edit.edHeight = sizes[random() % 5];
        edit.edOptions &= static_cast<uint16_t>(~VOPT_DEFAULT_SIZE);  // keeps the given sizes
        const std::vector<uint8_t> stored(bytes, bytes + sizeof(VideoEditData));
        LRESULT answer = 99;
        mfx::Instance* object = video.host.CreateObject(*video.library, bytes, sizeof(VideoEditData), 0, 0, &answer);
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), bytes)) << "creation wrote into the setup record";
        VideoRunData& r = RecordOf(object);
        EXPECT_TRUE(answer == 0 || answer == -1) << answer;
        const std::size_t length = strnlen(r.rvidFileName, sizeof(r.rvidFileName));
        ASSERT_LT(length, sizeof(r.rvidFileName));
        EXPECT_LE(length, sizeof(edit.edFileName));
        EXPECT_EQ(std::memcmp(r.rvidFileName, edit.edFileName, length), 0);
        EXPECT_EQ(r.header.width, edit.edWidth);
        EXPECT_EQ(r.header.height, edit.edHeight);
        EXPECT_EQ(r.rvidOptions, edit.edOptions);  // unknown bits kept as they stand
        video.host.DestroyObject(object);
        video.host.calls.clear();
        ++cases;
    }
    std::printf("[ figures ] damaged video setup records created and destroyed against a guard page: %d\n", cases);
}

}  // namespace
