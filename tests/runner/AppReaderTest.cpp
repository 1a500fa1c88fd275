// The application reader: what a sound file becomes, and a clear message naming the place for every
// kind of bad file. The file system is a fake: which files exist and which pictures they hold.
#include <gtest/gtest.h>

#include <map>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "AppReader.h"
#include "CaseNames.h"
#include "ObjectCatalog.h"
#include "catalog/VideoRoutines.h"
#include "catalog/VideoStates.h"
#include "nlohmann/json.hpp"

namespace {

using namespace mfx::app;

// Paths are compared as whole strings, so a lookup succeeds only when the reader has already
// joined a relative name to the application's folder: "media/clip.avi" must arrive here as
// "apps/media/clip.avi". Nothing touches the disk, so the tests give the same result in whatever
// folder they run.
class FakeProbe : public FileProbe {
public:
    // The bad cases below depend on what this set holds and lacks. "broken.png" is a file here but
    // has no entry in pictures, which gives the error of a file that is no picture; "nope.png" and
    // "none.avi" must stay absent, or the cases for missing files would find them. The two
    // libraries lie in different folders so that both places of the search are used.
    std::set<std::string> files{"apps/media/clip.avi", "apps/media/mask.png", "apps/media/bg.png",
                                "apps/Flickbox.mfx", "bin/Blur.mfx", "apps/media/broken.png"};
    // Width and height by path. A name in files but not here stands for a file that exists and
    // cannot be read as a picture.
    std::map<std::string, std::pair<int, int>> pictures{{"apps/media/mask.png", {64, 32}},
                                                        {"apps/media/bg.png", {100, 50}}};
    bool IsFile(const std::string& path) const override { return files.count(path) != 0; }
    // An empty answer means success and anything else is the problem in words. The size is written
    // on success alone, so a caller must look at the answer before using w and h, and both must
    // point to an int because they are written without a test for null.
    std::string PictureProblem(const std::string& path, int* w, int* h) const override {
        auto it = pictures.find(path);
        if (it == pictures.end()) return "not a picture";
        *w = it->second.first;
        *h = it->second.second;
        return std::string();
    }
};

// Reads a text from memory as though it stood in apps/app.json; no such file is needed. The folder
// of that name is what relative media names are joined to, and the name itself comes back in
// error.file. On a refusal the result is empty and the reason is in error. The probe and the
// options end with this call, so the Application returned must not refer to either.
std::optional<Application> Parse(const std::string& text, ReadError* error) {
    FakeProbe probe;
    ReadOptions options;
    // The second place to look for a library, after the application's own folder. Blur.mfx exists
    // in FakeProbe under "bin" alone, so without this entry it would not be found.
    options.libraryDirs = {"bin"};
    return ParseApplication("apps/app.json", text, probe, options, error);
}

// One application that uses many features at once. The test below reaches its parts by position
// (clip is object 0, shape 1, soft 2, and events, conditions and actions count from 0 too), so add
// new parts at the end of a list or adjust the indices there. Being a raw string it needs no
// escapes, but a closing parenthesis directly followed by a quote would end it early.
const char* SOUND = R"({
  // comments are allowed
  "title": "t",
  "frame": {"width": 320, "height": 200, "background": {"picture": "media/bg.png", "scroll": [2, -1]}},
  "run": {"rate": 25, "turns": 100, "snapshotEvery": 10},
  "objects": [
    {"name": "clip", "type": "video", "x": 8, "y": 9, "width": 160, "height": 120, "file": "media/clip.avi",
     "options": ["Play video at start", "keep aspect ratio"], "border": ["Static", "Dialog"]},
    {"name": "shape", "type": "overlay", "width": 40, "height": 30, "fill": "#000000",
     "draw": [{"ellipse": [0, 0, 40, 30], "colour": [255, 255, 255]}], "visible": false},
    {"name": "soft", "type": "blur", "x": 1, "y": 2, "blurX": 3, "blurY": 0, "mask": true, "maskPicture": "media/mask.png"}
  ],
  "events": [
    {"name": "loop", "conditions": [{"object": "clip", "condition": "%o: end of video?"}],
     "actions": [{"object": "clip", "action": "Goto beginning"}, {"object": "clip", "action": 0}]},
    {"conditions": [{"object": "clip", "condition": "current time", "op": ">=", "value": 1500},
                    {"everyMs": 250, "not": true}],
     "actions": [{"object": "clip", "action": "Set Volume to %0", "parameters": [{"object": "clip", "expression": "Video X Size("}]},
                 {"object": "clip", "action": "Set Background color to %0", "parameters": ["#102030"]},
                 {"object": "soft", "action": "Load Mask from Overlay %0", "parameters": [{"object": "shape"}]}]},
    {"conditions": [{"object": "clip", "condition": "User %0 within %o", "parameters": ["right double"]}],
     "actions": [{"snapshot": "clicked"}, {"click": [10, 20], "button": "right", "double": true}]},
    {"conditions": [{"compare": {"object": "clip", "expression": "Video Time("}, "op": ">", "value": 1.5},
                    {"clickOn": "soft"}],
     "actions": [{"end": true}, {"click": "clip"}, {"object": "clip", "action": "New file %0", "parameters": ["media/clip.avi"]}]}
  ],
  "watch": [{"object": "clip", "expression": "Video Time("}, {"object": "clip", "expression": 6}]
})";

