/*
 * Turns the JSON text of an application into an Application structure, or into one ReadError that
 * names the place and the fault. ReadApplicationFile loads the bytes and hands them to
 * ParseApplication, which parses them and runs a Reader once over the resulting tree. The Reader
 * fills one shared Application piece by piece, and the order matters: objects come before
 * libraries, events and watches, because these depend on what the objects are and refer to them by
 * index. A failed check throws a Fault that ParseApplication catches, so reading stops at the
 * first one, while doubts that need not stop a run are collected as warnings. Questions about
 * files on disk go through a FileProbe, which DiskProbe answers from the real file system.
 */
#include "AppReader.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "ObjectCatalog.h"
#include "Picture.h"
#include "nlohmann/json.hpp"

namespace mfx::app {

using json = nlohmann::json;

namespace {

// A fault in the application file: where (a JSON path) and what.
struct Fault {
    // A path from the root of the JSON, built by Key and Index, such as /objects/2/file. Fail puts
    // "/" here for the root, so it is not empty when it reaches the user.
    std::string where;
    std::string message;
};

// Throws a Fault, which is caught only in ParseApplication. Because it never returns, functions
// such as ToColour and ToButton can end in a call to it without a return value, and code after a
// failed check can rely on the check having passed.
[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw Fault{where.empty() ? "/" : where, message};
}

// The root's path is the empty text, so Key("", "title") gives "/title" and Index("/objects", 2)
// gives "/objects/2".
std::string Key(const std::string& path, const std::string& key) { return path + "/" + key; }
std::string Index(const std::string& path, std::size_t i) { return path + "/" + std::to_string(i); }

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Words for the "found ..." part of a message. Signed, unsigned and floating numbers are three
// types to the library and share the default case.
const char* TypeOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "true/false";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        case json::value_t::binary: return "binary data";
        case json::value_t::discarded: return "nothing";
        default: return "a number";
    }
}

// Must come before AllowKeys on the same value: iterator keys exist only for objects, and the
// library throws its own error, without a path, when asked for the key of a list element.
void RequireObject(const json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, std::string("expected an object {...}, found ") + TypeOf(j));
}

void RequireArray(const json& j, const std::string& path) {
    if (!j.is_array()) Fail(path, std::string("expected a list [...], found ") + TypeOf(j));
}

// Refuses a misspelt key instead of silently ignoring it. The message lists the keys allowed at
// this place, so a key added to a reader must be added to its AllowKeys list too.
void AllowKeys(const json& j, const std::string& path, std::initializer_list<const char*> keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) {
            std::string list;
            for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            Fail(Key(path, it.key()), "unknown key " + Quote(it.key()) + " (known here: " + list + ")");
        }
    }
}

// Takes a whole number in whatever form JSON wrote it: 50 and 50.0 both pass, 2.5 does not. Both
// limits are inclusive. The range is checked on the double before the cast, since casting a double
// that does not fit the integer type is undefined.
int64_t ToInteger(const json& j, const std::string& path, int64_t min, int64_t max) {
    if (!j.is_number()) Fail(path, std::string("expected a whole number, found ") + TypeOf(j));
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) Fail(path, "expected a whole number");
    if (d < static_cast<double>(min) || d > static_cast<double>(max)) {
        // Printed from the double: a value beyond 64 bits has no integer to convert to.
        char value[400];
        // The largest double has 309 digits before the point, so with a sign and the terminator it
        // still fits in the 400 characters.
        std::snprintf(value, sizeof(value), "%.0f", d);
        Fail(path, "out of range: " + std::string(value) + " is not within " + std::to_string(min) +
                       " to " + std::to_string(max));
    }
    return static_cast<int64_t>(d);
}

// The fallback is used only when the key is absent, and it is not checked against min and max. A
// key present with the value null is not absent: it fails as "found null".
int64_t GetInteger(const json& parent, const std::string& path, const char* key, int64_t fallback,
                   int64_t min, int64_t max) {
    auto it = parent.find(key);
    if (it == parent.end()) return fallback;
    return ToInteger(*it, Key(path, key), min, max);
}

bool GetBool(const json& parent, const std::string& path, const char* key, bool fallback) {
    auto it = parent.find(key);
    if (it == parent.end()) return fallback;
    if (!it->is_boolean()) Fail(Key(path, key), std::string("expected true or false, found ") + TypeOf(*it));
    return it->get<bool>();
}

// A missing required key is reported at the parent's path, since the key has no place of its own
// yet; a value of the wrong type is reported at the key. An empty text passes here, so callers
// that need content test for it themselves.
std::string GetString(const json& parent, const std::string& path, const char* key,
                      const std::string& fallback, bool required = false) {
    auto it = parent.find(key);
    if (it == parent.end()) {
        if (required) Fail(path, std::string("missing key ") + Quote(key));
        return fallback;
    }
    if (!it->is_string()) Fail(Key(path, key), std::string("expected a text, found ") + TypeOf(*it));
    return it->get<std::string>();
}

// Returns 0 to 15, or -1 for a character that is not a hexadecimal digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads exactly "#" and six digits, so "#fff" is refused. For "#ff8000" the digits are 15, 15, 8,
// 0, 0, 0, which give 15*16+15 = 255, 8*16+0 = 128 and 0. On failure *colour is left untouched.
bool ParseHexColour(const std::string& s, ColourValue* colour) {
    // The length is tested first, so that s[0] here and s[1] to s[6] in the loop are within the
    // text.
    if (s.size() != 7 || s[0] != '#') return false;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = HexDigit(s[i + 1]);
        if (v[i] < 0) return false;
    }
    *colour = MakeColour(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
    return true;
}

// "#rrggbb" or [r, g, b].
ColourValue ToColour(const json& j, const std::string& path) {
    ColourValue colour = 0;
    // A text that is not a valid colour falls through to the message at the end, as do values of
    // other types and lists of another length.
    if (j.is_string() && ParseHexColour(j.get<std::string>(), &colour)) return colour;
    if (j.is_array() && j.size() == 3) {
        int c[3];
        // A bad component is reported at its own place: [0, 300, 0] fails at index 1 of the list,
        // not at the colour as a whole.
        for (int i = 0; i < 3; ++i) c[i] = static_cast<int>(ToInteger(j[i], Index(path, i), 0, 255));
        return MakeColour(c[0], c[1], c[2]);
    }
    Fail(path, "expected a colour: \"#rrggbb\" or [red, green, blue] with values 0 to 255");
}

