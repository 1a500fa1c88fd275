/*
 * Turns the argument list into a CommandLine in two passes. The loop records options as it meets
 * them and gathers everything else as positional arguments; the switch then checks, for the chosen
 * mode, how many positionals there are and gives them their meaning. Because the mode is settled
 * before the positionals are judged, options and files may come in any order. On failure the error
 * text is set and the output may be partly filled, so it should not be used.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace mfx {

const char USAGE[] =
    "usage:\n"
    "  mfxrun APP.json [--turns N] [--seconds S] [--snapshot DIR] [--snapshot-every N]\n"
    "                  [--trace FILE] [--hidden] [--figures N]\n"
    "      runs the application; pictures go to DIR, one trace line per loop turn to FILE;\n"
    "      --hidden keeps the frame window off the screen (then there are no pictures);\n"
    "      --figures prints every N turns and at the end what the process holds (windows,\n"
    "      graphs, private memory, handles) and what of it grew\n"
    "  mfxrun --check APP.json\n"
    "      reads and checks the application file only, and warns of what may not be meant\n"
    "  mfxrun --edit APP.json OBJECT --snapshot FILE.png\n"
    "      draws the blur object's editor preview over the frame's background\n"
    "  mfxrun --info LIBRARY\n"
    "      what an extension library reports to the host\n"
    "  mfxrun --catalogue [FILE.md ...]\n"
    "      writes the routine tables marked in each file from the objects' catalogue\n"
    "      (without files, prints them)\n";

namespace {

// Accepts a whole decimal number of at least min and leaves *out alone otherwise. With min 1, "12"
// gives 12, while "12x" stops at the x and "0" is below the minimum, so both fail.
bool ToInteger(const std::string& text, int64_t min, int64_t* out) {
    // Without this test an empty string would pass as 0, because strtoll stops at once on the
    // terminating null.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno || *end || v < min) return false;
    *out = v;
    return true;
}

}  // namespace

// Given several mode options, the last one wins. --help ends the parsing at once, so whatever
// follows it is not looked at.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option or a file. The value is taken whatever it looks like, even if it
        // begins with "--". The reference a still names the option, which the message needs.
        auto value = [&](std::string* v) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            *v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out->mode = CommandLine::Mode::Help;
            return true;
        } else if (a == "--info") {
            out->mode = CommandLine::Mode::Info;
        } else if (a == "--catalogue") {
            out->mode = CommandLine::Mode::Catalogue;
        } else if (a == "--check") {
            out->mode = CommandLine::Mode::Check;
        } else if (a == "--edit") {
            out->mode = CommandLine::Mode::Edit;
        } else if (a == "--hidden") {
            out->hidden = true;
        } else if (a == "--snapshot") {
            if (!value(&out->snapshot)) return false;
        } else if (a == "--trace") {
            if (!value(&out->trace)) return false;
        } else if (a == "--turns" || a == "--snapshot-every" || a == "--figures") {
            if (!value(&v)) return false;
            // Only --snapshot-every may be 0; the other two start at 1.
            const int64_t least = a == "--snapshot-every" ? 0 : 1;
            int64_t n = 0;
            // The upper limit of 100000000 fits an int, so the narrowing casts below lose nothing.
            if (!ToInteger(v, least, &n) || n > 100000000) {
                *error = a + " takes a whole number" + (least ? " of 1 or more" : " of 0 or more") +
                         ", not \"" + v + "\"";
                return false;
            }
            if (a == "--turns") out->turns = n;
            else if (a == "--figures") out->figuresEvery = static_cast<int>(n);
            else out->snapshotEvery = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!value(&v)) return false;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // strtod also reads "inf" and "nan". NaN would slip past s <= 0, since comparisons
            // with it are false, so isfinite has to catch it. "0.5" passes; "5s" fails at the s.
            if (v.empty() || *end || !std::isfinite(s) || s <= 0) {
                *error = "--seconds takes a number of seconds above 0, not \"" + v + "\"";
                return false;
            }
            out->seconds = s;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            *error = "unknown option " + a;
            return false;
        } else {
            // An argument with a single dash, such as "-x", also lands here and is treated as a
            // file name; only "--" marks an unknown option.
            positional.push_back(a);
        }
    }
    // Runs after the whole line is read, so "APP.json --check" means the same as "--check
    // APP.json".
    switch (out->mode) {
        case CommandLine::Mode::Info:
            if (positional.size() != 1) {
                *error = "--info takes one library";
                return false;
            }
            out->library = positional[0];
            return true;
        case CommandLine::Mode::Catalogue:
            // Any number of files will do; an empty list asks for the tables to be printed.
            out->documents = positional;
            return true;
        case CommandLine::Mode::Edit:
            // --snapshot is required here because it names the picture to write, whereas a run can
            // do without it.
            if (positional.size() != 2 || out->snapshot.empty()) {
                *error = "--edit takes an application, an object's name and --snapshot FILE.png";
                return false;
            }
            out->application = positional[0];
            out->object = positional[1];
            return true;
        case CommandLine::Mode::Check:
        case CommandLine::Mode::Run:
            // Checked only now because the two options may come in either order.
            if (out->hidden && !out->snapshot.empty()) {
                // A hidden window has no pixels to read back: its pictures would all be black.
                *error = "--hidden and --snapshot do not go together: pictures are read from the shown window";
                return false;
            }
            if (positional.size() != 1) {
                *error = positional.empty() ? "no application file given" : "more than one application file given";
                return false;
            }
            out->application = positional[0];
            return true;
        case CommandLine::Mode::Help: return true;
    }
    // Each mode returns from its case above; this line serves only a value outside the enum.
    return false;
}

}  // namespace mfx