// Reads SOUND once and compares the model with it part by part, by index. The ASSERT lines guard
// what follows them: the optional must hold a value and the lists must have their expected sizes
// before anything is reached through them, while a failed EXPECT lets the remaining checks run.
TEST(AppReader, ASoundApplicationBecomesItsModel) {
    ReadError error;
    auto app = Parse(SOUND, &error);
    ASSERT_TRUE(app) << error.Format();
    EXPECT_EQ(app->frameWidth, 320);
    // The file says "media/bg.png"; the model holds the name already joined to the application's
    // folder, so later code can open it as it stands.
    EXPECT_EQ(app->background.picture, "apps/media/bg.png");
    // The scroll is written as [2, -1], horizontal first, so this checks both the order of the
    // pair and that a negative number is kept.
    EXPECT_EQ(app->background.scrollY, -1);
    EXPECT_EQ(app->rate, 25);
    // The number of turns is optional in the model. With value_or a missing one shows up as 0
    // against 100, a plain failure, where reading an empty optional directly would be undefined.
    EXPECT_EQ(app->turns.value_or(0), 100);
    EXPECT_EQ(app->snapshotEvery, 10);
    EXPECT_EQ(app->videoLibrary, "apps/Flickbox.mfx");  // beside the application first
    EXPECT_EQ(app->blurLibrary, "bin/Blur.mfx");        // then beside the program

    ASSERT_EQ(app->objects.size(), 3u);
    const Object& clip = app->objects[0];
    EXPECT_EQ(clip.file, "apps/media/clip.avi");
    // The whole word is compared, 0x0582 in all, so one bit too many fails as surely as a missing
    // one.
    EXPECT_EQ(clip.options, 0x0002 | 0x0080 | 0x0100 | 0x0400);
    EXPECT_EQ(app->objects[1].shapes.size(), 1u);
    EXPECT_EQ(app->objects[1].shapes[0].colour, MakeColour(255, 255, 255));
    EXPECT_FALSE(app->objects[1].visible);
    const Object& soft = app->objects[2];
    // The file gives soft no size, and its mask picture is 64 wide in FakeProbe, so 128 also shows
    // that the picture does not set the width of the blur.
    EXPECT_EQ(soft.width, 128);  // the blur's own default size
    EXPECT_EQ(soft.blurX, 3);
    EXPECT_EQ(soft.blurY, 0);
    EXPECT_TRUE(soft.maskEnabled);
    EXPECT_EQ(soft.maskPicture, "apps/media/mask.png");

    ASSERT_EQ(app->events.size(), 4u);
    // A condition the object raises makes its event wait for the raise.
    EXPECT_TRUE(app->events[0].triggered);
    // The file gives this action as the number 0 and not by its text: a number is taken as the
    // routine's code.
    EXPECT_EQ(app->events[0].actions[1].code, catalog::video::ACT_PLAY);
    const Event& e1 = app->events[1];
    // This event mixes a comparison with a timer, and neither is raised by an object, so it
    // belongs to the regular pass and not to a raise.
    EXPECT_FALSE(e1.triggered);
    EXPECT_EQ(e1.conditions[0].code, catalog::video::CND_CURRENT_TIME);  // found by its text without "%o: " and "%0"
    EXPECT_TRUE(e1.conditions[0].isComparison);
    EXPECT_EQ(e1.conditions[0].op, CompareOp::GreaterEqual);
    EXPECT_EQ(e1.conditions[0].value.number, 1500);
    // The "not" is written beside everyMs in the second condition, and it is that condition which
    // must carry the negation.
    EXPECT_TRUE(e1.conditions[1].negate);
    EXPECT_EQ(e1.actions[0].parameters[0].source, Parameter::Source::Expression);
    // A parameter may itself be an expression of an object. Its text is looked up among the
    // expressions, and the code is kept beside the source that says how to read the parameter.
    EXPECT_EQ(e1.actions[0].parameters[0].expression.code, catalog::video::EXP_WIDTH);
    // "#102030" is read as pairs of hexadecimal digits, red first: 0x10, 0x20, 0x30. Three
    // different values would show a swapped channel.
    EXPECT_EQ(e1.actions[1].parameters[0].colour, MakeColour(0x10, 0x20, 0x30));
    EXPECT_EQ(e1.actions[2].parameters[0].source, Parameter::Source::ObjectRef);
    // An object given as a parameter is kept as its index in app->objects, not by name: "shape" is
    // the second object, so 1. Moving it in SOUND changes this number.
    EXPECT_EQ(e1.actions[2].parameters[0].object, 1);
    // The words "right double" are turned into the numeric click type while the file is read, so
    // the parameter holds a number and no text.
    EXPECT_EQ(app->events[2].conditions[0].parameters[0].number, CLICK_RIGHT_DOUBLE);
    EXPECT_EQ(app->events[2].actions[0].snapshotName, "clicked");
    EXPECT_TRUE(app->events[2].actions[1].doubleClick);
    EXPECT_EQ(app->events[2].actions[1].button, ButtonKind::Right);
    EXPECT_EQ(app->events[3].conditions[0].compared.type, ValueType::Float);
    // A click may aim at a point, as in event 2, or at an object, as here; for an object its index
    // is kept, and "clip" is 0.
    EXPECT_EQ(app->events[3].actions[1].clickObject, 0);
    // The file "New file %0" opens is named like the application's own files.
    EXPECT_EQ(app->events[3].actions[2].parameters[0].text, "apps/media/clip.avi");

    ASSERT_EQ(app->watches.size(), 2u);
    // A label is the object's name, a dot and the expression's text, opening parenthesis included.
    // The second watch gives the expression as code 6, and its label still shows the text that
    // belongs to that code.
    EXPECT_EQ(app->watches[0].label, "clip.Video Time(");
    EXPECT_EQ(app->watches[1].label, "clip.Last Error(");
}

