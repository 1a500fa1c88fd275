/*
 * Turns the catalog's routine arrays into one table for each object type and looks up types and
 * routines in them. KindInfo builds the tables on its first call and keeps them until the program
 * ends, so pointers that FindKind and FindRoutine return into them stay valid. Routines are found
 * by code or by display text, and the text search forgives differences that Normalise removes.
 */
#include "ObjectCatalog.h"

#include <cctype>

#include "catalog/BlurActions.h"
#include "catalog/VideoRoutines.h"

namespace mfx::app {

namespace {

ParamKind KindOf(catalog::ParamKind kind) {
    switch (kind) {
        case catalog::ParamKind::Number: return ParamKind::Number;
        case catalog::ParamKind::Text: return ParamKind::Text;
        case catalog::ParamKind::Colour: return ParamKind::Colour;
        case catalog::ParamKind::Object: return ParamKind::Object;
        case catalog::ParamKind::ClickType: return ParamKind::ClickType;
    }
    return ParamKind::Number;
}

ValueType TypeOf(catalog::ValueKind kind) {
    switch (kind) {
        case catalog::ValueKind::Integer: return ValueType::Integer;
        case catalog::ValueKind::Float: return ValueType::Float;
        case catalog::ValueKind::Text: return ValueType::Text;
    }
    return ValueType::Integer;
}

// N is deduced from the argument, so this takes a real array and not a pointer, and the loop
// covers exactly its entries.
template <int N>
std::vector<RoutineInfo> Routines(const catalog::Routine (&entries)[N]) {
    std::vector<RoutineInfo> out;
    for (const catalog::Routine& e : entries) {
        RoutineInfo info{e.code, e.text, {}};
        // A comparison's number is the event's "value", compared by the host, not a parameter.
        if (!e.comparison) {
            // Both lists grow together, so the same index in parameters and fileNames means the
            // same parameter.
            for (int i = 0; i < e.parameterCount; ++i) {
                info.parameters.push_back(KindOf(e.parameters[i].kind));
                info.fileNames.push_back(e.parameters[i].fileName);
            }
        }
        info.comparison = e.comparison;
        info.raisedByObject = e.raisedByObject;
        info.type = TypeOf(e.value);
        info.parametersByCallback = e.parametersByCallback;
        // The only object parameter of either library names an overlay.
        info.objectParameterType = ObjectType::Overlay;
        out.push_back(std::move(info));
    }
    return out;
}

ObjectKindInfo MakeVideo() {
    ObjectKindInfo k{ObjectType::Video, "video", 0x56494432u, {}, {}, {}};
    k.conditions = Routines(catalog::video::kConditions);
    k.actions = Routines(catalog::video::kActions);
    k.expressions = Routines(catalog::video::kExpressions);
    return k;
}

// Conditions and expressions stay empty, so looking up either for a blur object finds nothing.
ObjectKindInfo MakeBlur() {
    ObjectKindInfo k{ObjectType::Blur, "blur", 0x426C7552u, {}, {}, {}};
    k.actions = Routines(catalog::blur::kActions);
    return k;
}

ObjectKindInfo MakeOverlay() {
    // The host's own overlay object: no routines, only a surface that other objects read.
    return ObjectKindInfo{ObjectType::Overlay, "overlay", 0, {}, {}, {}};
}

// Lower case, single spaces, no leading "%o: ", no "%0"/"%1" place-holders, no trailing "(".
std::string Normalise(const std::string& text) {
    // As an example, "%o: Set  Size to %0, and %1 (" first becomes "%o: set size to , and (", then
    // loses its start and its end, and leaves as "set size to, and".
    std::string out;
    bool space = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 1 < text.size() && (text[i + 1] == '0' || text[i + 1] == '1')) {
            ++i;
            space = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = true;
            continue;
        }
        // A space is written only when another character follows, so runs shrink to one and none
        // stands at either end.
        if (space && !out.empty()) out += ' ';
        space = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The text is already in lower case, so a capital "%O:" is removed as well.
    if (out.rfind("%o: ", 0) == 0) out.erase(0, 4);
    else if (out.rfind("%o:", 0) == 0) out.erase(0, 3);
    while (!out.empty() && (out.back() == '(' || out.back() == ' ')) out.pop_back();
    // A place-holder just before punctuation leaves a space there ("to , and").
    std::string tidy;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == ' ' && i + 1 < out.size() && (out[i + 1] == ',' || out[i + 1] == ')')) continue;
        tidy += out[i];
    }
    return tidy;
}

}  // namespace

const char* ObjectTypeName(ObjectType type) { return KindInfo(type).name; }

const char* ParamKindName(ParamKind kind) {
    switch (kind) {
        case ParamKind::Number: return "a number";
        case ParamKind::Text: return "a text";
        case ParamKind::Colour: return "a colour";
        case ParamKind::Object: return "an object";
        case ParamKind::ClickType: return "a click type";
    }
    return "?";
}

const char* ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::Integer: return "an integer";
        case ValueType::Float: return "a floating-point number";
        case ValueType::Text: return "a text";
    }
    return "?";
}

// The tables are built once, on the first call, and the references stay good for the life of the
// program. A type other than video or blur gets the overlay table, which has no routines.
const ObjectKindInfo& KindInfo(ObjectType type) {
    static const ObjectKindInfo video = MakeVideo();
    static const ObjectKindInfo blur = MakeBlur();
    static const ObjectKindInfo overlay = MakeOverlay();
    switch (type) {
        case ObjectType::Video: return video;
        case ObjectType::Blur: return blur;
        case ObjectType::Overlay: break;
    }
    return overlay;
}

// The name must match exactly, including case; null when there is no such type.
const ObjectKindInfo* FindKind(const std::string& name) {
    for (ObjectType type : {ObjectType::Video, ObjectType::Blur, ObjectType::Overlay}) {
        if (name == KindInfo(type).name) return &KindInfo(type);
    }
    return nullptr;
}

// The exact text is tried over the whole list first, so a row spelled just as asked wins over an
// earlier one that differs only in case or spacing. Among rows that are the same once normalised,
// the first is taken.
const RoutineInfo* FindRoutine(const std::vector<RoutineInfo>& routines, const std::string& text) {
    for (const RoutineInfo& r : routines) {
        if (text == r.text) return &r;
    }
    std::string wanted = Normalise(text);
    // A text with nothing left, such as "%0" alone, must not match a row that also normalises to
    // nothing.
    if (wanted.empty()) return nullptr;
    for (const RoutineInfo& r : routines) {
        if (Normalise(r.text) == wanted) return &r;
    }
    return nullptr;
}

// The pointer leads into the given list, so it lasts only as long as that list is unchanged.
const RoutineInfo* FindRoutine(const std::vector<RoutineInfo>& routines, int code) {
    for (const RoutineInfo& r : routines) {
        if (r.code == code) return &r;
    }
    return nullptr;
}

}  // namespace mfx::app
