#include "ObjectCatalog.h"

#include <cctype>

namespace mfx::app {

namespace {

using P = ParamKind;

RoutineInfo Plain(int code, const char* text, std::vector<ParamKind> parameters = {}) {
    RoutineInfo info{code, text, std::move(parameters)};
    return info;
}

RoutineInfo Raised(int code, const char* text, std::vector<ParamKind> parameters = {}) {
    RoutineInfo info = Plain(code, text, std::move(parameters));
    info.raisedByObject = true;
    return info;
}

RoutineInfo Comparison(int code, const char* text) {
    RoutineInfo info = Plain(code, text);
    info.comparison = true;
    return info;
}

RoutineInfo Expression(int code, const char* text, ValueType type = ValueType::Integer) {
    RoutineInfo info = Plain(code, text);
    info.type = type;
    return info;
}

RoutineInfo ByCallback(int code, const char* text, ParamKind kind) {
    RoutineInfo info = Plain(code, text, {kind});
    info.parametersByCallback = true;
    return info;
}

ObjectKindInfo MakeVideo() {
    ObjectKindInfo k{ObjectType::Video, "video", 0x56494432u, {}, {}, {}};
    k.conditions = {
        Raised(0, "%o: start of video?"),
        Raised(1, "%o: end of video?"),
        Raised(2, "User %0 within %o", {P::ClickType}),
        Comparison(3, "%o: current frame %0"),
        Comparison(4, "%o: current time %0"),
        Raised(5, "%o: file is opened?"),
        Plain(6, "%o: visible"),
        Plain(7, "%o: is an Indeo Video?"),
        Plain(8, "%o: Is AltLine?"),
        Plain(9, "%o: Is an Indio Video?"),
        Plain(10, "%o: Is an DIVX Video?"),
        Raised(11, "%o: video paused?"),
    };
    k.actions = {
        Plain(0, "Play video"),
        Plain(1, "Stop video"),
        Plain(2, "Pause video"),
        Plain(3, "Resume video"),
        Plain(4, "Play video backward"),
        Plain(5, "Play %0 frames", {P::Number}),
        Plain(6, "New file %0", {P::Text}),
        Plain(7, "New file from selector"),
        Plain(8, "Hide"),
        Plain(9, "Show"),
        Plain(10, "Goto beginning"),
        Plain(11, "Goto end"),
        Plain(12, "Goto frame %0", {P::Number}),
        Plain(13, "Goto time %0", {P::Number}),
        Plain(14, "Set horizontal size to %0, and vertical size to %1", {P::Number, P::Number}),
        Plain(15, "Set horizontal size to %0", {P::Number}),
        Plain(16, "Set vertical size to %0", {P::Number}),
        Plain(17, "Set %o Full Video "),
        Plain(18, "Set %o Normal Video "),
        Plain(19, "Center Video"),
        Plain(20, "Set Indeo TransFill RGB(%0)", {P::Colour}),
        Plain(21, "Toggle Indeo AltLine"),
        Plain(22, "Set Indeo Contrast to %0", {P::Number}),
        Plain(23, "Set Indeo Brightness to %0", {P::Number}),
        Plain(24, "Set Indeo Saturation to %0", {P::Number}),
        Plain(25, "Set Indeo Password to %0", {P::Number}),
        Plain(26, "00Toggle (Keep Aspect Ratio)"),
        Plain(27, "Set Background color to %0", {P::Colour}),
        Plain(28, "Set Indio Password to %0", {P::Text}),
        Plain(29, "Set Postprocessing level to %0", {P::Number}),
        Plain(30, "Set DIVX Contrast to %0", {P::Number}),
        Plain(31, "Set DIVX Brightness to %0", {P::Number}),
        Plain(32, "Set DIVX Saturation to %0", {P::Number}),
        Plain(33, "Set horizontal position to %0", {P::Number}),
        Plain(34, "Set vertical position to %0", {P::Number}),
        Plain(35, "Set Volume to %0", {P::Number}),
    };
    k.expressions = {
        Expression(0, "Video Frame("),
        Expression(1, "Video Total Frames("),
        Expression(2, "Video Time(", ValueType::Float),
        Expression(3, "Video Total Time("),
        Expression(4, "Video X Size("),
        Expression(5, "Video Y Size("),
        Expression(6, "Last Error("),
        Expression(7, "IndeoKey("),
        Expression(8, "GetIndeoContrast("),
        Expression(9, "GetIndeoBrightness("),
        Expression(10, "GetIndeoSaturation("),
        Expression(11, "GetDivxContrast("),
        Expression(12, "GetDivxBrightness("),
        Expression(13, "GetDivxSaturation("),
        Expression(14, "GetIndioKey$(", ValueType::Text),
        Expression(15, "GetVolume("),
        Expression(16, "GetVideoRate(", ValueType::Float),
    };
    return k;
}

ObjectKindInfo MakeBlur() {
    ObjectKindInfo k{ObjectType::Blur, "blur", 0x426C7552u, {}, {}, {}};
    k.actions = {
        ByCallback(0, "Set Blut X-Size to %0", P::Number),
        ByCallback(1, "Set Blut Y-Size to %0", P::Number),
        Plain(2, "Set Width to %0", {P::Number}),
        Plain(3, "Set Height to %0", {P::Number}),
        Plain(4, "Enable Mask"),
        Plain(5, "Disable Mask"),
        ByCallback(6, "Load Mask from Overlay %0", P::Object),
    };
    k.actions[6].objectParameterType = ObjectType::Overlay;
    return k;
}

ObjectKindInfo MakeOverlay() {
    // The host's own overlay object: no routines, only a surface that other objects read.
    return ObjectKindInfo{ObjectType::Overlay, "overlay", 0, {}, {}, {}};
}

// Lower case, single spaces, no leading "%o: ", no "%0"/"%1" place-holders, no trailing "(".
std::string Normalise(const std::string& text) {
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
        if (space && !out.empty()) out += ' ';
        space = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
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

const ObjectKindInfo* FindKind(const std::string& name) {
    for (ObjectType type : {ObjectType::Video, ObjectType::Blur, ObjectType::Overlay}) {
        if (name == KindInfo(type).name) return &KindInfo(type);
    }
    return nullptr;
}

const RoutineInfo* FindRoutine(const std::vector<RoutineInfo>& routines, const std::string& text) {
    for (const RoutineInfo& r : routines) {
        if (text == r.text) return &r;
    }
    std::string wanted = Normalise(text);
    if (wanted.empty()) return nullptr;
    for (const RoutineInfo& r : routines) {
        if (Normalise(r.text) == wanted) return &r;
    }
    return nullptr;
}

const RoutineInfo* FindRoutine(const std::vector<RoutineInfo>& routines, int code) {
    for (const RoutineInfo& r : routines) {
        if (r.code == code) return &r;
    }
    return nullptr;
}

}  // namespace mfx::app