// Looks up each routine of the video and the blur by its own text and expects its own code back.
// Since the lookup also accepts shortened texts, two routines of one table could come to look
// alike; the lookup would then answer one of them for both, and the other would fail here.
TEST(AppReader, EveryDisplayTextFindsItsOwnRoutine) {
    for (ObjectType type : {ObjectType::Video, ObjectType::Blur}) {
        const ObjectKindInfo& kind = KindInfo(type);
        // The braced list has a single element type, so conditions, actions and expressions must
        // stay containers of the same type for this loop to compile.
        for (const auto* table : {&kind.conditions, &kind.actions, &kind.expressions}) {
            for (const RoutineInfo& r : *table) {
                const RoutineInfo* found = FindRoutine(*table, std::string(r.text));
                // Must stop the test: the next line reads through the pointer, which is null when
                // the text is not found.
                ASSERT_NE(found, nullptr) << r.text;
                EXPECT_EQ(found->code, r.code) << r.text;
            }
        }
    }
    // The loops above would pass on an empty table, so the sizes are fixed here. A routine added
    // to the catalogue needs its count raised. Look then at the bad cases below as well: one of
    // them relies on 12 not being the code of a video condition.
    EXPECT_EQ(KindInfo(ObjectType::Video).conditions.size(), 12u);
    EXPECT_EQ(KindInfo(ObjectType::Video).actions.size(), 36u);
    EXPECT_EQ(KindInfo(ObjectType::Video).expressions.size(), 17u);
    EXPECT_EQ(KindInfo(ObjectType::Blur).actions.size(), 7u);
}

