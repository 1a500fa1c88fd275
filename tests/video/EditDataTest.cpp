// Taking over the setup record at creation: the file name, the size, the option word and what the
// options decide at once (aspect flag, visibility, the player window's border style).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "records/EditDataReader.h"

namespace {

// Every ReadEditData test builds one of these, sets the few fields it is about, calls the reader
// and compares the record. The record starts as garbage and editData as zeros, so an expected zero
// or flag in the record must have been written by the reader. The style test at the end needs no
// record, because PlayerWindowExStyle works on the option word alone.
struct Fixture {
    std::unique_ptr<VideoRunData> record = std::make_unique<VideoRunData>();
    VideoEditData editData;

    Fixture() {
        // Garbage in the record, so that a field the reader forgets or a copy that ends early shows.
        std::memset(record.get(), 0x5A, sizeof(VideoRunData));
        // Zeros give each test an empty name, size 0 by 0 and no options unless it sets them.
        std::memset(&editData, 0, sizeof(editData));
    }
    // strcpy checks no bound, so the name and its terminator must fit the 134 bytes of edFileName.
    void SetName(const char* name) { std::strcpy(editData.edFileName, name); }
};

TEST(ReadEditData, CopiesTheFileNameAndTerminatesIt) {
    Fixture f;
    f.SetName("Z:\\media\\clip.avi");
    ReadEditData(*f.record, f.editData);
    EXPECT_STREQ(f.record->rvidFileName, "Z:\\media\\clip.avi");
    // Neighbours of the name keep what they held.
    EXPECT_EQ(f.record->rvidBackColor, 0x5A5A5A5A);
    // Four fill bytes of 0x5A read as one 32-bit number; a copy that ran into this field would
    // change it.
    EXPECT_EQ(f.record->rvidFrameWidth, 0x5A5A5A5A);
}

TEST(ReadEditData, EmptyNameStaysEmpty) {
    Fixture f;
    // Byte 0 stays zero and the rest is filled, so only the terminator, not the field length, can
    // end the copy correctly.
    std::memset(f.editData.edFileName + 1, 'x', sizeof(f.editData.edFileName) - 1);
    ReadEditData(*f.record, f.editData);
    EXPECT_EQ(f.record->rvidFileName[0], '\0');
}

TEST(ReadEditData, UnterminatedNameStopsAtTheEndOfItsField) {
    // A damaged record: all 134 bytes used, the bytes after the field not zero either.
    Fixture f;
    std::memset(f.editData.edFileName, 'a', sizeof(f.editData.edFileName));
    std::memset(f.editData.edReserved1, 'b', sizeof(f.editData.edReserved1));
    f.editData.edReserved2 = 1.0;
    std::memset(f.editData.edReserved3, 'c', sizeof(f.editData.edReserved3));
    ReadEditData(*f.record, f.editData);
    // The garbage fill holds no zero byte, so a length of exactly 134 means that the reader wrote
    // the terminator itself, behind the last character.
    EXPECT_EQ(std::strlen(f.record->rvidFileName), 134u);
    EXPECT_EQ(std::string(f.record->rvidFileName), std::string(134, 'a'));
    EXPECT_EQ(f.record->rvidFrameWidth, 0x5A5A5A5A);
}

TEST(ReadEditData, LongestTerminatedNameIsKeptWhole) {
    Fixture f;
    // The 134th byte is still zero from the fixture, which makes this the longest name that
    // carries its own terminator.
    std::memset(f.editData.edFileName, 'n', 133);
    ReadEditData(*f.record, f.editData);
    EXPECT_EQ(std::string(f.record->rvidFileName), std::string(133, 'n'));
}

TEST(ReadEditData, SizeIsSignExtended) {
    const struct {
        int16_t stored;
        int32_t taken;
    } cases[] = {{0, 0}, {320, 320}, {-1, -1}, {32767, 32767}, {-32768, -32768}};
    // A zero-extending copy would turn -1 into 65535 and -32768 into 32768; the negative rows
    // catch that.
    for (const auto& c : cases) {
        Fixture f;
        f.editData.edWidth = c.stored;
        f.editData.edHeight = c.stored;
        ReadEditData(*f.record, f.editData);
        EXPECT_EQ(f.record->header.width, c.taken) << c.stored;
        EXPECT_EQ(f.record->header.height, c.taken) << c.stored;
    }
    // The table stores the same number in both fields, so it cannot show a swap of width and
    // height; two different numbers can.
    Fixture f;
    f.editData.edWidth = 640;
    f.editData.edHeight = 480;
    ReadEditData(*f.record, f.editData);
    EXPECT_EQ(f.record->header.width, 640);
    EXPECT_EQ(f.record->header.height, 480);
}

TEST(ReadEditData, OptionsDecideAspectAndVisibility) {
    // The hide bit works inverted: visible is 1 while the bit is clear. The row with all other
    // bits set shows that none of them leaks into either field.
    const struct {
        uint16_t options;
        int32_t keepAspect;
        int16_t visible;
    } cases[] = {
        {0x0000, 0, 1},
        {VOPT_KEEP_ASPECT, 1, 1},
        {VOPT_HIDE_AT_START, 0, 0},
        {VOPT_KEEP_ASPECT | VOPT_HIDE_AT_START, 1, 0},
        {0x0001 | 0x0020, 0, 1},  // not interpreted
        {0xFFFF & ~(VOPT_KEEP_ASPECT | VOPT_HIDE_AT_START), 0, 1},
        {0xFFFF, 1, 0},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.editData.edOptions = c.options;
        ReadEditData(*f.record, f.editData);
        // The option word is kept whole, including bits that decide nothing here.
        EXPECT_EQ(f.record->rvidOptions, c.options) << std::hex << c.options;
        EXPECT_EQ(f.record->rvidKeepAspect, c.keepAspect) << std::hex << c.options;
        EXPECT_EQ(f.record->rvidVisible, c.visible) << std::hex << c.options;
    }
}

TEST(PlayerWindowExStyle, EachBorderBitAddsItsEdge) {
    // The rows 0x00FF and 0xF800 cover every bit outside 0x0700, so only bits 8 to 10 may add an
    // edge. WS_EX_CONTROLPARENT is there whatever the options are.
    const struct {
        uint16_t options;
        DWORD style;
    } cases[] = {
        {0x0000, WS_EX_CONTROLPARENT},
        {0x0001 | 0x0020, WS_EX_CONTROLPARENT},
        {0x00FF, WS_EX_CONTROLPARENT},
        {0xF800, WS_EX_CONTROLPARENT},
        {VOPT_BORDER_CLIENT, WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE},
        {VOPT_BORDER_STATIC, WS_EX_CONTROLPARENT | WS_EX_STATICEDGE},
        {VOPT_BORDER_DIALOG, WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME},
        {0x0700, WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME},
        {0xFFFF, WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerWindowExStyle(c.options), c.style) << std::hex << c.options;
    }
    // Written as plain numbers, so the check does not lean on the constants: 0x0300 sets the
    // client and static bits and gives 0x10000 + 0x200 + 0x20000 = 0x30200.
    EXPECT_EQ(PlayerWindowExStyle(0x0300), 0x10000u | 0x200u | 0x20000u);
}

}  // namespace