// Looks only at a lower-case first letter, which is enough for messages: "overlay" becomes "an
// overlay", "blur" becomes "a blur".
std::string WithArticle(const std::string& word) {
    bool vowel = !word.empty() && std::string("aeiou").find(word[0]) != std::string::npos;
    return (vowel ? "an " : "a ") + word;
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // and a byte above 127 in a UTF-8 text is negative where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Used by both the clickOn condition and the click action. Case does not matter, and an absent
// "button" means left.
ButtonKind ToButton(const json& parent, const std::string& path) {
    std::string b = Lower(GetString(parent, path, "button", "left"));
    if (b == "left") return ButtonKind::Left;
    if (b == "middle") return ButtonKind::Middle;
    if (b == "right") return ButtonKind::Right;
    Fail(Key(path, "button"), "unknown button " + Quote(b) + " (left, middle or right)");
}

// Accepts the = and <> spellings as well as == and != for the same two operators. Whether the
// operator suits the compared type is decided later, in ReadComparison.
CompareOp ToCompareOp(const json& j, const std::string& path) {
    if (!j.is_string()) Fail(path, "expected a comparison operator: =, <>, <, <=, > or >=");
    std::string op = j.get<std::string>();
    if (op == "=" || op == "==") return CompareOp::Equal;
    if (op == "<>" || op == "!=") return CompareOp::NotEqual;
    if (op == "<") return CompareOp::Less;
    if (op == "<=") return CompareOp::LessEqual;
    if (op == ">") return CompareOp::Greater;
    if (op == ">=") return CompareOp::GreaterEqual;
    Fail(path, "unknown comparison operator " + Quote(op) + " (=, <>, <, <=, > or >=)");
}

// The quoted texts of the routines, joined by commas, for the message that answers an unknown one;
// "none" for an object type without any.
std::string ListTexts(const std::vector<RoutineInfo>& routines) {
    std::string list;
    for (const RoutineInfo& r : routines) list += (list.empty() ? "" : ", ") + Quote(r.text);
    return list.empty() ? "none" : list;
}

// Carries the state of one reading. Read moves the finished application out, so a Reader serves a
// single call; it also keeps references to the probe and the options, which must outlive it.
class Reader {
public:
    Reader(const std::string& fileName, const FileProbe& probe, const ReadOptions& options)
        : probe_(probe), options_(options) {
        app_.file = fileName;
        // The folder against which relative names are resolved. A folder given in the options wins
        // over the one that holds the application file; if both are empty, names stay relative to
        // the current folder.
        app_.baseDir = options.applicationDir.empty() ? DirectoryOf(fileName) : options.applicationDir;
    }

    Application Read(const json& root) {
        RequireObject(root, "");
        AllowKeys(root, "", {"title", "frame", "libraries", "run", "objects", "events", "watch"});
        app_.title = GetString(root, "", "title", "mfxrun");
        ReadFrame(root);
        // ReadFrame has to come before the events, because a click action's coordinates are
        // checked against the frame's size.
        ReadRun(root);
        // Fills app_.objects and sets usesVideo and usesBlur. ReadLibraries needs those two flags,
        // and events and watches look their object names up in the finished list.
        ReadObjects(root);
        ReadLibraries(root);
        if (auto it = root.find("events"); it != root.end()) ReadEvents(*it, "/events");
        if (auto it = root.find("watch"); it != root.end()) ReadWatches(*it, "/watch");
        // Comes last because it searches the actions of all events, and an event anywhere in the
        // list may load the mask.
        WarnOfMasksNeverLoaded();
        // app_ is a member, so without the move the whole application would be copied. It is left
        // emptied, which is why Read cannot be called again.
        return std::move(app_);
    }

private:
    // A blur whose mask is on with no mask to show shows nothing: said beforehand where no event
    // ever loads one.
    void WarnOfMasksNeverLoaded() {
        for (std::size_t i = 0; i < app_.objects.size(); ++i) {
            const Object& o = app_.objects[i];
            if (o.type != ObjectType::Blur || !o.maskPicture.empty()) continue;
            bool loaded = false;
            // Pointers into app_.events hold here because the events are complete and this method
            // only adds warnings.
            std::vector<const Action*> enables;
            for (const Event& event : app_.events) {
                for (const Action& a : event.actions) {
                    if (a.kind != Action::Kind::Object || a.object != static_cast<int>(i)) continue;
                    // a.text is the routine table's own text, copied by ReadAction, not what the
                    // file says. An action given by its code is therefore recognised too, but
                    // these two literals must match the table exactly.
                    if (a.text == "Load Mask from Overlay %0") loaded = true;
                    if (a.text == "Enable Mask") enables.push_back(&a);
                }
            }
            // One loading action is enough to keep quiet. Its event's conditions and its place
            // relative to "Enable Mask" are not weighed.
            if (loaded) continue;
            const std::string why = ": no mask picture and no \"Load Mask from Overlay %0\": the blur shows nothing";
            // A mask switched on from the start is reported at the object; each "Enable Mask"
            // action is reported at its own path as well, so one blur can cause several warnings.
            if (o.maskEnabled) app_.warnings.push_back(o.path + "/mask" + why);
            for (const Action* a : enables) app_.warnings.push_back(a->path + ": \"Enable Mask\"" + why);
        }
    }

    std::string Resolve(const std::string& name) const {
        return IsAbsolutePath(name) ? name : JoinPath(app_.baseDir, name);
    }

    // kind: what the file is to the author, in the message when it is missing.
    std::string RequireFile(const json& parent, const std::string& path, const char* key, const char* kind) {
        std::string name = GetString(parent, path, key, "");
        if (name.empty()) Fail(Key(path, key), "empty file name");
        std::string resolved = Resolve(name);
        if (!probe_.IsFile(resolved)) Fail(Key(path, key), std::string("missing ") + kind + " " + Quote(resolved));
        return resolved;
    }
    std::string RequireMedia(const json& parent, const std::string& path, const char* key) {
        return RequireFile(parent, path, key, "media file");
    }

    // On top of RequireFile, asks the probe whether the picture can be read; an empty answer means
    // it can. The size is handed back only to callers that pass pointers, as ReadOverlay does to
    // size the overlay.
    std::string RequirePicture(const json& parent, const std::string& path, const char* key,
                               int* width = nullptr, int* height = nullptr) {
        std::string resolved = RequireFile(parent, path, key, "picture");
        int w = 0, h = 0;
        std::string problem = probe_.PictureProblem(resolved, &w, &h);
        if (!problem.empty()) Fail(Key(path, key), "cannot read the picture " + Quote(resolved) + ": " + problem);
        if (width) *width = w;
        if (height) *height = h;
        return resolved;
    }

    void ReadFrame(const json& root) {
        auto it = root.find("frame");
        // Without a "frame" the application keeps the size and background it was constructed with.
        // The 640 and 480 below serve only a frame that leaves out one of its sides.
        if (it == root.end()) return;
        const std::string path = "/frame";
        RequireObject(*it, path);
        AllowKeys(*it, path, {"width", "height", "background"});
        app_.frameWidth = static_cast<int>(GetInteger(*it, path, "width", 640, 16, 4096));
        app_.frameHeight = static_cast<int>(GetInteger(*it, path, "height", 480, 16, 4096));
        auto bg = it->find("background");
        if (bg == it->end()) return;
        std::string bgPath = Key(path, "background");
        // The background has a short form, just a colour as text or as a list, and a long form, an
        // object with colour, picture and scroll. Anything but an object is therefore read as a
        // colour, and ToColour reports it if it is none.
        if (!bg->is_object()) {
            app_.background.colour = ToColour(*bg, bgPath);
            return;
        }
        AllowKeys(*bg, bgPath, {"colour", "picture", "scroll"});
        if (auto c = bg->find("colour"); c != bg->end()) app_.background.colour = ToColour(*c, Key(bgPath, "colour"));
        if (bg->contains("picture")) app_.background.picture = RequirePicture(*bg, bgPath, "picture");
        if (auto s = bg->find("scroll"); s != bg->end()) {
            std::string sp = Key(bgPath, "scroll");
            // The size is checked before the two elements are taken by index, since the library
            // does not check the bounds of a constant list.
            if (!s->is_array() || s->size() != 2) Fail(sp, "expected [dx, dy]: pixels per turn");
            app_.background.scrollX = static_cast<int>(ToInteger((*s)[0], Index(sp, 0), -256, 256));
            app_.background.scrollY = static_cast<int>(ToInteger((*s)[1], Index(sp, 1), -256, 256));
        }
    }

    void ReadRun(const json& root) {
        auto it = root.find("run");
        if (it == root.end()) return;
        const std::string path = "/run";
        RequireObject(*it, path);
        AllowKeys(*it, path, {"rate", "turns", "seconds", "snapshotEvery"});
        app_.rate = static_cast<int>(GetInteger(*it, path, "rate", 50, 1, 1000));
        // Read only when present, so an absent "turns" keeps the value the application started
        // with. The fallback of 0 is never used here, and a written 0 fails because the range
        // starts at 1.
        if (it->contains("turns")) app_.turns = GetInteger(*it, path, "turns", 0, 1, 100000000);
        if (auto s = it->find("seconds"); s != it->end()) {
            // Unlike the other run settings, seconds may have a fraction, such as 2.5, so it does
            // not go through GetInteger. The accepted range is above 0 and up to a million.
            if (!s->is_number() || !(s->get<double>() > 0) || s->get<double>() > 1e6) {
                Fail(Key(path, "seconds"), "expected a number of seconds above 0");
            }
            app_.seconds = s->get<double>();
        }
        app_.snapshotEvery = static_cast<int>(GetInteger(*it, path, "snapshotEvery", 0, 0, 100000000));
    }

    void ReadObjects(const json& root) {
        auto it = root.find("objects");
        if (it == root.end()) return;
        RequireArray(*it, "/objects");
        // A fault stops the whole reading, so no object is ever skipped: the object at /objects/i
        // is also app_.objects[i].
        for (std::size_t i = 0; i < it->size(); ++i) ReadObject((*it)[i], Index("/objects", i));
    }

    void ReadObject(const json& j, const std::string& path) {
        RequireObject(j, path);
        Object o;
        o.path = path;
        o.name = GetString(j, path, "name", "", true);
        if (o.name.empty()) Fail(Key(path, "name"), "an object needs a name");
        // Looked up before this object is added, so it cannot find itself. Names must be unique
        // because events and watches refer to objects by name, and a second one could never be
        // reached.
        if (app_.FindObject(o.name) >= 0) Fail(Key(path, "name"), "a second object named " + Quote(o.name));
        std::string type = GetString(j, path, "type", "", true);
        const ObjectKindInfo* kind = FindKind(type);
        // The type decides which keys are allowed, so the unknown keys are checked in the reader
        // for that type. Each of those lists has to repeat the shared keys name, type, x and y.
        if (!kind) Fail(Key(path, "type"), "unknown object type " + Quote(type) + " (video, blur or overlay)");
        o.type = kind->type;
        o.x = static_cast<int>(GetInteger(j, path, "x", 0, -32768, 32767));
        o.y = static_cast<int>(GetInteger(j, path, "y", 0, -32768, 32767));
        switch (o.type) {
            case ObjectType::Video: ReadVideo(j, path, o); break;
            case ObjectType::Blur: ReadBlur(j, path, o); break;
            case ObjectType::Overlay: ReadOverlay(j, path, o); break;
        }
        app_.objects.push_back(std::move(o));
    }

    // The last two arguments are the size used when the file gives none. A written size is at
    // least 1.
    void ReadSize(const json& j, const std::string& path, Object& o, int width, int height) {
        o.width = static_cast<int>(GetInteger(j, path, "width", width, 1, 32767));
        o.height = static_cast<int>(GetInteger(j, path, "height", height, 1, 32767));
    }

    void ReadVideo(const json& j, const std::string& path, Object& o) {
        AllowKeys(j, path, {"name", "type", "x", "y", "width", "height", "file", "options", "border"});
        ReadSize(j, path, o, 320, 240);
        // Makes ReadLibraries look for the video library; without it the object would be accepted
        // and its library never resolved.
        app_.usesVideo = true;
        if (j.contains("file")) {
            o.file = RequireMedia(j, path, "file");
            // The setup record keeps 133 characters and the terminator.
            if (o.file.size() > 133) {
                Fail(Key(path, "file"), "the media file's name " + Quote(o.file) +
                                            " is longer than the 133 characters the video object keeps");
            }
        }
        // Names and bits of the options; adding one also means adding it to the message below.
        // Listing "X2" and "Hide at start" adds 0x0008 | 0x0040 = 0x0048. Naming an option twice
        // changes nothing, as the bits are combined with OR.
        static const struct { const char* name; uint16_t bit; } options[] = {
            {"Play video at start", 0x0002}, {"Default size", 0x0004}, {"X2", 0x0008},
            {"Frame mode", 0x0010},          {"Hide at start", 0x0040}, {"Keep Aspect ratio", 0x0080},
        };
        if (auto it = j.find("options"); it != j.end()) {
            std::string op = Key(path, "options");
            RequireArray(*it, op);
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& name = (*it)[i];
                if (!name.is_string()) Fail(Index(op, i), "expected an option name");
                bool found = false;
                for (const auto& option : options) {
                    // Both sides are lowered, so the file may write "default size" for "Default
                    // size".
                    if (Lower(name.get<std::string>()) == Lower(option.name)) {
                        o.options |= option.bit;
                        found = true;
                    }
                }
                if (!found) {
                    Fail(Index(op, i), "unknown video option " + Quote(name.get<std::string>()) +
                                           " (\"Play video at start\", \"Default size\", \"X2\", \"Frame mode\", "
                                           "\"Hide at start\", \"Keep Aspect ratio\")");
                }
            }
        }
        if (auto it = j.find("border"); it != j.end()) {
            std::string bp = Key(path, "border");
            // A border may be one text or a list of them; a single value becomes a list of one, so
            // both forms share the loop.
            std::vector<json> names;
            if (it->is_array()) names.assign(it->begin(), it->end());
            else names.push_back(*it);
            for (const json& name : names) {
                // An entry that is not a text becomes empty, which matches no name and ends in the
                // message about unknown borders.
                std::string b = name.is_string() ? Lower(name.get<std::string>()) : "";
                // Borders share o.options with the options above, in bits those do not use. They
                // add up: "Static" with "Dialog" sets 0x0100 | 0x0400 = 0x0500, and "none" adds
                // nothing without clearing the others.
                if (b == "static") o.options |= 0x0100;
                else if (b == "client") o.options |= 0x0200;
                else if (b == "dialog") o.options |= 0x0400;
                else if (b != "none") Fail(bp, "unknown border (\"Static\", \"Client\", \"Dialog\" or \"none\")");
            }
        }
    }

    void ReadBlur(const json& j, const std::string& path, Object& o) {
        AllowKeys(j, path, {"name", "type", "x", "y", "width", "height", "blurX", "blurY", "mask", "maskPicture"});
        ReadSize(j, path, o, 128, 128);
        // Makes ReadLibraries look for the blur library, as usesVideo does for the video one.
        app_.usesBlur = true;
        o.blurX = static_cast<int>(GetInteger(j, path, "blurX", 4, 0, 1000));
        o.blurY = static_cast<int>(GetInteger(j, path, "blurY", 4, 0, 1000));
        // Switching the mask on without a picture is accepted, because an event may load one
        // later; WarnOfMasksNeverLoaded checks that.
        o.maskEnabled = GetBool(j, path, "mask", false);
        if (j.contains("maskPicture")) o.maskPicture = RequirePicture(j, path, "maskPicture");
    }

    // An overlay takes one of two forms. With a picture, its size comes from the picture and
    // neither a size nor a drawing may be given; without one, both width and height are required,
    // and fill and shapes are optional.
    void ReadOverlay(const json& j, const std::string& path, Object& o) {
        AllowKeys(j, path, {"name", "type", "x", "y", "width", "height", "picture", "fill", "draw", "visible"});
        o.visible = GetBool(j, path, "visible", true);
        if (j.contains("picture")) {
            if (j.contains("draw") || j.contains("fill")) Fail(path, "an overlay shows a picture or a drawing, not both");
            int w = 0, h = 0;
            o.picture = RequirePicture(j, path, "picture", &w, &h);
            if (j.contains("width") || j.contains("height")) Fail(path, "an overlay with a picture takes the picture's size");
            o.width = w;
            o.height = h;
            return;
        }
        if (!j.contains("width") || !j.contains("height")) Fail(path, "an overlay without a picture needs a width and a height");
        // Both keys are present by now, so the fallback sizes of 0 are never used.
        ReadSize(j, path, o, 0, 0);
        if (auto it = j.find("fill"); it != j.end()) o.fill = ToColour(*it, Key(path, "fill"));
        auto draw = j.find("draw");
        if (draw == j.end()) return;
        std::string dp = Key(path, "draw");
        RequireArray(*draw, dp);
        // Shapes are stored in the order of the list.
        for (std::size_t i = 0; i < draw->size(); ++i) {
            const json& s = (*draw)[i];
            std::string sp = Index(dp, i);
            RequireObject(s, sp);
            AllowKeys(s, sp, {"rectangle", "ellipse", "colour"});
            Shape shape;
            const json* box = nullptr;
            // The two tests are equal when the shape has both keys or neither, so this one line
            // refuses both cases.
            if (s.contains("rectangle") == s.contains("ellipse")) Fail(sp, "a shape is a \"rectangle\" or an \"ellipse\": [x, y, width, height]");
            if (s.contains("rectangle")) box = &s["rectangle"];
            else {
                // Only the ellipse sets the kind; a rectangle relies on the kind a new Shape
                // starts with, and the key for the messages is chosen from it just below.
                shape.kind = Shape::Kind::Ellipse;
                box = &s["ellipse"];
            }
            std::string key = Key(sp, shape.kind == Shape::Kind::Rectangle ? "rectangle" : "ellipse");
            if (!box->is_array() || box->size() != 4) Fail(key, "expected [x, y, width, height]");
            // A shape may start left of or above the overlay, since x and y can be negative. Its
            // width and height may be 0 but not negative.
            shape.x = static_cast<int>(ToInteger((*box)[0], Index(key, 0), -32768, 32767));
            shape.y = static_cast<int>(ToInteger((*box)[1], Index(key, 1), -32768, 32767));
            shape.width = static_cast<int>(ToInteger((*box)[2], Index(key, 2), 0, 32767));
            shape.height = static_cast<int>(ToInteger((*box)[3], Index(key, 3), 0, 32767));
            if (!s.contains("colour")) Fail(sp, "a shape needs a \"colour\"");
            shape.colour = ToColour(s["colour"], Key(sp, "colour"));
            o.shapes.push_back(shape);
        }
    }

    // Returns the first match, or an empty text. A relative name is tried in the application's
    // folder first and then in the library folders in their given order, so a library beside the
    // application wins. An absolute name is tried only as it stands.
    std::string FindLibrary(const std::string& name) const {
        if (IsAbsolutePath(name)) return probe_.IsFile(name) ? name : std::string();
        std::string local = JoinPath(app_.baseDir, name);
        if (probe_.IsFile(local)) return local;
        for (const std::string& dir : options_.libraryDirs) {
            std::string candidate = JoinPath(dir, name);
            if (probe_.IsFile(candidate)) return candidate;
        }
        return std::string();
    }

    void ReadLibraries(const json& root) {
        const std::string path = "/libraries";
        auto it = root.find("libraries");
        if (it != root.end()) {
            RequireObject(*it, path);
            AllowKeys(*it, path, {"video", "blur"});
            // The current value is the fallback, so a library that is not named keeps the default
            // name the application started with.
            app_.videoLibrary = GetString(*it, path, "video", app_.videoLibrary);
            app_.blurLibrary = GetString(*it, path, "blur", app_.blurLibrary);
        }
        auto resolve = [&](bool used, std::string& library, const char* key) {
            // A library no object needs is not searched for, so an application without blurs loads
            // even where the blur library is missing.
            if (!used) return;
            std::string found = FindLibrary(library);
            if (found.empty()) {
                // Blames the "libraries" entry only if the file names this library there.
                // Otherwise the default name was used, and what asks for it is the objects.
                std::string where = it != root.end() && it->contains(key) ? Key(path, key) : "/objects";
                std::string dirs = Quote(app_.baseDir.empty() ? "." : app_.baseDir);
                for (const std::string& d : options_.libraryDirs) dirs += ", " + Quote(d);
                Fail(where, std::string("unknown library ") + Quote(library) + " for the " + key +
                                " objects: not found in " + dirs);
            }
            // The parameter is a reference into app_, so this replaces the bare name with the path
            // that was found.
            library = found;
        };
        resolve(app_.usesVideo, app_.videoLibrary, "video");
        resolve(app_.usesBlur, app_.blurLibrary, "blur");
    }

    // Returns an index into app_.objects, which is what conditions, actions and expressions store.
    // The index stays right because no object is added or removed once events are being read.
    int RequireObjectName(const json& j, const std::string& path) {
        if (!j.is_string()) Fail(path, std::string("expected an object's name, found ") + TypeOf(j));
        int index = app_.FindObject(j.get<std::string>());
        if (index < 0) Fail(path, "unknown object " + Quote(j.get<std::string>()));
        return index;
    }

    // Finds a condition, action or expression of an object's type, by display text or by number.
    // Callers copy the code and text from the returned entry, so both spellings in the file lead
    // to the same result.
    const RoutineInfo& RequireRoutine(const json& j, const std::string& path,
                                      const std::vector<RoutineInfo>& routines, const char* what,
                                      const Object& object) {
        const RoutineInfo* info = nullptr;
        std::string asked;
        // True for whole numbers only as JSON writes them: 3 is looked up as a code, while 3.0 is
        // a floating number to the library and is refused below.
        if (j.is_number_integer()) {
            info = FindRoutine(routines, j.get<int>());
            asked = std::to_string(j.get<int>());
        } else if (j.is_string()) {
            info = FindRoutine(routines, j.get<std::string>());
            asked = Quote(j.get<std::string>());
        } else {
            Fail(path, std::string("expected the ") + what + "'s display text or code, found " + TypeOf(j));
        }
        if (!info) {
            Fail(path, std::string("unknown ") + what + " " + asked + " of " + ObjectTypeName(object.type) +
                           " object " + Quote(object.name) + "; its " + what + "s: " + ListTexts(routines));
        }
        return *info;
    }

    // Used for expression parameters, for the left side of "compare", and for watches and "show".
    // The type noted here is what later checks rely on to refuse, say, a text where a number is
    // needed.
    ExpressionRef ReadExpression(const json& j, const std::string& path) {
        RequireObject(j, path);
        AllowKeys(j, path, {"object", "expression"});
        if (!j.contains("object") || !j.contains("expression")) Fail(path, "an expression needs an \"object\" and an \"expression\"");
        ExpressionRef e;
        e.object = RequireObjectName(j["object"], Key(path, "object"));
        const Object& o = app_.objects[e.object];
        const RoutineInfo& info =
            RequireRoutine(j["expression"], Key(path, "expression"), KindInfo(o.type).expressions, "expression", o);
        e.code = info.code;
        e.type = info.type;
        e.text = info.text;
        return e;
    }

    // Tells whether an expression that answers this type may stand in for a parameter of this
    // kind. A number accepts all types but text, while a colour or click type needs an integer. An
    // object parameter must be named outright, so no expression will do.
    static bool Accepts(ParamKind kind, ValueType type) {
        switch (kind) {
            case ParamKind::Number: return type != ValueType::Text;
            case ParamKind::Text: return type == ValueType::Text;
            case ParamKind::Colour:
            case ParamKind::ClickType: return type == ValueType::Integer;
            case ParamKind::Object: return false;
        }
        return false;
    }

    // A parameter is either an expression evaluated later, a reference to an object, or a literal
    // value. Which field of p is filled depends on the source and the kind: number, text, colour,
    // object or expression. objectType matters only for object parameters.
    Parameter ReadParameter(const json& j, const std::string& path, ParamKind kind,
                            ObjectType objectType = ObjectType::Overlay) {
        Parameter p;
        p.kind = kind;
        // Tested before the kind, since an expression may stand for several kinds. An object
        // parameter also has an "object" key, but the "expression" key tells the two apart.
        if (j.is_object() && j.contains("expression")) {
            p.source = Parameter::Source::Expression;
            p.expression = ReadExpression(j, path);
            if (!Accepts(kind, p.expression.type)) {
                Fail(path, std::string("wrong parameter kind: expected ") + ParamKindName(kind) + ", but " +
                               Quote(p.expression.text) + " answers " + ValueTypeName(p.expression.type));
            }
            return p;
        }
        // Fail throws, so nothing after a call to wrong() runs, and the conversions below only see
        // a value of the right type.
        auto wrong = [&]() {
            Fail(path, std::string("wrong parameter kind: expected ") + ParamKindName(kind) + ", found " + TypeOf(j));
        };
        switch (kind) {
            case ParamKind::Number:
                if (!j.is_number()) wrong();
                p.number = j.get<double>();
                // Fractions are allowed, but the size is held to what a signed 32-bit integer can
                // hold.
                if (!std::isfinite(p.number) || std::fabs(p.number) > 2147483647.0) Fail(path, "number out of range");
                break;
            case ParamKind::Text:
                if (!j.is_string()) wrong();
                p.text = j.get<std::string>();
                break;
            case ParamKind::Colour:
                if (!j.is_string() && !j.is_array()) wrong();
                p.colour = ToColour(j, path);
                break;
            case ParamKind::ClickType: {
                // The double clicks are the single ones plus 256, so "right double" is 2 + 256 =
                // 258. The file may give the name or the number; either way the number is kept in
                // p.number.
                static const struct { const char* name; int type; } clicks[] = {
                    {"left", 0},          {"middle", 1},          {"right", 2},
                    {"left double", 256}, {"middle double", 257}, {"right double", 258},
                };
                bool found = false;
                for (const auto& c : clicks) {
                    if ((j.is_string() && Lower(j.get<std::string>()) == c.name) ||
                        (j.is_number_integer() && j.get<int>() == c.type)) {
                        p.number = c.type;
                        found = true;
                    }
                }
                if (!found) {
                    Fail(path, "wrong parameter kind: expected a click type (\"left\", \"middle\", \"right\", "
                               "\"left double\", \"middle double\", \"right double\" or 0, 1, 2, 256, 257, 258)");
                }
                break;
            }
            case ParamKind::Object: {
                // Exactly one key: an extra one would otherwise be dropped unnoticed, since
                // AllowKeys is not called here.
                if (!j.is_object() || !j.contains("object") || j.size() != 1) {
                    Fail(path, std::string("wrong parameter kind: expected an object, {\"object\": NAME}, found ") + TypeOf(j));
                }
                p.source = Parameter::Source::ObjectRef;
                p.object = RequireObjectName(j["object"], Key(path, "object"));
                // An object of the wrong type is refused while reading, so whoever uses p.object
                // gets the type the routine asked for.
                if (app_.objects[p.object].type != objectType) {
                    Fail(Key(path, "object"), "wrong parameter kind: " + Quote(app_.objects[p.object].name) +
                                                  " is " + WithArticle(ObjectTypeName(app_.objects[p.object].type)) +
                                                  " object, expected " + WithArticle(ObjectTypeName(objectType)) +
                                                  " object");
                }
                break;
            }
        }
        return p;
    }

    // Reads the list against the routine's own parameters: entry i is checked as kind
    // info.parameters[i]. An absent list counts as zero given, which is right for a routine that
    // takes none.
    std::vector<Parameter> ReadParameters(const json& parent, const std::string& path, const RoutineInfo& info) {
        std::vector<Parameter> out;
        auto it = parent.find("parameters");
        std::size_t given = 0;
        std::string pp = Key(path, "parameters");
        if (it != parent.end()) {
            RequireArray(*it, pp);
            given = it->size();
        }
        // The counts must match exactly, which keeps info.parameters[i] in range in the loop. The
        // fault is placed at the list if there is one, otherwise at the condition or action that
        // lacks it.
        if (given != info.parameters.size()) {
            Fail(it != parent.end() ? pp : path, Quote(info.text) + " takes " + std::to_string(info.parameters.size()) +
                                                   " parameter(s), " + std::to_string(given) + " given");
        }
        // With no list, given is 0, so the end iterator is never dereferenced.
        for (std::size_t i = 0; i < given; ++i) {
            Parameter p = ReadParameter((*it)[i], Index(pp, i), info.parameters[i], info.objectParameterType);
            // A file the object opens is named as the application's own files are, so the application
            // runs the same from any current folder. Whether it exists is the object's to answer.
            bool fileName = i < info.fileNames.size() && info.fileNames[i];
            // Only a literal can be resolved now: the text an expression answers is not known
            // until the application runs. An empty name is left empty, as resolving it would turn
            // it into the folder.
            if (fileName && p.source == Parameter::Source::Literal && !p.text.empty()) {
                p.text = Resolve(p.text);
                if (!probe_.IsFile(p.text)) {
                    app_.warnings.push_back(Index(pp, i) + ": " + Quote(info.text) + " names a file that is not there, " +
                                            Quote(p.text) + ": the object will answer last error 1");
                }
            }
            out.push_back(std::move(p));
        }
        return out;
    }

    // Fills op and value of a condition. The type is that of the left side and decides how the
    // value is read: "5" in quotes is refused beside a number, and 5 without them beside a text.
    void ReadComparison(const json& j, const std::string& path, Condition& c, ValueType type) {
        if (!j.contains("op") || !j.contains("value")) Fail(path, "a comparison needs an \"op\" and a \"value\"");
        c.isComparison = true;
        c.op = ToCompareOp(j["op"], Key(path, "op"));
        if (type == ValueType::Text) {
            c.value = ReadParameter(j["value"], Key(path, "value"), ParamKind::Text);
            // Texts have no order here, so <, <=, > and >= are faults rather than a comparison
            // with a surprising result.
            if (c.op != CompareOp::Equal && c.op != CompareOp::NotEqual) Fail(Key(path, "op"), "texts compare with = or <> only");
        } else {
            c.value = ReadParameter(j["value"], Key(path, "value"), ParamKind::Number);
        }
    }

    // The first key recognised in this chain decides the form, and AllowKeys then refuses the keys
    // of other forms. With both "everyMs" and "onTurn", the condition is read as everyMs and
    // "onTurn" is reported as unknown.
    Condition ReadCondition(const json& j, const std::string& path) {
        RequireObject(j, path);
        Condition c;
        c.path = path;
        // "not" may go with each form, so it is read once here, and each AllowKeys below has to
        // list it.
        c.negate = GetBool(j, path, "not", false);
        if (j.contains("condition")) {
            AllowKeys(j, path, {"object", "condition", "parameters", "op", "value", "not"});
            if (!j.contains("object")) Fail(path, "an object's condition needs an \"object\"");
            c.kind = Condition::Kind::Object;
            c.object = RequireObjectName(j["object"], Key(path, "object"));
            const Object& o = app_.objects[c.object];
            const RoutineInfo& info =
                RequireRoutine(j["condition"], Key(path, "condition"), KindInfo(o.type).conditions, "condition", o);
            c.code = info.code;
            c.text = info.text;
            // Kept for ReadEvents, which uses it to decide whether the event is triggered by the
            // object.
            c.raisedByObject = info.raisedByObject;
            c.parameters = ReadParameters(j, path, info);
            // An object's comparison condition is compared as an integer. For the other conditions
            // a stray op or value is a fault, because AllowKeys had to let the two keys through.
            if (info.comparison) ReadComparison(j, path, c, ValueType::Integer);
            else if (j.contains("op") || j.contains("value")) Fail(path, Quote(info.text) + " is not a comparison");
        } else if (j.contains("compare")) {
            AllowKeys(j, path, {"compare", "op", "value", "not"});
            c.kind = Condition::Kind::Compare;
            c.compared = ReadExpression(j["compare"], Key(path, "compare"));
            ReadComparison(j, path, c, c.compared.type);
        } else if (j.contains("startOfFrame")) {
            AllowKeys(j, path, {"startOfFrame", "not"});
            // The key only marks the form, so false is refused rather than guessed at; the
            // opposite is written with "not".
            if (!j["startOfFrame"].is_boolean() || !j["startOfFrame"].get<bool>()) Fail(Key(path, "startOfFrame"), "expected true");
            c.kind = Condition::Kind::StartOfFrame;
        } else if (j.contains("everyTurns")) {
            AllowKeys(j, path, {"everyTurns", "offset", "not"});
            c.kind = Condition::Kind::EveryTurns;
            // interval is shared by several kinds: a number of turns here, milliseconds for
            // everyMs and the turn itself for onTurn.
            c.interval = ToInteger(j["everyTurns"], Key(path, "everyTurns"), 1, 100000000);
            // The interval must be read first, as it limits the offset: with everyTurns 50 the
            // offset runs from 0 to 49, and with 1 only 0 is left.
            if (j.contains("offset")) c.offset = ToInteger(j["offset"], Key(path, "offset"), 0, c.interval - 1);
        } else if (j.contains("everyMs")) {
            AllowKeys(j, path, {"everyMs", "not"});
            c.kind = Condition::Kind::EveryMs;
            c.interval = ToInteger(j["everyMs"], Key(path, "everyMs"), 1, 100000000);
        } else if (j.contains("onTurn")) {
            AllowKeys(j, path, {"onTurn", "not"});
            c.kind = Condition::Kind::OnTurn;
            c.interval = ToInteger(j["onTurn"], Key(path, "onTurn"), 1, 100000000);
        } else if (j.contains("onlyOnce")) {
            AllowKeys(j, path, {"onlyOnce", "not"});
            if (!j["onlyOnce"].is_boolean() || !j["onlyOnce"].get<bool>()) Fail(Key(path, "onlyOnce"), "expected true");
            c.kind = Condition::Kind::OnlyOnce;
        } else if (j.contains("flag")) {
            AllowKeys(j, path, {"flag", "is", "not"});
            c.kind = Condition::Kind::Flag;
            c.flag = FlagName(j["flag"], Key(path, "flag"));
            // An absent "is" asks for the flag to be on.
            c.flagOn = GetBool(j, path, "is", true);
        } else if (j.contains("clickOn")) {
            AllowKeys(j, path, {"clickOn", "button", "not"});
            c.kind = Condition::Kind::ClickOn;
            c.object = RequireObjectName(j["clickOn"], Key(path, "clickOn"));
            c.button = ToButton(j, path);
        } else {
            Fail(path, "unknown condition: expected one of \"condition\" (with \"object\"), \"compare\", "
                       "\"startOfFrame\", \"everyTurns\", \"everyMs\", \"onTurn\", \"onlyOnce\", \"clickOn\", \"flag\"");
        }
        return c;
    }

    // Works like ReadCondition: the first key recognised picks the form, and AllowKeys refuses the
    // rest.
    Action ReadAction(const json& j, const std::string& path) {
        RequireObject(j, path);
        Action a;
        a.path = path;
        if (j.contains("action")) {
            AllowKeys(j, path, {"object", "action", "parameters"});
            if (!j.contains("object")) Fail(path, "an object's action needs an \"object\"");
            a.kind = Action::Kind::Object;
            a.object = RequireObjectName(j["object"], Key(path, "object"));
            const Object& o = app_.objects[a.object];
            const RoutineInfo& info =
                RequireRoutine(j["action"], Key(path, "action"), KindInfo(o.type).actions, "action", o);
            a.code = info.code;
            a.text = info.text;
            a.parameters = ReadParameters(j, path, info);
        } else if (j.contains("end")) {
            AllowKeys(j, path, {"end"});
            if (!j["end"].is_boolean() || !j["end"].get<bool>()) Fail(Key(path, "end"), "expected true");
            a.kind = Action::Kind::End;
        } else if (j.contains("snapshot")) {
            AllowKeys(j, path, {"snapshot"});
            a.kind = Action::Kind::Snapshot;
            const json& s = j["snapshot"];
            if (s.is_string()) {
                a.snapshotName = s.get<std::string>();
                // Letters, digits, - and _ leave out dots, slashes and spaces, so a name cannot
                // carry a folder or an extension.
                for (char ch : a.snapshotName) {
                    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_')) {
                        Fail(Key(path, "snapshot"), "a snapshot name uses letters, digits, - and _ only");
                    }
                }
                if (a.snapshotName.empty()) Fail(Key(path, "snapshot"), "empty snapshot name");
            } else if (!s.is_boolean() || !s.get<bool>()) {
                Fail(Key(path, "snapshot"), "expected true or a name");
            }
        } else if (j.contains("click")) {
            AllowKeys(j, path, {"click", "button", "double"});
            a.kind = Action::Kind::Click;
            const json& at = j["click"];
            std::string cp = Key(path, "click");
            if (at.is_string()) {
                // A click aims either at an object, kept as its index, or at a point in the frame.
                a.clickObject = RequireObjectName(at, cp);
            } else if (at.is_array() && at.size() == 2) {
                // The limits are the last column and row: in a frame 640 wide, x runs from 0 to
                // 639.
                a.clickX = static_cast<int>(ToInteger(at[0], Index(cp, 0), 0, app_.frameWidth - 1));
                a.clickY = static_cast<int>(ToInteger(at[1], Index(cp, 1), 0, app_.frameHeight - 1));
            } else {
                Fail(cp, "expected [x, y] in the frame or an object's name");
            }
            a.button = ToButton(j, path);
            a.doubleClick = GetBool(j, path, "double", false);
        } else if (j.contains("setFlag")) {
            AllowKeys(j, path, {"setFlag", "to"});
            a.kind = Action::Kind::SetFlag;
            a.flag = FlagName(j["setFlag"], Key(path, "setFlag"));
            const std::string tp = Key(path, "to");
            const auto to = j.find("to");
            // A missing "to" switches the flag on, the same as true. This must be tested first,
            // since the branches after it dereference the iterator.
            if (to == j.end() || (to->is_boolean() && to->get<bool>())) {
                a.flagChange = Action::FlagChange::On;
            } else if (to->is_boolean()) {
                a.flagChange = Action::FlagChange::Off;
            } else if (to->is_string() && to->get<std::string>() == "toggle") {
                a.flagChange = Action::FlagChange::Toggle;
            } else {
                Fail(tp, "expected true, false or \"toggle\"");
            }
        } else if (j.contains("show")) {
            AllowKeys(j, path, {"show"});
            a.kind = Action::Kind::Show;
            const std::string sp = Key(path, "show");
            const json& list = j["show"];
            RequireArray(list, sp);
            if (list.empty()) Fail(sp, "nothing to show: give one expression or more");
            // The entries have the form of watches, so ReadWatch gives them the same labels.
            for (std::size_t i = 0; i < list.size(); ++i) a.shows.push_back(ReadWatch(list[i], Index(sp, i)));
        } else {
            Fail(path, "unknown action: expected one of \"action\" (with \"object\"), \"end\", \"snapshot\", \"click\", "
                       "\"show\", \"setFlag\"");
        }
        return a;
    }

    void ReadEvents(const json& events, const std::string& path) {
        RequireArray(events, path);
        for (std::size_t i = 0; i < events.size(); ++i) {
            const json& j = events[i];
            std::string ep = Index(path, i);
            RequireObject(j, ep);
            AllowKeys(j, ep, {"name", "conditions", "actions"});
            Event e;
            e.path = ep;
            e.name = GetString(j, ep, "name", "");
            if (auto c = j.find("conditions"); c != j.end()) {
                std::string cp = Key(ep, "conditions");
                RequireArray(*c, cp);
                // Conditions keep the order of the file, and the first place has a meaning of its
                // own for e.triggered below.
                for (std::size_t k = 0; k < c->size(); ++k) e.conditions.push_back(ReadCondition((*c)[k], Index(cp, k)));
            }
            auto a = j.find("actions");
            // "conditions" may be left out, but "actions" may not, though an empty list passes.
            if (a == j.end()) Fail(ep, "an event needs \"actions\"");
            std::string ap = Key(ep, "actions");
            RequireArray(*a, ap);
            for (std::size_t k = 0; k < a->size(); ++k) e.actions.push_back(ReadAction((*a)[k], Index(ap, k)));
            // An event is triggered when its first condition is one the object itself raises and
            // is not negated. Such a condition in second place does not count. The test for an
            // empty list must come first, as it guards conditions[0].
            e.triggered = !e.conditions.empty() && e.conditions[0].kind == Condition::Kind::Object &&
                          e.conditions[0].raisedByObject && !e.conditions[0].negate;
            app_.events.push_back(std::move(e));
        }
    }

    // Flags are not declared anywhere, so any text that is not empty is accepted. A misspelt name
    // is not noticed here: it is simply another flag.
    std::string FlagName(const json& j, const std::string& path) {
        if (!j.is_string() || j.get<std::string>().empty()) Fail(path, "expected a flag's name");
        return j.get<std::string>();
    }

    Watch ReadWatch(const json& j, const std::string& path) {
        Watch w;
        w.expression = ReadExpression(j, path);
        // The label joins the object's name and the expression's display text with a dot. The text
        // comes from the table, so an expression given by its code is labelled in words as well.
        w.label = app_.objects[w.expression.object].name + "." + w.expression.text;
        return w;
    }

    void ReadWatches(const json& watches, const std::string& path) {
        RequireArray(watches, path);
        for (std::size_t i = 0; i < watches.size(); ++i) app_.watches.push_back(ReadWatch(watches[i], Index(path, i)));
    }

    const FileProbe& probe_;
    const ReadOptions& options_;
    // Built up by the Read methods and searched by them while it grows; Read moves it out at the
    // end.
    Application app_;
};