struct BadCase {
    const char* what;
    std::string text;
    const char* where;    // the place the message must name
    const char* message;  // a part of the message
};

// Wraps objects and events into an otherwise sound application.
std::string App(const std::string& objects, const std::string& events = "[]", const std::string& more = "") {
    // The extra text goes in front of "objects" with nothing added after it, so it must end with
    // its own comma, as "libraries": {...}, does; an empty one leaves the JSON sound. Objects and
    // events must be complete JSON arrays with their brackets.
    return "{" + more + "\"objects\": " + objects + ", \"events\": " + events + "}";
}

// The common objects of the event cases: a video at index 0, a blur at 1, an overlay at 2. The
// overlay gives no width or height and is accepted because it has a picture; one with neither is
// refused in the table below.
const std::string CLIP = R"([{"name": "clip", "type": "video", "file": "media/clip.avi"},
                             {"name": "soft", "type": "blur"}, {"name": "pic", "type": "overlay", "picture": "media/mask.png"}])";

// Makes a list of exactly one event from two JSON arrays, which is why the places expected below
// begin with /events/0.
std::string Events(const std::string& conditions, const std::string& actions) {
    return "[{\"conditions\": " + conditions + ", \"actions\": " + actions + "}]";
}

// Only a text the object opens as a file is resolved, and only a relative one: a key text, a full
// name and the empty name (which the object refuses itself) reach the object as written.
TEST(AppReader, FileNamesOfActionsResolveAgainstTheApplicationAndOtherTextsStayAsWritten) {
    // The action's text, the file name as the application writes it, and the text that must end up
    // in the model.
    const struct {
        const char* action;
        const char* written;
        const char* handed;
    } cases[] = {
        {"New file %0", "media/other.avi", "apps/media/other.avi"},
        {"New file %0", "../media/other.avi", "media/other.avi"},  // as a person would write it
        {"New file %0", "C:\\clips\\other.avi", "C:\\clips\\other.avi"},
        {"New file %0", "", ""},
        {"Set Indio Password to %0", "media/key", "media/key"},
    };
    // In the second row "../media/other.avi" is joined to "apps" and then shortened, from
    // "apps/../media/other.avi" to "media/other.avi". FakeProbe knows no other.avi at all and the
    // reading still succeeds, so a file named in an action need not exist when the application is
    // read.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.written);
        // Building the action as a JSON value lets dump() escape the backslashes of the full
        // Windows name; pasted in unescaped, they would make the text invalid JSON. The outer list
        // becomes an object because each inner list is a pair that starts with a string, and the
        // braces around c.written make it an array of one parameter.
        nlohmann::json action = {{"object", "clip"}, {"action", c.action}, {"parameters", {c.written}}};
        ReadError error;
        auto app = Parse(App(CLIP, Events("[]", "[" + action.dump() + "]")), &error);
        ASSERT_TRUE(app) << error.Format();
        EXPECT_EQ(app->events[0].actions[0].parameters[0].text, c.handed);
    }
}

class BadApplication : public testing::TestWithParam<BadCase> {};

// Runs once for each row of the table below. The place must match exactly, so naming the parent of
// the faulty value is not enough, while the message needs only to contain the given part, which
// leaves its wording free to grow around it.
TEST_P(BadApplication, IsRefusedWithItsPlaceAndReason) {
    const BadCase& c = GetParam();
    ReadError error;
    auto app = Parse(c.text, &error);
    ASSERT_FALSE(app) << c.what;
    EXPECT_EQ(error.file, "apps/app.json");
    EXPECT_EQ(error.where, c.where) << c.what << ": " << error.Format();
    EXPECT_NE(error.message.find(c.message), std::string::npos) << c.what << ": " << error.Format();
}

