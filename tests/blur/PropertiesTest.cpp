// The editor side of the record: creation, size, picking, the property list with its values as the
// host's compiler sees them, the mask picture and the renumbering of images.
#include "BlurHost.h"
#include "editor/PropertyTable.h"

namespace blurtest {
namespace {

// The host's own declaration of a property value: a table of thiscall operations in the first word,
// one slot for the destructor, then Release, Clone, Equals and ClassTag.
struct HostValue;
// Calls go by slot position, so reordering these members would make the tests run the wrong
// operation. Every slot takes the value itself as its thiscall object.
struct HostValueTable {
    void* (__thiscall* destroy)(HostValue* self, unsigned int flags);
    void(__thiscall* release)(HostValue* self);
    HostValue*(__thiscall* clone)(HostValue* self);
    BOOL(__thiscall* equals)(HostValue* self, HostValue* other);
    uint32_t(__thiscall* classTag)(HostValue* self);
};
// Only a block may have its bytes read; for a number the tests look no further than first. Which
// of the two a value is comes from classTag, not from anything stored here.
struct HostValue {
    const HostValueTable* table;
    uint32_t first;    // a number's value, or a block's size
    uint8_t* bytes;    // a block's bytes (numbers have nothing here)
};

using CreateObjectFn = LRESULT(MFX_CALL*)(HostEnvironment*, void*, void*);
using SetEditSizeFn = LRESULT(MFX_CALL*)(HostEnvironment*, void*, int, int);
using GetObjectRectFn = void(MFX_CALL*)(HostEnvironment*, RECT*, void*, void*);
using IsTransparentFn = LRESULT(MFX_CALL*)(HostEnvironment*, void*, void*, int, int);
using GetPropertiesFn = LRESULT(MFX_CALL*)(HostEnvironment*, void*, BOOL);
using GetPropValueFn = HostValue*(MFX_CALL*)(HostEnvironment*, void*, uint32_t);
using SetPropValueFn = void(MFX_CALL*)(HostEnvironment*, void*, uint32_t, HostValue*);
using GetPropCheckFn = LRESULT(MFX_CALL*)(HostEnvironment*, void*, uint32_t);
using SetPropCheckFn = void(MFX_CALL*)(HostEnvironment*, void*, uint32_t, LPARAM);
using EditPropFn = LRESULT(MFX_CALL*)(HostEnvironment*, void*, uint32_t);
using EnumRoutine = LRESULT(MFX_CALL*)(uint16_t*, int, LPARAM, LPARAM);
using EnumEltsFn = LRESULT(MFX_CALL*)(HostEnvironment*, void*, EnumRoutine, EnumRoutine, LPARAM, LPARAM);

// What classTag answers: the first for the two blur counts, the second for the mask's block.
constexpr uint32_t TAG_DWORD = 0x44575244, TAG_DATA = 0x44415441;

// The environment takes a plain function pointer, which can carry no state, so the version to
// report travels through this global.
DWORD g_version = 0;
DWORD MFX_CALL ChosenVersion() { return g_version; }

class Properties : public testing::Test {
protected:
    // The editor host works on the same environment that env() hands to the entry points, so the
    // calls those make back to the host end up in editor_.calls.
    Properties() : editor_(blur_.host().environment()) {}
    HostEnvironment* env() { return &blur_.host().environment(); }
    // The record is looked up again after CreateObject because growing it may move it; a reference
    // taken before would dangle.
    BlurEditData& NewObject() {
        editor_.NewEditData(BLUR_EDIT_DATA_DECLARED_SIZE);
        EXPECT_EQ(0, blur_.Entry<CreateObjectFn>("CreateObject")(env(), nullptr, editor_.editData()));
        return editor_.as<BlurEditData>();
    }
    // The caller owns the value returned and has to release or destroy it; null comes back for an
    // id that is no property.
    HostValue* Get(uint32_t property) { return blur_.Entry<GetPropValueFn>("GetPropValue")(env(), editor_.editData(), property); }
    // The value stays the caller's: the tests pass the same one several times and release it
    // themselves afterwards.
    void Set(uint32_t property, HostValue* value) {
        blur_.Entry<SetPropValueFn>("SetPropValue")(env(), editor_.editData(), property, value);
    }