void LineColumn(const std::string& text, std::size_t byte, int* line, int* column) {
    *line = 1;
    *column = 1;
    // Stops before the byte at fault, so that byte's own place is reported. The test against the
    // size covers a position past the end, as when the text breaks off.
    for (std::size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++*line;
            *column = 1;
        } else {
            ++*column;
        }
    }
}

}  // namespace

// Gives one line such as "app.json: /objects/0/x: expected a whole number".
std::string ReadError::Format() const { return file + ": " + where + ": " + message; }

// Only a file on a disk that opens for reading: nothing is read, since a device or a pipe behind
// the name (COM1, NUL, a FIFO) would hold the read, and the whole run, for ever.
bool DiskProbe::IsFile(const std::string& path) const {
#ifdef _WIN32
    // Sharing for reading and writing lets the check succeed while another program has the file
    // open in those ways. The security flags matter if the name is a pipe: its server then cannot
    // learn who the caller is.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;  // a folder does not open this way either
    // Must be asked before the handle is closed. Devices and pipes can open like files, and this
    // is what tells them apart.
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return disk;
#else
    struct stat status {};
    // The kind is tested before the file is opened, because opening a FIFO for reading waits until
    // someone opens it for writing.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    // stat succeeds on a file the user may not read, so only opening it shows that it can be read.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
#endif
}

