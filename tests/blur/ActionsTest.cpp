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
    EXPECT_FALSE(run().maskSurface->IsValid());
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

// Blur sizes are stored as magnitudes (the most negative number as the largest), the object's size
// as it is given, whichever of the two counts or sides it is.
TEST_F(Actions, EdgeValuesOfEverySizeAction) {
    const struct {
        int32_t given;
        int32_t passes;
    } blurs[] = {{0, 0}, {-1, 1}, {-3, 3}, {25, 25}, {INT32_MAX, INT32_MAX}, {INT32_MIN + 1, INT32_MAX},
                 {INT32_MIN, INT32_MAX}};
    for (const auto& b : blurs) {
        SCOPED_TRACE(b.given);
        for (int code : {SET_BLUR_X, SET_BLUR_Y}) {
            run().blurX = run().blurY = 7;
            instance_->header().redisplayRequest = 0;
            EXPECT_EQ(0, WithParameter(code, b.given));
            EXPECT_EQ(code == SET_BLUR_X ? b.passes : 7, run().blurX);
            EXPECT_EQ(code == SET_BLUR_Y ? b.passes : 7, run().blurY);
            EXPECT_EQ(1, instance_->header().redisplayRequest);
        }
    }
    for (int32_t side : {0, -1, 1, 65536, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(side);
        for (int code : {SET_WIDTH, SET_HEIGHT}) {
            instance_->header().width = 40;
            instance_->header().height = 30;
            instance_->header().redisplayRequest = 0;
            EXPECT_EQ(0, Call(code, side));
            EXPECT_EQ(code == SET_WIDTH ? side : 40, instance_->header().width);
            EXPECT_EQ(code == SET_HEIGHT ? side : 30, instance_->header().height);
            EXPECT_EQ(1, instance_->header().redisplayRequest);
        }
    }
    // A display with a zero or negative side draws nothing and does not fail.
    instance_->header().width = 0;
    instance_->header().height = -5;
    blur_.host().Turn();
}

class MaskFromOverlay : public Actions {
protected:
    MaskFromOverlay() : overlay_(blur_.surfaces().AddOverlay(0, 0, 200, 100)) {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) overlay_.surface()->SetPixel(x, y, RGB(x, y, (x + y) % 256));
    }
    void ExpectMaskIsThePattern(int width, int height) {
        ASSERT_TRUE(run().maskSurface->IsValid());
        ASSERT_EQ(width, run().maskSurface->Width());
        ASSERT_EQ(height, run().maskSurface->Height());
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 5) ASSERT_EQ(RGB(x, y, (x + y) % 256), run().maskSurface->GetPixel(x, y));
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
    EXPECT_EQ(RGB(0, 0, 0), run().maskSurface->GetPixel(0, 0));
    // The high half of the fixed value is not part of the index.
    EXPECT_EQ(0, WithParameter(LOAD_MASK, (overlay_.fixedValue() & 0xFFFF) | 0x7ABC0000));
    EXPECT_EQ(RGB(9, 9, 9), run().maskSurface->GetPixel(0, 0));
}

TEST_F(MaskFromOverlay, ReplacesTheAttachedPictureAndShowsOnceEnabled) {
    ASSERT_TRUE(blur_.surfaces().bank().AddPixels(3, 1, 1, {0x000000}));
    BlurEditData edit = BlurHost::Edit(200, 100, 0, 1, 0, 3);
    mfx::Instance* masked = blur_.Create(edit, 0, 0);
    ASSERT_EQ(1, BlurHost::Run(masked).maskSurface->Width());
    // A mask that is white on its left half only.
    Mmfs2FillSurface(overlay_.surface(), nullptr, RGB(0, 0, 0));
    RECT left{0, 0, 100, 100};
    Mmfs2FillSurface(overlay_.surface(), &left, RGB(255, 255, 255));
    blur_.host().parameters.push_back(overlay_.fixedValue());
    blur_.host().CallAction(*masked, LOAD_MASK);
    ASSERT_EQ(200, BlurHost::Run(masked).maskSurface->Width());
    blur_.host().CallAction(*masked, ENABLE_MASK);

    blur_.frame().Fill(RGB(0, 0, 0));
    blur_.frame().FillRect(RECT{0, 50, 320, 51}, RGB(0, 200, 0));
    blur_.host().Display(*masked);
    EXPECT_EQ(RGB(0, 100, 0), blur_.frame().Pixel(50, 51));   // blurred where the mask is white
    EXPECT_EQ(RGB(0, 0, 0), blur_.frame().Pixel(150, 51));    // kept where it is black
}

