// Bitmap decoding on any bytes: a picture whose pixels match its size, or a reason; never a read
// outside the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/BmpDecode.h"

namespace {

void CheckDecoded(bool ok, const mmfs2::DecodedBitmap& bitmap, const std::string& error) {
    if (ok) {
        if (bitmap.width <= 0 || bitmap.height <= 0) std::abort();
        if (bitmap.words.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // An exact copy, so that a read one past the end lands outside the block.
    std::vector<uint8_t> bytes(data, data + size);
    mmfs2::DecodedBitmap file;
    std::string fileError;
    CheckDecoded(mmfs2::DecodeBmpFile(bytes.data(), bytes.size(), file, &fileError), file, fileError);
    mmfs2::DecodedBitmap dib;
    std::string dibError;
    CheckDecoded(mmfs2::DecodeDib(bytes.data(), bytes.size(), dib, &dibError), dib, dibError);
    return 0;
}