// Returns an empty text when the picture is usable, otherwise what is wrong with it. A usable
// picture has both sides from 1 to 8192.
std::string DiskProbe::PictureProblem(const std::string& path, int* width, int* height) const {
    std::string problem;
    if (!PictureSize(path, width, height, &problem)) return problem;
    if (*width <= 0 || *height <= 0 || *width > 8192 || *height > 8192) return "the picture is larger than 8192 x 8192";
    return std::string();
}

// Returns no value on failure. error may be null, in which case only the missing value tells.
// Warnings do not count as failure and travel inside the Application.
std::optional<Application> ParseApplication(const std::string& fileName, const std::string& text,
                                            const FileProbe& probe, const ReadOptions& options,
                                            ReadError* error) {
    json root;
    try {
        // The arguments after the text mean no callback, exceptions on error, and comments allowed
        // in the JSON.
        root = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        int line = 0, column = 0;
        // The position is worked out again from the byte offset, because the library's own
        // position is cut from the message below.
        LineColumn(text, e.byte, &line, &column);
        std::string what = e.what();
        // The library's text starts with its own tag and position; keep the description.
        auto colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        if (error) *error = ReadError{fileName, "line " + std::to_string(line) + ", column " + std::to_string(column),
                                      "syntax error: " + what};
        return std::nullopt;
    } catch (const json::exception& e) {
        // A number beyond every type (1e400) stops the parser with an error that has no position.
        std::string what = e.what();
        // This message has only the tag in brackets to remove: "[json.exception.out_of_range.406]
        // number overflow" becomes "number overflow".
        auto colon = what.find("] ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        if (error) *error = ReadError{fileName, "file", "syntax error: " + what};
        return std::nullopt;
    }
    try {
        // Two kinds of exception can leave the Reader. Fault carries a path and is not a
        // std::exception, so it needs its own handler; an error of the JSON library itself has no
        // path and is reported at the root.
        Reader reader(fileName, probe, options);
        return reader.Read(root);
    } catch (const Fault& f) {
        if (error) *error = ReadError{fileName, f.where, f.message};
    } catch (const json::exception& e) {
        if (error) *error = ReadError{fileName, "/", e.what()};
    }
    return std::nullopt;
}

std::optional<Application> ReadApplicationFile(const std::string& fileName, const FileProbe& probe,
                                               const ReadOptions& options, ReadError* error) {
    // Binary mode keeps the bytes as they are, so that the parser's positions fit the file on
    // Windows too, where text mode would change the line ends.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        if (error) *error = ReadError{fileName, "file", "cannot open the application file"};
        return std::nullopt;
    }
    std::ostringstream buffer;
    // An empty file gives an empty text, which the parser then reports as a syntax error.
    buffer << in.rdbuf();
    return ParseApplication(fileName, buffer.str(), probe, options, error);
}