// Memory for records and lists that a wrong fixed value can name: a region only reserved (nothing
// committed) and two committed pages of which the second may not be read.
class ForeignMemory {
public:
    ForeignMemory() {
        reserved_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 1 << 16, MEM_RESERVE, PAGE_NOACCESS));
        pages_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * PAGE, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        EXPECT_TRUE(pages_ && VirtualProtect(pages_ + PAGE, PAGE, PAGE_NOACCESS, &old));
        EXPECT_NE(nullptr, reserved_);
    }
    ~ForeignMemory() {
        VirtualFree(reserved_, 0, MEM_RELEASE);
        VirtualFree(pages_, 0, MEM_RELEASE);
    }
    uint8_t* uncommitted() const { return reserved_ + 100; }
    // The first byte that may not be read; what lies before it may.
    uint8_t* unreadable() const { return pages_ + PAGE; }

    static constexpr std::size_t PAGE = 4096;

private:
    uint8_t* reserved_ = nullptr;
    uint8_t* pages_ = nullptr;
};

// A record of another object as the host's interface describes it: a surface pointer at byte 360 and
// nothing else the blur may rely on (every other byte a pattern).
std::vector<uint8_t> BareRecord(const void* surface) {
    std::vector<uint8_t> record(HOST_OBJECT_PART_SIZE + 64, 0xA5);
    std::memcpy(record.data() + 360, &surface, sizeof(surface));
    return record;
}

class MaskFromForeignRecords : public MaskFromOverlay {
protected:
    ~MaskFromForeignRecords() override {
        for (int index : planted_) list()[index].record = nullptr;
    }
    ObjectListEntry* list() { return blur_.host().runHeader().objectList; }
    // Puts a record into a free slot of the host's list, as the host would; answers its fixed value.
    LPARAM Plant(void* record) {
        for (int index = 0xFFFF; index > 0; --index) {
            if (list()[index].record) continue;
            list()[index].record = record;
            planted_.push_back(index);
            return 0x12340000 | index;
        }
        ADD_FAILURE() << "no free slot";
        return 0;
    }
    std::vector<int> planted_;
};

TEST_F(MaskFromForeignRecords, AnyRecordWithASurfaceAtByte360Works) {
    std::vector<uint8_t> record = BareRecord(overlay_.surface());
    EXPECT_EQ(0, WithParameter(LOAD_MASK, Plant(record.data())));
    ExpectMaskIsThePattern(200, 100);
}