// Each row should hold a single fault, since the reading gives one error and a second fault could
// be met first. Columns count from 1: in {"title": "x",} the comma is character 14 and the brace
// that cannot follow it is 15. The two huge numbers fail at different stages: 1e400 does not fit a
// double, so the parser itself gives up, while 3e73 does and is refused by the range check of its
// key, with a place. The click at 700 is measured against the default frame, as App sets none.
INSTANTIATE_TEST_SUITE_P(
    Table, BadApplication,
    testing::Values(
        BadCase{"syntax: a missing brace", "{\n  \"objects\": [\n}", "line 3, column 1", "syntax error"},
        BadCase{"syntax: empty file", "", "line 1, column 1", "syntax error"},
        BadCase{"syntax: trailing comma", "{\"title\": \"x\",}", "line 1, column 15", "syntax error"},
        BadCase{"syntax: a number beyond any type", "{\"run\": {\"rate\": 1e400}}", "file",
                "syntax error: number overflow"},
        BadCase{"not an object", "[1, 2]", "/", "expected an object"},
        BadCase{"unknown top-level key", "{\"objcts\": []}", "/objcts", "unknown key \"objcts\""},
        BadCase{"frame too small", "{\"frame\": {\"width\": 3}}", "/frame/width", "out of range"},
        BadCase{"a whole number beyond 64 bits", "{\"frame\": {\"width\": 3e73}}", "/frame/width",
                "out of range: 3000000000000000"},
        BadCase{"bad colour", "{\"frame\": {\"background\": \"#12345\"}}", "/frame/background", "expected a colour"},
        BadCase{"colour channel out of range", "{\"frame\": {\"background\": [1, 2, 300]}}", "/frame/background/2", "out of range"},
        BadCase{"missing background picture", "{\"frame\": {\"background\": {\"picture\": \"nope.png\"}}}",
                "/frame/background/picture", "missing picture \"apps/nope.png\""},
        BadCase{"rate not a number", "{\"run\": {\"rate\": \"fast\"}}", "/run/rate", "expected a whole number"},
        BadCase{"object without a name", App(R"([{"type": "blur"}])"), "/objects/0", "missing key \"name\""},
        BadCase{"two objects of one name", App(R"([{"name": "a", "type": "blur"}, {"name": "a", "type": "blur"}])"),
                "/objects/1/name", "a second object named \"a\""},
        BadCase{"unknown object type", App(R"([{"name": "a", "type": "sprite"}])"), "/objects/0/type",
                "unknown object type \"sprite\""},
        BadCase{"unknown key of a blur", App(R"([{"name": "a", "type": "blur", "file": "x"}])"), "/objects/0/file",
                "unknown key \"file\""},
        BadCase{"missing media file", App(R"([{"name": "a", "type": "video", "file": "media/none.avi"}])"),
                "/objects/0/file", "missing media file \"apps/media/none.avi\""},
        BadCase{"a file that is no picture", App(R"([{"name": "a", "type": "blur", "maskPicture": "media/broken.png"}])"),
                "/objects/0/maskPicture", "cannot read the picture"},
        BadCase{"unknown video option", App(R"([{"name": "a", "type": "video", "options": ["Loop"]}])"),
                "/objects/0/options/0", "unknown video option \"Loop\""},
        BadCase{"unknown border", App(R"([{"name": "a", "type": "video", "border": "Thick"}])"), "/objects/0/border",
                "unknown border"},
        BadCase{"size beyond the record's 16 bits", App(R"([{"name": "a", "type": "blur", "width": 40000}])"),
                "/objects/0/width", "out of range"},
        BadCase{"overlay without size", App(R"([{"name": "a", "type": "overlay"}])"), "/objects/0",
                "needs a width and a height"},
        BadCase{"shape without colour", App(R"([{"name": "a", "type": "overlay", "width": 9, "height": 9, "draw": [{"rectangle": [0, 0, 2, 2]}]}])"),
                "/objects/0/draw/0", "needs a \"colour\""},
        BadCase{"unknown library", App(R"([{"name": "a", "type": "blur"}])", "[]", "\"libraries\": {\"blur\": \"Blurry.mfx\"},"),
                "/libraries/blur", "unknown library \"Blurry.mfx\""},
        BadCase{"event without actions", App(CLIP, "[{\"conditions\": []}]"), "/events/0", "needs \"actions\""},
        BadCase{"unknown object in a condition", App(CLIP, Events(R"([{"object": "film", "condition": 1}])", "[]")),
                "/events/0/conditions/0/object", "unknown object \"film\""},
        BadCase{"unknown condition", App(CLIP, Events(R"([{"object": "clip", "condition": "%o: finished?"}])", "[]")),
                "/events/0/conditions/0/condition", "unknown condition \"%o: finished?\" of video object \"clip\""},
        BadCase{"condition code out of range", App(CLIP, Events(R"([{"object": "clip", "condition": 12}])", "[]")),
                "/events/0/conditions/0/condition", "unknown condition 12"},
        BadCase{"the blur has no conditions", App(CLIP, Events(R"([{"object": "soft", "condition": 0}])", "[]")),
                "/events/0/conditions/0/condition", "its conditions: none"},
        BadCase{"an offset as large as its count", App(CLIP, Events(R"([{"everyTurns": 4, "offset": 4}])", "[]")),
                "/events/0/conditions/0/offset", "out of range: 4 is not within 0 to 3"},
        BadCase{"an offset of another condition", App(CLIP, Events(R"([{"onTurn": 4, "offset": 1}])", "[]")),
                "/events/0/conditions/0/offset", "unknown key \"offset\""},
        BadCase{"unknown built-in condition", App(CLIP, Events(R"([{"always": true}])", "[]")),
                "/events/0/conditions/0", "unknown condition"},
        BadCase{"a flag without a name", App(CLIP, Events(R"([{"flag": ""}])", "[]")),
                "/events/0/conditions/0/flag", "expected a flag's name"},
        BadCase{"a flag set to a number", App(CLIP, Events("[]", R"([{"setFlag": "held", "to": 3}])")),
                "/events/0/actions/0/to", "expected true, false or \"toggle\""},
        BadCase{"nothing to show", App(CLIP, Events("[]", R"([{"show": []}])")),
                "/events/0/actions/0/show", "nothing to show"},
        BadCase{"comparison without operator", App(CLIP, Events(R"([{"object": "clip", "condition": 3, "value": 4}])", "[]")),
                "/events/0/conditions/0", "needs an \"op\" and a \"value\""},
        BadCase{"unknown operator", App(CLIP, Events(R"([{"object": "clip", "condition": 3, "op": "=>", "value": 4}])", "[]")),
                "/events/0/conditions/0/op", "unknown comparison operator"},
        BadCase{"a plain condition compared", App(CLIP, Events(R"([{"object": "clip", "condition": 1, "op": "=", "value": 4}])", "[]")),
                "/events/0/conditions/0", "is not a comparison"},
        BadCase{"unknown action", App(CLIP, Events("[]", R"([{"object": "clip", "action": "Rewind"}])")),
                "/events/0/actions/0/action", "unknown action \"Rewind\""},
        BadCase{"unknown built-in action", App(CLIP, Events("[]", R"([{"quit": true}])")), "/events/0/actions/0",
                "unknown action"},
        BadCase{"too few parameters", App(CLIP, Events("[]", R"([{"object": "clip", "action": "Set Volume to %0"}])")),
                "/events/0/actions/0", "takes 1 parameter(s), 0 given"},
        BadCase{"too many parameters", App(CLIP, Events("[]", R"([{"object": "clip", "action": "Play video", "parameters": [1]}])")),
                "/events/0/actions/0/parameters", "takes 0 parameter(s), 1 given"},
        BadCase{"text for a number", App(CLIP, Events("[]", R"([{"object": "clip", "action": "Set Volume to %0", "parameters": ["loud"]}])")),
                "/events/0/actions/0/parameters/0", "wrong parameter kind: expected a number, found a text"},
        BadCase{"number for a text", App(CLIP, Events("[]", R"([{"object": "clip", "action": "New file %0", "parameters": [3]}])")),
                "/events/0/actions/0/parameters/0", "wrong parameter kind: expected a text"},
        BadCase{"text expression for a number", App(CLIP, Events("[]", R"([{"object": "clip", "action": 35, "parameters": [{"object": "clip", "expression": "GetIndioKey$("}]}])")),
                "/events/0/actions/0/parameters/0", "answers a text"},
        BadCase{"unknown expression", App(CLIP, Events("[]", R"([{"object": "clip", "action": 35, "parameters": [{"object": "clip", "expression": "Speed("}]}])")),
                "/events/0/actions/0/parameters/0/expression", "unknown expression \"Speed(\""},
        BadCase{"a video where an overlay is asked", App(CLIP, Events("[]", R"([{"object": "soft", "action": 6, "parameters": [{"object": "clip"}]}])")),
                "/events/0/actions/0/parameters/0/object", "\"clip\" is a video object, expected an overlay object"},
        BadCase{"bad click type", App(CLIP, Events(R"([{"object": "clip", "condition": 2, "parameters": ["left triple"]}])", "[]")),
                "/events/0/conditions/0/parameters/0", "expected a click type"},
        BadCase{"click outside the frame", App(CLIP, Events("[]", R"([{"click": [700, 2]}])")), "/events/0/actions/0/click/0",
                "out of range"},
        BadCase{"bad snapshot name", App(CLIP, Events("[]", R"([{"snapshot": "../x"}])")), "/events/0/actions/0/snapshot",
                "letters, digits"},
        BadCase{"watch of an unknown object", App(CLIP, "[]", "\"watch\": [{\"object\": \"x\", \"expression\": 1}],"),
                "/watch/0/object", "unknown object \"x\""},
        BadCase{"a text compared with less than", App(CLIP, Events(R"([{"compare": {"object": "clip", "expression": "GetIndioKey$("}, "op": "<", "value": "KEY"}])", "[]")),
                "/events/0/conditions/0/op", "texts compare with = or <> only"},
        BadCase{"a text compared with at least", App(CLIP, Events(R"([{"compare": {"object": "clip", "expression": "GetIndioKey$("}, "op": ">=", "value": "KEY"}])", "[]")),
                "/events/0/conditions/0/op", "texts compare with = or <> only"}),
    [](const testing::TestParamInfo<BadCase>& info) { return mfxtest::CaseName(info.param.what); });

// Uses the real disk, unlike the tests above. With no text read there is no position inside it, so
// the place is "file"; Format joins the file, the place and the message with a colon and a space.
TEST(AppReader, AMissingApplicationFileIsNamed) {
    DiskProbe probe;
    ReadError error;
    EXPECT_FALSE(ReadApplicationFile("no/such/app.json", probe, {}, &error));
    EXPECT_EQ(error.Format(), "no/such/app.json: file: cannot open the application file");
}

// Media named by an application must be a file on a disk: a device or a pipe behind the name is
// refused without a read, which would wait for ever (a FIFO with no writer, a serial port).
TEST(DiskProbe, TakesOnlyFilesOnADiskAndReadsNothing) {
    // The path of the source tree is set by the build, so this test needs that tree present on the
    // machine where it runs.
    const std::string source = MFX_SOURCE_DIR;
    const std::string clip = source + "/tests/media/video_only_320x240.avi";
    DiskProbe probe;
    // The one name that must be accepted. Without it a probe that refuses everything would pass
    // the rest of this test.
    EXPECT_TRUE(probe.IsFile(clip));
    // A folder exists on the disk too, so a check for mere existence would not be enough.
    EXPECT_FALSE(probe.IsFile(source + "/tests/media"));
    EXPECT_FALSE(probe.IsFile(source + "/tests/media/missing.avi"));
#ifdef _WIN32
    // Windows keeps these device names reserved in every folder, and CON.avi shows that an
    // extension does not turn one into an ordinary file. The last entry is the name of a pipe,
    // which does not lie on a disk either.
    for (const char* device : {"NUL", "CON", "CON.avi", "COM1", "AUX", "\\\\.\\pipe\\no-server-here"}) {
        EXPECT_FALSE(probe.IsFile(device)) << device;
    }
#else
    // Exists and can be opened and read like a file, but it is a character device, so the kind of
    // the entry has to be looked at.
    EXPECT_FALSE(probe.IsFile("/dev/null"));
    // mkdtemp writes the chosen name over the six X characters, so this must be an array that can
    // be changed and not a pointer to a literal. The new folder also keeps test runs side by side
    // from meeting over one name.
    char fifo[] = "/tmp/probe-fifo-XXXXXX";
    ASSERT_NE(mkdtemp(fifo), nullptr);
    const std::string folder = fifo;
    const std::string pipe = folder + "/fifo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Nobody writes to this pipe, so a probe that opened it for reading in the usual way would
    // hang here instead of failing.
    EXPECT_FALSE(probe.IsFile(pipe));
    // The pipe goes first because rmdir removes only an empty folder.
    unlink(pipe.c_str());
    rmdir(folder.c_str());
#endif
}

}  // namespace
