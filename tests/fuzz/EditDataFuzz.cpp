// The video object's setup record taken over from any bytes: the file name copy stays inside both
// fields whatever the record holds (no NUL, any length), and the flags follow the option bits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EditDataFields.h"
#include "FuzzInput.h"

namespace {

constexpr std::size_t EDIT_FILE_NAME_SIZE = 134;  // edFileName
constexpr std::size_t RUN_FILE_NAME_SIZE = 260;   // rvidFileName

void Check(bool condition) {
    if (!condition) std::abort();
}

void CopyInto(std::size_t targetSize, const char* source, std::size_t sourceSize) {
    // Exact-size heap blocks: the address sanitizer sees a single byte beyond either.
    std::vector<char> target(targetSize, '\x55');
    std::size_t length = editfields::CopyBoundedName(target.data(), targetSize, source, sourceSize);
    if (targetSize == 0) return;
    Check(length < targetSize && length <= sourceSize);
    Check(length == 0 || std::memcmp(target.data(), source, length) == 0);
    for (std::size_t i = length; i < targetSize; ++i) Check(target[i] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzinput::Reader in(data, size);
    const uint16_t options = in.Take<uint16_t>();
    const uint16_t targetChoice = in.Take<uint16_t>();

    // The name field as the record holds it: exactly 134 bytes, whatever they are.
    std::vector<char> field(EDIT_FILE_NAME_SIZE, '\0');
    std::memcpy(field.data(), in.rest(), in.restSize() < field.size() ? in.restSize() : field.size());
    CopyInto(RUN_FILE_NAME_SIZE, field.data(), field.size());
    // And a field of any size into a buffer of any size (the bounded copy's own contract).
    std::vector<char> loose(in.rest(), in.rest() + in.restSize());
    CopyInto(targetChoice % 300, loose.data(), loose.size());

    const editfields::OptionFlags flags = editfields::ReadOptionFlags(options);
    Check(flags.keepAspect == ((options & VOPT_KEEP_ASPECT) != 0));
    Check(flags.visible == ((options & VOPT_HIDE_AT_START) == 0));
    return 0;
}