// Fixed values that name garbage: each changes nothing instead of reading where it may not.
TEST_F(MaskFromForeignRecords, WhatCannotBeReadChangesNothing) {
    ForeignMemory memory;
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    ExpectMaskIsThePattern(200, 100);

    std::vector<uint8_t> nullSurface = BareRecord(nullptr);
    std::vector<uint8_t> uncommittedSurface = BareRecord(memory.uncommitted());
    std::vector<uint8_t> unreadableSurface = BareRecord(memory.unreadable());
    std::vector<uint8_t> straddlingSurface = BareRecord(memory.unreadable() - 16);
    // A record whose byte 360 lies beyond the readable page.
    uint8_t* straddlingRecord = memory.unreadable() - 300;
    struct Case {
        const char* what;
        LPARAM fixedValue;
    };
    const Case cases[] = {
        {"an empty slot", 0xFFFF},
        {"a record in memory never committed", Plant(memory.uncommitted())},
        {"a record that runs into a page no one may read", Plant(straddlingRecord)},
        {"a null surface pointer", Plant(nullSurface.data())},
        {"a surface pointer into memory never committed", Plant(uncommittedSurface.data())},
        {"a surface pointer to a page no one may read", Plant(unreadableSurface.data())},
        {"a surface object that runs into a page no one may read", Plant(straddlingSurface.data())},
        {"a record whose surface pointer's last byte lies on a page no one may read",
         Plant(memory.unreadable() - (360 + sizeof(void*) - 1))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(0, WithParameter(LOAD_MASK, c.fixedValue)) << c.what;
        ExpectMaskIsThePattern(200, 100);
    }

    // The list itself where a slot's entry cannot be read: entry 1 lies in readable memory, entry 2
    // beyond it.
    auto* shortList = reinterpret_cast<ObjectListEntry*>(memory.unreadable()) - 2;
    shortList[0].record = shortList[1].record = overlay_.instance()->record;
    ObjectListEntry* realList = list();
    blur_.host().runHeader().objectList = shortList;
    run().maskSurface->Release();
    EXPECT_EQ(0, WithParameter(LOAD_MASK, 2));
    EXPECT_FALSE(run().maskSurface->IsValid()) << "an entry that cannot be read";
    EXPECT_EQ(0, WithParameter(LOAD_MASK, 1));
    blur_.host().runHeader().objectList = realList;
    ExpectMaskIsThePattern(200, 100);
}

// Readable memory that is no surface: the mask stays, since the pointer names nothing that answers as
// a surface with pixels.
TEST_F(MaskFromForeignRecords, MemoryThatIsNoSurfaceChangesNothing) {
    if (SurfaceOperationCounter()) GTEST_SKIP() << "this surface library ends a caller that hands it no surface";
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    for (uint8_t fill : {0x00, 0xA5}) {
        std::vector<uint8_t> noSurface(4096, fill);
        std::vector<uint8_t> record = BareRecord(noSurface.data());
        EXPECT_EQ(0, WithParameter(LOAD_MASK, Plant(record.data()))) << "4 KB of " << int{fill};
        ExpectMaskIsThePattern(200, 100);
    }
}

TEST_F(MaskFromOverlay, ASurfaceTakenAwayOrReplacedIsFollowed) {
    ScopedSurface small;
    Surface* prototype = nullptr;
    ASSERT_TRUE(DepthPrototype(&prototype, 32, 0, 0));
    ASSERT_TRUE(small->Create(3, 3, prototype));
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    ExpectMaskIsThePattern(200, 100);
    overlay_.SetRecordSurface(nullptr);
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    ExpectMaskIsThePattern(200, 100);
    overlay_.SetRecordSurface(&small.get());
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    EXPECT_EQ(3, run().maskSurface->Width());
    overlay_.SetRecordSurface(overlay_.surface());
}

// The instance's end destroys its mask surface; a second end, an action or a display that still
// reaches the record find none and do nothing with it.
TEST_F(MaskFromOverlay, TheInstancesEndDestroysItsMaskSurface) {
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    ASSERT_TRUE(run().maskSurface->IsValid());
    EXPECT_EQ(0, static_cast<int16_t>(blur_.library().destroyRunObject(instance_->record, 0)));
    EXPECT_EQ(nullptr, MaskSurface(run()));
    EXPECT_EQ(0, static_cast<int16_t>(blur_.library().destroyRunObject(instance_->record, 0)));
    EXPECT_EQ(0, WithParameter(LOAD_MASK, overlay_.fixedValue()));
    EXPECT_EQ(nullptr, MaskSurface(run()));
    Call(ENABLE_MASK);
    blur_.frame().Fill(RGB(0, 0, 0));
    blur_.frame().FillRect(RECT{0, 20, 320, 21}, RGB(0, 0, 200));
    blur_.host().Display(*instance_);
    EXPECT_EQ(RGB(0, 0, 0), blur_.frame().Pixel(20, 21));  // nothing goes through
}

}  // namespace
}  // namespace blurtest