// Uses the same rule on every platform: a leading slash of either kind, or a letter and a colon.
// "C:clip.avi" therefore counts as absolute, as no slash is required after the colon.
bool IsAbsolutePath(const std::string& path) {
    if (path.empty()) return false;
    if (path[0] == '/' || path[0] == '\\') return true;
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// Cuts at the last slash of either kind, so "apps/demo/app.json" gives "apps/demo". A name without
// a slash gives an empty text, which JoinPath takes as no folder.
std::string DirectoryOf(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return std::string();
    return path.substr(0, slash);
}

// Works on the text alone and never asks the disk. With "/apps/demo" and "../a.png" the parts are
// an empty one, apps, demo, .. and a.png; the .. removes demo, and the result is "/apps/a.png".
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || IsAbsolutePath(name)) return name;
    // One kind of slash in the name shown and opened: the folder's (backslashes in a Windows one).
    const char slash = dir.find('\\') != std::string::npos ? '\\' : '/';
    std::string joined = dir;
    // back() needs a text that is not empty, which the early return for an empty folder ensures.
    if (joined.back() != '/' && joined.back() != '\\') joined += slash;
    joined += name;
    for (char& c : joined) {
        if (c == '/' || c == '\\') c = slash;
    }
    // "a\\b\\..\\c" is "a\\c": the name shown is the one a person would write.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = joined.find(slash, start);
        std::string part = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A ".." is kept where there is no folder name for it to cancel: at the start, after
        // another "..", after the empty part that stands for a leading slash, and after a drive
        // such as "C:". So "../x/../../a" becomes "../../a".
        if (part == ".." && !parts.empty() && parts.back() != ".." && !parts.back().empty() &&
            parts.back().back() != ':') {
            parts.pop_back();
        } else if (part != "." || parts.empty()) {
            parts.push_back(part);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::string clean;
    // A slash goes before each part but the first. A path that began with a slash has an empty
    // first part, so it gets its leading slash back.
    for (std::size_t i = 0; i < parts.size(); ++i) clean += (i ? std::string(1, slash) : std::string()) + parts[i];
    return clean;
}

}  // namespace mfx::app
