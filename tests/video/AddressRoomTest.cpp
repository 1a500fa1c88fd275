// An open in a process short of address space: refused before anything is opened, with last error
// 2, while the videos already open play on; and opened again once the room is back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "VideoHost.h"
#include "catalog/VideoRoutines.h"
#include "records/VideoOptions.h"
#include "support/WindowPixels.h"

using namespace videohost;
using namespace catalog::video;

namespace {

constexpr SIZE_T LEFT_FREE = 40u << 20;  // less than an HD video takes opened

// Reserves the process's free address space but LEFT_FREE of its largest free piece, and gives it
// back when it goes. The videos already playing allocate meanwhile, so a piece found free may be
// partly taken by the time it is reserved: the space is looked over again until nothing more can be
// had.
class AddressSpaceTaken {
public:
    AddressSpaceTaken() {
        for (int pass = 0; pass < 16 && TakeWhatIsFree(); ++pass) {}
    }
    ~AddressSpaceTaken() {
        for (void* taken : reserved_) VirtualFree(taken, 0, MEM_RELEASE);
    }
    unsigned long long Bytes() const { return bytes_; }

private:
    // One look over the address space; false when it took nothing.
    bool TakeWhatIsFree() {
        SYSTEM_INFO system{};
        GetSystemInfo(&system);
        std::vector<MEMORY_BASIC_INFORMATION> free;
        auto* at = static_cast<char*>(system.lpMinimumApplicationAddress);
        MEMORY_BASIC_INFORMATION region{};
        while (at < static_cast<char*>(system.lpMaximumApplicationAddress) &&
               VirtualQuery(at, &region, sizeof(region)) == sizeof(region)) {
            if (region.State == MEM_FREE && region.RegionSize >= system.dwAllocationGranularity) free.push_back(region);
            at = static_cast<char*>(region.BaseAddress) + region.RegionSize;
        }
        const MEMORY_BASIC_INFORMATION* largest = nullptr;
        for (const auto& piece : free)
            if (!largest || piece.RegionSize > largest->RegionSize) largest = &piece;
        const uintptr_t grain = system.dwAllocationGranularity;
        bool took = false;
        for (const auto& piece : free) {
            // A reservation starts on the allocation grain, where a free piece need not.
            const uintptr_t base = reinterpret_cast<uintptr_t>(piece.BaseAddress);
            const uintptr_t start = (base + grain - 1) / grain * grain;
            const uintptr_t end = base + piece.RegionSize;
            if (end <= start) continue;
            SIZE_T size = (end - start) / grain * grain;
            if (&piece == largest) size = size > LEFT_FREE ? size - LEFT_FREE : 0;
            if (size == 0) continue;
            if (void* taken = VirtualAlloc(reinterpret_cast<void*>(start), size, MEM_RESERVE, PAGE_NOACCESS)) {
                reserved_.push_back(taken);
                bytes_ += size;
                took = true;
            }
        }
        return took;
    }

    std::vector<void*> reserved_;
    unsigned long long bytes_ = 0;
};

class AddressRoom : public ::testing::Test {
protected:
    ComApartment com;
    VideoHost video{ShownFrame()};
    const std::string clip = mfxtest::MediaPath("rgb24_96x72.avi");

    mfx::Instance* Create(LRESULT* answer) {
        return video.Create(MakeEditData(96, 72, VOPT_PLAY_AT_START, clip), 10, 10, answer);
    }
    float Seconds(mfx::Instance& object) {
        const uint32_t bits = static_cast<uint32_t>(video.host.CallExpression(object, EXP_TIME));
        float seconds = 0;
        std::memcpy(&seconds, &bits, sizeof seconds);
        return seconds;
    }
    // Plays on until the object's position passes a mark, for at most a bound.
    bool PlaysPast(mfx::Instance& object, float seconds) {
        return video.host.PumpUntil([&] { return Seconds(object) > seconds; }, 1500);
    }
};

TEST_F(AddressRoom, AnOpenWithoutRoomIsRefusedAndTheOthersPlayOn) {
    LRESULT answer = -2;
    mfx::Instance* playing = Create(&answer);
    ASSERT_EQ(answer, 0);
    ASSERT_NE(RecordOf(playing).pGB, nullptr);
    mfx::Instance* replaced = Create(&answer);
    ASSERT_EQ(answer, 0);
    {
        AddressSpaceTaken taken;
        ASSERT_GT(taken.Bytes(), 64ull << 20) << "nothing to reserve: the test shows nothing";
        // The clip is short and the creations above may have taken it to its end on a loaded
        // machine: play it from the start, which an open video does without new room.
        EXPECT_EQ(video.host.CallAction(*playing, ACT_GOTO_START, 0), 0);
        EXPECT_EQ(video.host.CallAction(*playing, ACT_PLAY, 0), 0);
        const float before = Seconds(*playing);

        mfx::Instance* refused = Create(&answer);
        EXPECT_EQ(answer, -1);
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(RecordOf(refused).rvidLastError, 2);
        EXPECT_EQ(RecordOf(refused).pGB, nullptr);
        EXPECT_EQ(RecordOf(refused).pMF, nullptr);
        video.host.DestroyObject(refused);

        EXPECT_EQ(video.host.CallAction(*replaced, ACT_NEW_FILE, reinterpret_cast<LPARAM>(clip.c_str())), 0);
        EXPECT_EQ(RecordOf(replaced).rvidLastError, 2);
        EXPECT_EQ(RecordOf(replaced).pGB, nullptr);

        EXPECT_TRUE(PlaysPast(*playing, before + 0.1f)) << "the video already open stopped at " << Seconds(*playing);
    }
    // The room back, both opens work again.
    EXPECT_EQ(video.host.CallAction(*replaced, ACT_NEW_FILE, reinterpret_cast<LPARAM>(clip.c_str())), 0);
    EXPECT_EQ(RecordOf(replaced).rvidLastError, 0);
    EXPECT_NE(RecordOf(replaced).pGB, nullptr);
    mfx::Instance* again = Create(&answer);
    EXPECT_EQ(answer, 0);
    EXPECT_NE(RecordOf(again).pGB, nullptr);
}

}  // namespace
