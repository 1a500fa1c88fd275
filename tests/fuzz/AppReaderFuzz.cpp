// The application-file reader on any text: an application or a located error, never a crash, an
// exception out of the reader, or a read outside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AppReader.h"

namespace {

// Every name is a file and every picture a small one, so that the reader goes past the file checks
// into the objects and the events.
class AnyFileProbe : public mfx::app::FileProbe {
public:
    bool IsFile(const std::string& path) const override { return !path.empty() && path.size() % 7 != 3; }
    std::string PictureProblem(const std::string& path, int* width, int* height) const override {
        if (path.size() % 5 == 1) return "not a picture";
        *width = 16 + static_cast<int>(path.size() % 9);
        *height = 12;
        return std::string();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    AnyFileProbe probe;
    mfx::app::ReadOptions options;
    options.libraryDirs = {"bin"};
    mfx::app::ReadError error;
    auto application = mfx::app::ParseApplication("apps/app.json", text, probe, options, &error);
    // A refusal always says why.
    if (!application && error.message.empty()) std::abort();
    return 0;
}
