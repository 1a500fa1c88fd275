// An application for the stand-in host, as read and checked from its file: plain values only, no
// Windows types, so that the reader can be built and fuzzed anywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mfx::app {

// The host's 32-bit colour value: red in the low byte, then green, then blue.
using ColourValue = uint32_t;

constexpr ColourValue MakeColour(int r, int g, int b) {
    return static_cast<ColourValue>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

enum class ObjectType { Video, Blur, Overlay };

// What a parameter of a routine takes, as the event editor would offer it.
enum class ParamKind { Number, Text, Colour, Object, ClickType };

// What an expression answers: the object's flags word says which, at run time.
enum class ValueType { Integer, Float, Text };

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// An expression of an object, used as a parameter, a comparison value or a watch.
struct ExpressionRef {
    int object = -1;  // index into Application::objects
    int code = 0;
    ValueType type = ValueType::Integer;
    std::string text;  // the display text, for traces
};

struct Watch {
    ExpressionRef expression;
    std::string label;  // "object.Display text("
};

struct Parameter {
    enum class Source { Literal, ObjectRef, Expression } source = Source::Literal;
    ParamKind kind = ParamKind::Number;
    double number = 0;       // Number, ClickType
    std::string text;        // Text
    ColourValue colour = 0;  // Colour
    int object = -1;         // ObjectRef: index into Application::objects
    ExpressionRef expression;
};

enum class ButtonKind { Left, Middle, Right };

struct Condition {
    enum class Kind {
        Object,        // a condition routine of an object
        StartOfFrame,  // true in the first turn only
        EveryTurns,    // every N turns (turns N, 2N, ...; with an offset K: turns K, N + K, 2N + K, ...)
        EveryMs,       // when the application clock passes a multiple of N milliseconds
        OnTurn,        // in turn N only
        ClickOn,       // a mouse click inside an object's rectangle since the last turn
        Compare,       // an expression compared with a value
        OnlyOnce,      // true the first time it is tested, never again
        Flag,          // one of the application's flags is on (or off)
    } kind = Kind::Object;
    std::string path;  // where it stands in the file, for messages
    bool negate = false;

    // Object
    int object = -1;
    int code = 0;
    std::string text;  // display text
    bool raisedByObject = false;
    std::vector<Parameter> parameters;
    // Object comparisons and Compare: the routine's (or expression's) answer op value.
    bool isComparison = false;
    CompareOp op = CompareOp::Equal;
    Parameter value;
    ExpressionRef compared;  // Compare

    int64_t interval = 0;  // EveryTurns, EveryMs, OnTurn
    int64_t offset = 0;    // EveryTurns: 0 to interval - 1
    ButtonKind button = ButtonKind::Left;  // ClickOn

    std::string flag;     // Flag: its name
    bool flagOn = true;   // Flag: the state that holds
};

struct Action {
    enum class Kind {
        Object,    // an action routine of an object
        End,       // end the application
        Snapshot,  // write a picture of the frame window
        Click,     // send a real mouse click to the window under a point of the frame
        Show,      // write expressions' values to the trace and the console
        SetFlag,   // turn one of the application's flags on, off, or over
    } kind = Kind::Object;
    std::string path;

    int object = -1;
    int code = 0;
    std::string text;
    std::vector<Parameter> parameters;

    std::string snapshotName;  // Snapshot: empty for a numbered name
    int clickX = 0, clickY = 0;  // Click: frame coordinates
    int clickObject = -1;        // Click: the centre of this object's rectangle when >= 0
    ButtonKind button = ButtonKind::Left;
    bool doubleClick = false;

    std::vector<Watch> shows;  // Show: what to write, labelled as watches are

    std::string flag;  // SetFlag: its name
    enum class FlagChange { On, Off, Toggle } flagChange = FlagChange::On;
};

struct Event {
    std::string name;
    std::string path;
    std::vector<Condition> conditions;
    std::vector<Action> actions;
    // Evaluated only when its first condition's object raises that condition (as the host does for
    // conditions the objects raise through the event callback), never in the regular pass.
    bool triggered = false;
};

// A shape drawn into an overlay's surface, in the overlay's own coordinates.
struct Shape {
    enum class Kind { Rectangle, Ellipse } kind = Kind::Rectangle;
    int x = 0, y = 0, width = 0, height = 0;
    ColourValue colour = 0;
};

struct Background {
    ColourValue colour = MakeColour(0, 0, 0);
    std::string picture;  // resolved path; empty for a plain colour
    int scrollX = 0, scrollY = 0;  // pixels per turn: the picture moves, tiled
};

struct Object {
    std::string name;
    ObjectType type = ObjectType::Video;
    std::string path;
    int x = 0, y = 0, width = 0, height = 0;

    // Video
    std::string file;  // resolved path of the media file; empty: no media
    uint16_t options = 0;  // VideoEditData option bits

    // Blur
    int blurX = 4, blurY = 4;
    bool maskEnabled = false;
    std::string maskPicture;  // resolved path; empty: no picture

    // Overlay
    std::string picture;  // resolved path; empty: a drawing
    ColourValue fill = MakeColour(0, 0, 0);
    std::vector<Shape> shapes;
    bool visible = true;
};

struct Application {
    std::string file;  // the application file as given
    std::string baseDir;  // its folder, for relative names
    std::string title;
    int frameWidth = 640, frameHeight = 480;
    Background background;
    std::string videoLibrary = "Flickbox.mfx";  // as written; resolved by the loader
    std::string blurLibrary = "Blur.mfx";
    bool usesVideo = false, usesBlur = false;
    int rate = 50;  // turns per second
    std::optional<int64_t> turns;
    std::optional<double> seconds;
    int snapshotEvery = 0;  // turns; 0: only on the snapshot action
    std::vector<Object> objects;
    std::vector<Event> events;
    std::vector<Watch> watches;
    // What the file says that runs but may not be what its author meant: "WHERE: WHAT", each
    // reported by --check (a file that "New file %0" names and that is not there).
    std::vector<std::string> warnings;

    int FindObject(const std::string& name) const {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }
};

const char* ObjectTypeName(ObjectType type);
const char* ParamKindName(ParamKind kind);
const char* ValueTypeName(ValueType type);

}  // namespace mfx::app