    // Must stay declared before editor_, whose constructor uses this host's environment; members
    // are built in order of declaration and destroyed in reverse.
    BlurHost blur_;
    mfx::EditorHost editor_;
};

TEST_F(Properties, ANewObjectHasItsDefaultsInAGrownRecord) {
    editor_.NewEditData(BLUR_EDIT_DATA_DECLARED_SIZE);
    // A recognisable filling, so that the loop at the end shows both that creation writes nothing
    // into the header and that growing the record carries it over.
    std::memset(editor_.editData(), 0xAB, 20);  // the host's header
    // Kept only to compare with the address passed to the reallocation; the record may live
    // elsewhere once CreateObject returns.
    void* given = editor_.editData();
    ASSERT_EQ(0, blur_.Entry<CreateObjectFn>("CreateObject")(env(), nullptr, given));
    ASSERT_EQ(BLUR_EDIT_DATA_SIZE, editor_.editDataSize());
    ASSERT_EQ(1, editor_.CountCalls(HOST_FUNCTION_REALLOC_EDIT_DATA));
    EXPECT_EQ(reinterpret_cast<LPARAM>(given), editor_.calls[0].a);
    EXPECT_EQ(40, editor_.calls[0].b);
    const BlurEditData& e = editor_.as<BlurEditData>();
    EXPECT_EQ(128, e.width);
    EXPECT_EQ(128, e.height);
    EXPECT_EQ(4, e.blurX);
    EXPECT_EQ(4, e.blurY);
    EXPECT_EQ(0, e.maskEnabled);
    EXPECT_EQ(4, e.reserved);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(0xAB, e.header.bytes[i]);
}

// Failing to grow is no failure of creation: the answer is still 0, the record keeps its declared
// 36 bytes instead of 40, and the defaults are written into it.
TEST_F(Properties, ARecordThatCannotGrowIsFilledAsItIs) {
    editor_.refuseGrow = true;
    editor_.NewEditData(BLUR_EDIT_DATA_DECLARED_SIZE);
    ASSERT_EQ(0, blur_.Entry<CreateObjectFn>("CreateObject")(env(), nullptr, editor_.editData()));
    EXPECT_EQ(36u, editor_.editDataSize());
    auto* e = static_cast<BlurEditData*>(editor_.editData());
    EXPECT_EQ(128, e->width);
    EXPECT_EQ(4, e->blurY);
}

TEST_F(Properties, AnOldHostIsRefusedTheObject) {
    env()->version = &ChosenVersion;
    // The high word is compared before the low one: 300 is above 246, yet under 0x01FF it is
    // refused as well.
    for (DWORD v : {(0x0200u << 16) | 246u, (0x01FFu << 16) | 300u}) {
        g_version = v;
        editor_.NewEditData(BLUR_EDIT_DATA_DECLARED_SIZE);
        EXPECT_EQ(-1, blur_.Entry<CreateObjectFn>("CreateObject")(env(), nullptr, editor_.editData()));
        // Refusal comes before any default is written, so the width is still 0 and not 128.
        EXPECT_EQ(0, editor_.as<BlurEditData>().width);
    }
    // A host that offers no version function counts as too old.
    env()->version = nullptr;
    EXPECT_EQ(-1, blur_.Entry<CreateObjectFn>("CreateObject")(env(), nullptr, editor_.editData()));
    EXPECT_EQ(0, editor_.CountCalls(HOST_FUNCTION_REALLOC_EDIT_DATA));
}

TEST_F(Properties, SizeRectangleAndPicking) {
    BlurEditData& e = NewObject();
    // 0x10050 keeps its low 16 bits, 0x50 or 80, so with a left edge of 5 the rectangle below ends
    // at 85.
    EXPECT_EQ(1, blur_.Entry<SetEditSizeFn>("SetEditSize")(env(), &e, 0x10050, 30));
    EXPECT_EQ(0x50, e.width);  // cut to 16 bits
    EXPECT_EQ(30, e.height);
    RECT r{5, 6, 0, 0};
    blur_.Entry<GetObjectRectFn>("GetObjectRect")(env(), &r, nullptr, &e);
    EXPECT_EQ(5 + 0x50, r.right);
    EXPECT_EQ(36, r.bottom);

    e.width = e.height = 128;
    auto isTransparent = blur_.Entry<IsTransparentFn>("IsTransparent");
    // The icon is centred and reaches 16 pixels each way with both ends included: 128 / 2 = 64
    // gives 48 to 80, so 47 and 81 are the first transparent positions.
    struct { int x, y; LRESULT answer; } points[] = {
        {48, 48, 0}, {80, 80, 0}, {64, 64, 0}, {47, 64, 1}, {81, 64, 1}, {64, 47, 1}, {64, 81, 1}, {0, 0, 1},
    };
    for (auto p : points) EXPECT_EQ(p.answer, isTransparent(env(), nullptr, &e, p.x, p.y)) << p.x << "," << p.y;
    e.width = 33;  // 33 / 2 = 16: the icon spans 0 to 32
    EXPECT_EQ(0, isTransparent(env(), nullptr, &e, 0, 64));
    EXPECT_EQ(1, isTransparent(env(), nullptr, &e, -1, 64));
}

TEST_F(Properties, ThePropertyTableGoesToTheHost) {
    BlurEditData& e = NewObject();
    EXPECT_EQ(1, blur_.Entry<GetPropertiesFn>("GetProperties")(env(), &e, TRUE));
    ASSERT_EQ(1, editor_.CountCalls(HOST_FUNCTION_INSERT_PROPERTIES));
    const mfx::EditorCall& call = editor_.calls.back();
    EXPECT_EQ(1, call.b);  // property tab 1
    EXPECT_EQ(1, call.c);
    // Six words make a row: five plain ones compared with the list below, then the address of the
    // bounds. That address is read from a 32-bit word, so this holds only where pointers have 32
    // bits.
    auto* rows = static_cast<const uint32_t*>(editor_.insertedProperties);
    ASSERT_NE(nullptr, rows);
    const uint32_t expected[3][5] = {
        {0x80001, 8000, 9000, 11, 4}, {0x80002, 8001, 9001, 11, 4}, {0x80003, 25002, 25003, 23, 1}};
    for (int row = 0; row < 3; ++row)
        for (int word = 0; word < 5; ++word) EXPECT_EQ(expected[row][word], rows[row * 6 + word]) << row;
    for (int row = 0; row < 2; ++row) {
        auto* bounds = reinterpret_cast<const int32_t*>(rows[row * 6 + 5]);
        ASSERT_NE(nullptr, bounds);
        EXPECT_EQ(0, bounds[0]);
        // The bounds limit what the property list offers, not what the record can hold:
        // SetPropValue stores counts up to INT32_MAX.
        EXPECT_EQ(16, bounds[1]);
    }
    EXPECT_EQ(0u, rows[2 * 6 + 5]);
    EXPECT_EQ(0u, rows[3 * 6]);  // the end row
}

TEST_F(Properties, ValuesCallThroughTheHostsTableLayout) {
    BlurEditData& e = NewObject();
    e.maskImage = 12;
    HostValue* mask = Get(PropMask);
    ASSERT_NE(nullptr, mask);
    EXPECT_EQ(TAG_DATA, mask->table->classTag(mask));
    ASSERT_EQ(4u, mask->first);
    const uint8_t words[4] = {1, 0, 12, 0};  // count 1, then the image handle
    EXPECT_EQ(0, std::memcmp(words, mask->bytes, 4));

    HostValue* copy = mask->table->clone(mask);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(mask->bytes, copy->bytes);
    EXPECT_TRUE(mask->table->equals(mask, copy));
    // Byte 2 is the low byte of the handle, so the copy now names image 13 while the original
    // still names 12; a clone sharing its bytes would stay equal.
    copy->bytes[2] = 13;
    EXPECT_FALSE(mask->table->equals(mask, copy));

    HostValue* four = Get(PropBlurX);
    ASSERT_NE(nullptr, four);
    EXPECT_EQ(TAG_DWORD, four->table->classTag(four));
    EXPECT_EQ(4u, four->first);
    e.blurY = 5;
    HostValue* five = Get(PropBlurY);
    EXPECT_FALSE(four->table->equals(four, five));
    HostValue* alsoFour = four->table->clone(four);
    EXPECT_TRUE(four->table->equals(four, alsoFour));

    // A number of 4 and a block of 4 bytes hold the same word at the same place: still unequal, and
    // the block's comparison must not take the number for a block.
    EXPECT_FALSE(four->table->equals(four, mask));
    // Asked from the block's side, where comparing bytes without checking the tag first would read
    // a bytes pointer that a number does not have.
    EXPECT_FALSE(mask->table->equals(mask, four));

    EXPECT_EQ(nullptr, Get(0x80004));
    EXPECT_EQ(nullptr, Get(0));

    // Slot 0 destroys (and frees with bit 0); Release frees. Both run in the library's allocator.
    five->table->destroy(five, 1);
    // The fifth value, five, is left out because destroy has already freed it; each value is to be
    // freed once.
    for (HostValue* v : {mask, copy, four, alsoFour}) v->table->release(v);
}

TEST_F(Properties, ValuesComeInAsAbsoluteCountsAndMaskWords) {
    BlurEditData& e = NewObject();
    HostValue* number = Get(PropBlurX);
    // Writing into first reuses one value for several counts, without asking the library for a new
    // one.
    number->first = static_cast<uint32_t>(-7);
    Set(PropBlurX, number);
    EXPECT_EQ(7, e.blurX);
    number->first = 9;
    Set(PropBlurY, number);
    EXPECT_EQ(9, e.blurY);
    EXPECT_EQ(7, e.blurX);
    // Negating this in 32 bits would overflow, so it needs a case of its own.
    number->first = 0x80000000u;  // the most negative count has no positive twin: the largest
    Set(PropBlurY, number);
    EXPECT_EQ(INT32_MAX, e.blurY);
    Set(PropMask, number);  // a number is no mask value
    EXPECT_EQ(0, e.maskImage);

    HostValue* mask = Get(PropMask);
    mask->bytes[2] = 33;
    Set(PropMask, mask);
    EXPECT_EQ(33, e.maskImage);
    mask->bytes[0] = 2;  // a count other than 1 changes nothing
    mask->bytes[2] = 44;
    Set(PropMask, mask);
    EXPECT_EQ(33, e.maskImage);
    // The block's first word is its size, 4; taken for a count it would turn the 7 into 4.
    Set(PropBlurX, mask);  // a block is no count
    EXPECT_EQ(7, e.blurX);
    // The pointer is put aside and restored after the call, so that the release below still finds
    // the block it has to free.
    uint8_t* bytes = mask->bytes;
    mask->bytes = nullptr;
    Set(PropMask, mask);
    EXPECT_EQ(33, e.maskImage);
    mask->bytes = bytes;
    Set(PropMask, nullptr);
    Set(0x12345, mask);
    EXPECT_EQ(33, e.maskImage);
    number->table->release(number);
    mask->table->release(mask);

    auto getCheck = blur_.Entry<GetPropCheckFn>("GetPropCheck");
    auto setCheck = blur_.Entry<SetPropCheckFn>("SetPropCheck");
    // Any non-zero state is stored as 1, so the 5 does not survive.
    setCheck(env(), &e, PropMask, 5);
    EXPECT_EQ(1, e.maskEnabled);
    EXPECT_EQ(1, getCheck(env(), &e, PropMask));
    EXPECT_EQ(0, getCheck(env(), &e, PropBlurX));
    // Only the mask has a check box: clearing that of a count must leave maskEnabled alone.
    setCheck(env(), &e, PropBlurX, 0);
    EXPECT_EQ(1, e.maskEnabled);
    setCheck(env(), &e, PropMask, 0);
    EXPECT_EQ(0, e.maskEnabled);
}

TEST_F(Properties, EditingTheMaskPictureOffersItsSizeAndStoresTheChoice) {
    BlurEditData& e = NewObject();
    auto editProp = blur_.Entry<EditPropFn>("EditProp");
    // No picture yet: 32 x 32; cancelled: nothing changes.
    EXPECT_EQ(0, editProp(env(), &e, PropMask));
    ASSERT_EQ(1u, editor_.editImageRequests.size());
    EditImageRecord asked = editor_.editImageRequests[0];
    EXPECT_EQ(24, asked.size);
    EXPECT_EQ(nullptr, asked.title);
    EXPECT_EQ(0, asked.image);
    EXPECT_EQ(0, asked.options);
    EXPECT_EQ(32, asked.defaultWidth);
    EXPECT_EQ(32, asked.defaultHeight);
    EXPECT_EQ(0, editor_.CountCalls(HOST_FUNCTION_REFRESH_PROPERTY));

    // A picture of the bank gives its own size; the confirmed handle is kept to 16 bits.
    ASSERT_TRUE(blur_.surfaces().bank().AddPixels(12, 50, 20, std::vector<uint32_t>(1000, 0xFFFFFF)));
    e.maskImage = 12;
    // The low 16 bits of the answer are 9, and that is what lands in maskImage; the request itself
    // still carries the old handle, 12.
    editor_.editImageAnswer = 0x00070009;
    EXPECT_EQ(1, editProp(env(), &e, PropMask));
    EXPECT_EQ(50, editor_.editImageRequests[1].defaultWidth);
    EXPECT_EQ(20, editor_.editImageRequests[1].defaultHeight);
    EXPECT_EQ(12, editor_.editImageRequests[1].image);
    EXPECT_EQ(9, e.maskImage);
    ASSERT_EQ(1, editor_.CountCalls(HOST_FUNCTION_REFRESH_PROPERTY));
    ASSERT_EQ(1, editor_.CountCalls(HOST_FUNCTION_REDRAW_OBJECT));
    // The last two calls are checked in order: the property is refreshed first, then the object
    // redrawn.
    const mfx::EditorCall& refresh = editor_.calls[editor_.calls.size() - 2];
    EXPECT_EQ(HOST_FUNCTION_REFRESH_PROPERTY, refresh.function);
    EXPECT_EQ(static_cast<LPARAM>(PropMask), refresh.a);
    EXPECT_EQ(HOST_FUNCTION_REDRAW_OBJECT, editor_.calls.back().function);

    // A count has no picture to edit, so the answer is 0 and no third request reaches the host.
    EXPECT_EQ(0, editProp(env(), &e, PropBlurX));
    EXPECT_EQ(2u, editor_.editImageRequests.size());
}

// The enumeration routines are plain functions, so they record into this global; each run has to
// reset it first. Every call adds one image and three values.
struct EnumSeen {
    std::vector<uint16_t*> images;
    std::vector<LPARAM> values;
    // What Enumerate returns to EnumElts: 0 accepts the image, anything else refuses it.
    LRESULT answer = 0;
} g_seen;

LRESULT MFX_CALL Enumerate(uint16_t* image, int kind, LPARAM a, LPARAM b) {
    g_seen.images.push_back(image);
    g_seen.values.insert(g_seen.values.end(), {kind, a, b});
    return g_seen.answer;
}
LRESULT MFX_CALL Undo(uint16_t* image, int kind, LPARAM a, LPARAM b) {
    g_seen.images.push_back(image);
    // The added 100 tells undo calls from enumeration calls in the shared list: kind 0 shows up as
    // 100.
    g_seen.values.insert(g_seen.values.end(), {100 + kind, a, b});
    return 0;
}

TEST_F(Properties, EnumEltsOffersTheMaskImageAndUndoesOnRefusal) {
    BlurEditData& e = NewObject();
    auto enumElts = blur_.Entry<EnumEltsFn>("EnumElts");
    g_seen = {};
    EXPECT_EQ(0, enumElts(env(), &e, &Enumerate, &Undo, 7, 8));
    ASSERT_EQ(1u, g_seen.images.size());
    // The address of the record's own field is offered, not a copy, which lets the host renumber
    // the image in place.
    EXPECT_EQ(&e.maskImage, g_seen.images[0]);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<LPARAM>{0, 7, 8}), g_seen.values);
    g_seen = {};
    g_seen.answer = 3;
    // The refusal, 3, is what EnumElts returns, not the 0 that Undo answers; Undo gets the same
    // field and the same two parameters.
    EXPECT_EQ(3, enumElts(env(), &e, &Enumerate, &Undo, 7, 8));
    ASSERT_EQ(2u, g_seen.images.size());
    EXPECT_EQ(&e.maskImage, g_seen.images[1]);
    EXPECT_EQ((std::vector<LPARAM>{0, 7, 8, 100, 7, 8}), g_seen.values);
}

}  // namespace
}  // namespace blurtest
