// Taking over the setup record's file name and option bits, on records a damaged or foreign file
// could hold. The blocks are exactly as large as the fields, so the address sanitizer stops any read
// or write beyond them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "EditDataFields.h"

namespace {

struct NameCase {
    const char* what;
    std::string field;  // the bytes of the source field, all of them (no NUL unless written)
    std::size_t targetSize;
    std::string expected;
};

TEST(EditFields, FileNameCopyStaysInsideBothFields) {
    const std::string full134(134, 'n');
    const NameCase cases[] = {
        {"terminated", std::string("clip.avi\0junk", 13), 260, "clip.avi"},
        {"no terminator in the whole field", full134, 260, full134},
        {"empty", std::string(134, '\0'), 260, ""},
        {"target shorter than the name", "abcdefgh", 5, "abcd"},
        {"one-byte target", "abcdefgh", 1, ""},
        {"name exactly fills the target", "abcd", 5, "abcd"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = std::make_unique<char[]>(c.field.size());
        std::memcpy(source.get(), c.field.data(), c.field.size());
        auto target = std::make_unique<char[]>(c.targetSize);
        std::memset(target.get(), 'x', c.targetSize);
        std::size_t length =
            editfields::CopyBoundedName(target.get(), c.targetSize, source.get(), c.field.size());
        EXPECT_EQ(length, c.expected.size());
        EXPECT_EQ(std::string(target.get(), length), c.expected);
        for (std::size_t i = length; i < c.targetSize; ++i) ASSERT_EQ(target[i], '\0') << "byte " << i;
    }
}

// "New file %0" takes a name only whole: one that does not fit with its terminator leaves the
// target as it was, never a shorter name that could be another file.
TEST(EditFields, AWholeNameIsCopiedOrRefusedLeavingTheTargetAlone) {
    const struct {
        const char* what;
        std::string field;  // all the source's bytes, no NUL unless written
        std::size_t targetSize;
        bool copied;
    } cases[] = {
        {"room to spare", std::string("clip.avi\0junk", 13), 260, true},
        {"exactly fills the target", std::string(259, 'n') + '\0', 260, true},
        {"one too long", std::string(260, 'n') + '\0', 260, false},
        {"no terminator in the whole field", std::string(300, 'n'), 260, false},
        {"empty", std::string(1, '\0'), 260, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = std::make_unique<char[]>(c.field.size());
        std::memcpy(source.get(), c.field.data(), c.field.size());
        auto target = std::make_unique<char[]>(c.targetSize);
        std::memset(target.get(), 'x', c.targetSize);
        EXPECT_EQ(editfields::CopyWholeName(target.get(), c.targetSize, source.get(), c.field.size()), c.copied);
        const std::string name(c.field.c_str(), std::min(c.field.size(), std::strlen(c.field.c_str())));
        for (std::size_t i = 0; i < c.targetSize; ++i) {
            const char expected = !c.copied ? 'x' : i < name.size() ? name[i] : '\0';
            ASSERT_EQ(target[i], expected) << "byte " << i;
        }
    }
}

TEST(EditFields, ZeroSizedTargetIsLeftAlone) {
    char source[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(editfields::CopyBoundedName(nullptr, 0, source, sizeof(source)), 0u);
}

TEST(EditFields, OptionFlagsIgnoreUnknownBits) {
    EXPECT_TRUE(editfields::ReadOptionFlags(0).visible);
    EXPECT_FALSE(editfields::ReadOptionFlags(0).keepAspect);
    EXPECT_FALSE(editfields::ReadOptionFlags(VOPT_HIDE_AT_START).visible);
    EXPECT_TRUE(editfields::ReadOptionFlags(VOPT_KEEP_ASPECT).keepAspect);
    const uint16_t unknown = static_cast<uint16_t>(~(VOPT_HIDE_AT_START | VOPT_KEEP_ASPECT));
    EXPECT_TRUE(editfields::ReadOptionFlags(unknown).visible);
    EXPECT_FALSE(editfields::ReadOptionFlags(unknown).keepAspect);
}

}  // namespace
