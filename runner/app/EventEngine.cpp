/*
 * Tests the conditions of events and, when they hold, performs their actions by calling the
 * objects' routines through the host. Evaluation starts in two ways, the regular pass and a
 * condition raised by an object, and both meet in Evaluate, which runs Test over the conditions
 * and then Perform over the actions. An action may make an object raise a condition before it
 * returns, so Evaluate can be entered again in the middle of an event, with flags_, testedOnce_
 * and the turn's record shared by all levels. Parameters are turned into plain LPARAM values by
 * ParameterValue, which calls EvaluateExpression for computed ones.
 */
#include "EventEngine.h"

#include <cmath>
#include <cstring>

#include "ObjectCatalog.h"

namespace mfx::app {

namespace {

// Raises at depth 0 to 7 are evaluated, eight levels in all; a ninth is still recorded as raised,
// but its events are not looked at. This ends a chain of events that keep raising each other.
constexpr int MAX_IMMEDIATE_DEPTH = 8;
// Upper bound in bytes for a text read from an object's memory: a longer one is cut, and the
// search for its end stops here.
constexpr std::size_t MAX_OBJECT_TEXT = 4096;

// Numbers out of range saturate, since casting them would be undefined: 3e9 gives INT32_MAX and
// -3e9 gives INT32_MIN, while 2.9 gives 2 and -2.9 gives -2. The test is written as a negated
// "less than" so that NaN, which fails every comparison, takes the same branch and comes out as
// INT32_MAX.
int32_t ToParameterNumber(double number) {
    // Whole numbers go to the objects as 32-bit values; fractions are cut toward zero.
    if (!(std::fabs(number) < 2147483648.0)) return number < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(number);
}

// A text counts as 0 here, so Compare and ParameterValue deal with texts before they call this.
double AsNumber(const Value& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    return 0;
}

}  // namespace

EventEngine::EventEngine(const Application& app, EventContext& context) : app_(app), context_(context) {}

void EventEngine::Error(const std::string& path, const std::string& message) {
    context_.Record().errors.push_back(path + ": " + message);
}

// A null answer has already been reported under the path, so callers only have to give up. The
// object must be a valid index into app_.objects.
Instance* EventEngine::Require(int object, const std::string& path) {
    Instance* instance = context_.InstanceOf(object);
    if (!instance) Error(path, "object \"" + app_.objects[object].name + "\" is not running");
    return instance;
}

// An event's index is recorded after its actions have run. Events fired at once by one of those
// actions therefore stand before it in the list.
void EventEngine::RunRegularPass() {
    for (std::size_t i = 0; i < app_.events.size(); ++i) {
        const Event& event = app_.events[i];
        if (event.triggered) continue;
        if (Evaluate(event)) context_.Record().fired.push_back(static_cast<int>(i));
    }
}

// The raise is recorded first, whether or not an event tests it. A code the catalog does not know
// is recorded with an empty text.
void EventEngine::OnRaised(int object, int code) {
    const RoutineInfo* info = FindRoutine(KindInfo(app_.objects[object].type).conditions, code);
    context_.Record().raised.push_back(
        RaisedCondition{app_.objects[object].name, code, info ? info->text : std::string()});
    if (depth_ >= MAX_IMMEDIATE_DEPTH) {
        Error(app_.objects[object].name, "conditions raised inside each other more than " +
                                             std::to_string(MAX_IMMEDIATE_DEPTH) + " deep; not evaluated");
        return;
    }
    // The count must go down again after the loop, or later raises would reach the limit without
    // being nested.
    ++depth_;
    for (std::size_t i = 0; i < app_.events.size(); ++i) {
        const Event& event = app_.events[i];
        // Only the first condition selects the event, so a triggered event must have at least one.
        // The match does not decide the outcome: Evaluate still calls the object's condition
        // routine with the event's parameters, and that may answer no.
        if (!event.triggered || event.conditions[0].object != object || event.conditions[0].code != code) continue;
        if (Evaluate(event)) context_.Record().fired.push_back(static_cast<int>(i));
    }
    --depth_;
}

// Testing stops at the first condition that fails, so the order matters: an OnlyOnce placed after
// a failing condition is not used up. Once all have held, the actions run to the end of the list,
// even when one of them fails or ends the application.
bool EventEngine::Evaluate(const Event& event) {
    for (const Condition& condition : event.conditions) {
        // A condition fails when its result equals the negate mark: false without negation, true
        // with it. False also stands for an object that is not running, so a negated condition on
        // such an object holds.
        if (Test(condition) == condition.negate) return false;
    }
    for (const Action& action : event.actions) Perform(action);
    return true;
}

bool EventEngine::Test(const Condition& c) {
    switch (c.kind) {
        case Condition::Kind::StartOfFrame: return context_.CurrentTurn() == 1;
        // With interval 10 and offset 3 this holds on turns 3, 13, 23. The interval must not be 0,
        // and an offset must be below the interval to be reached.
        case Condition::Kind::EveryTurns: return context_.CurrentTurn() % c.interval == c.offset;
        case Condition::Kind::OnTurn: return context_.CurrentTurn() == c.interval;
        // Holds when the clock has passed a multiple of the interval since the previous turn. With
        // interval 100, going from 190 to 210 compares 2 with 1 and holds; a jump from 190 to 450
        // compares 4 with 1 and also holds just once.
        case Condition::Kind::EveryMs: {
            int64_t now = context_.ClockMs() / c.interval;
            int64_t before = context_.PreviousClockMs() / c.interval;
            return now > before;
        }
        case Condition::Kind::ClickOn: return context_.ClickedOn(c.object, c.button);
        // The insertion succeeds only the first time this condition is tested. The key is the
        // condition's address, so the application's events must stay where they are in memory
        // while the engine lives.
        case Condition::Kind::OnlyOnce: return testedOnce_.insert(&c).second;
        // Looking up a flag that was never set creates it as off.
        case Condition::Kind::Flag: return flags_[c.flag] == c.flagOn;
        case Condition::Kind::Compare: {
            bool ok = false;
            Value left = EvaluateExpression(c.compared, &ok);
            if (!ok) return false;
            Value right;
            if (c.value.source == Parameter::Source::Expression) {
                right = EvaluateExpression(c.value.expression, &ok);
                if (!ok) return false;
            } else if (c.value.kind == ParamKind::Text) {
                right = c.value.text;
            } else {
                right = c.value.number;
            }
            return Compare(left, c.op, right);
        }
        case Condition::Kind::Object: break;
    }
    Instance* instance = Require(c.object, c.path);
    if (!instance) return false;
    LPARAM p[2] = {0, 0};
    std::string texts[2];
    // For a text, p holds a pointer into texts, so both arrays must live until the routine has
    // returned and Given has read them.
    for (std::size_t i = 0; i < c.parameters.size() && i < 2; ++i) {
        if (!ParameterValue(c.parameters[i], &p[i], &texts[i])) return false;
    }
    LRESULT answer = context_.Host().CallCondition(*instance, c.code, p[0], p[1]);
    context_.RoutineRan(c.object, c.text, Given(c.parameters, p, texts));
    if (!c.isComparison) return answer != 0;
    Value right;
    if (c.value.source == Parameter::Source::Expression) {
        bool ok = false;
        right = EvaluateExpression(c.value.expression, &ok);
        if (!ok) return false;
    } else {
        right = c.value.number;
    }
    // The answer is cut to 32 bits and read as signed, so 0xFFFFFFFF compares as -1.
    return Compare(Value{static_cast<int64_t>(static_cast<int32_t>(answer))}, c.op, right);
}

// Texts can only be equal or not: a text and a number are never equal, and the ordering operators
// give false as soon as one side is a text. Two numbers are compared as doubles, so the integer 3
// equals 3.0.
bool EventEngine::Compare(const Value& left, CompareOp op, const Value& right) {
    if (std::holds_alternative<std::string>(left) || std::holds_alternative<std::string>(right)) {
        const std::string* a = std::get_if<std::string>(&left);
        const std::string* b = std::get_if<std::string>(&right);
        bool equal = a && b && *a == *b;
        if (op == CompareOp::Equal) return equal;
        if (op == CompareOp::NotEqual) return !equal;
        return false;
    }
    double a = AsNumber(left), b = AsNumber(right);
    switch (op) {
        case CompareOp::Equal: return a == b;
        case CompareOp::NotEqual: return a != b;
        case CompareOp::Less: return a < b;
        case CompareOp::LessEqual: return a <= b;
        case CompareOp::Greater: return a > b;
        case CompareOp::GreaterEqual: return a >= b;
    }
    return false;
}

// *ok stays false only when the object is not running; no error is recorded then, so a caller that
// wants one must add it.
Value EventEngine::EvaluateExpression(const ExpressionRef& e, bool* ok) {
    *ok = false;
    Instance* instance = context_.InstanceOf(e.object);
    if (!instance) return Value{int64_t{0}};
    LRESULT answer = context_.Host().CallExpression(*instance, e.code, 0);
    context_.RoutineRan(e.object, e.text, "");
    // Read after the call, because this word tells how the answer just given must be understood.
    // The text mark is tested before the float mark, and with neither the answer is a signed
    // 32-bit integer.
    int16_t flags = instance->header().flags;
    *ok = true;
    if (flags & OBJECT_FLAG_TEXT_ANSWER) {
        const char* text = reinterpret_cast<const char*>(answer);
        if (!text) return Value{std::string()};
        return Value{std::string(text, strnlen(text, MAX_OBJECT_TEXT))};
    }
    if (flags & OBJECT_FLAG_FLOAT_ANSWER) {
        float f;
        // The low 32 bits are the bit pattern of a float, not a number to convert: 0x3F800000 is
        // 1.0. Copying the bytes keeps the pattern as it is.
        uint32_t bits = static_cast<uint32_t>(answer);
        std::memcpy(&f, &bits, sizeof(f));
        return Value{static_cast<double>(f)};
    }
    return Value{static_cast<int64_t>(static_cast<int32_t>(answer))};
}

// For a text, *value points into *text, so the caller must neither change nor move that string
// before the routine has returned. On false the routine must not be called, and the reason has
// been recorded.
bool EventEngine::ParameterValue(const Parameter& p, LPARAM* value, std::string* text) {
    switch (p.source) {
        case Parameter::Source::ObjectRef: {
            Instance* target = context_.InstanceOf(p.object);
            if (!target) {
                Error(app_.objects[p.object].name, "the object named as a parameter is not running");
                return false;
            }
            *value = static_cast<LPARAM>(target->fixedValue);
            return true;
        }
        case Parameter::Source::Expression: {
            bool ok = false;
            Value v = EvaluateExpression(p.expression, &ok);
            if (!ok) {
                Error(app_.objects[p.expression.object].name,
                      "expression \"" + p.expression.text + "\" of an object that is not running");
                return false;
            }
            if (p.kind == ParamKind::Text) {
                if (auto* s = std::get_if<std::string>(&v)) *text = *s;
                *value = reinterpret_cast<LPARAM>(text->c_str());
            } else if (std::holds_alternative<std::string>(v)) {
                Error(app_.objects[p.expression.object].name,
                      "expression \"" + p.expression.text + "\" answered a text where a number was expected");
                return false;
            } else {
                *value = static_cast<LPARAM>(ToParameterNumber(AsNumber(v)));
            }
            return true;
        }
        case Parameter::Source::Literal: break;
    }
    switch (p.kind) {
        case ParamKind::Text:
            *text = p.text;
            *value = reinterpret_cast<LPARAM>(text->c_str());
            return true;
        case ParamKind::Colour: *value = static_cast<LPARAM>(p.colour); return true;
        case ParamKind::Number:
        case ParamKind::ClickType:
        case ParamKind::Object: *value = static_cast<LPARAM>(ToParameterNumber(p.number)); return true;
    }
    return false;
}

WatchValue EventEngine::ReadWatch(const Watch& w) {
    bool ok = false;
    Value v = EvaluateExpression(w.expression, &ok);
    WatchValue out{w.label, int64_t{0}};
    if (!ok) out.value = std::string("(not running)");
    else if (auto* i = std::get_if<int64_t>(&v)) out.value = *i;
    else if (auto* d = std::get_if<double>(&v)) out.value = *d;
    else out.value = std::get<std::string>(v);
    return out;
}

// The parameters as the routine was given them, for a report: texts quoted, numbers as numbers.
std::string EventEngine::Given(const std::vector<Parameter>& parameters, const LPARAM* values,
                               const std::string* texts) {
    std::string given;
    for (std::size_t i = 0; i < parameters.size() && i < 2; ++i) {
        if (i > 0) given += ", ";
        if (parameters[i].kind == ParamKind::Text) given += "\"" + texts[i] + "\"";
        else given += std::to_string(static_cast<int32_t>(values[i]));
    }
    return given;
}

void EventEngine::Perform(const Action& a) {
    switch (a.kind) {
        case Action::Kind::End: context_.EndApplication(); return;
        case Action::Kind::Snapshot: context_.RequestSnapshot(a.snapshotName); return;
        case Action::Kind::Click: {
            int x = a.clickX, y = a.clickY;
            // An object is clicked at the middle of its present rectangle: with x 100 and width 51
            // that is 100 + 25 = 125. A negative index means that the action's own coordinates are
            // used.
            if (a.clickObject >= 0) {
                Instance* target = Require(a.clickObject, a.path);
                if (!target) return;
                const ObjectHeader& h = target->header();
                x = h.x + h.width / 2;
                y = h.y + h.height / 2;
            }
            std::string error;
            if (!context_.SimulateClick(x, y, a.button, a.doubleClick, &error)) Error(a.path, error);
            return;
        }
        case Action::Kind::SetFlag: {
            bool& flag = flags_[a.flag];
            // A flag seen for the first time starts as off, so its first toggle turns it on.
            flag = a.flagChange == Action::FlagChange::Toggle ? !flag : a.flagChange == Action::FlagChange::On;
            return;
        }
        case Action::Kind::Show: {
            std::vector<WatchValue> values;
            for (const Watch& w : a.shows) values.push_back(ReadWatch(w));
            context_.ShowValues(values);
            return;
        }
        case Action::Kind::Object: break;
    }
    Instance* instance = Require(a.object, a.path);
    if (!instance) return;
    LPARAM p[2] = {0, 0};
    std::string texts[2];
    for (std::size_t i = 0; i < a.parameters.size() && i < 2; ++i) {
        if (!ParameterValue(a.parameters[i], &p[i], &texts[i])) return;
    }
    // The host hands the parameters by value and also answers them, in order, to an object that asks
    // for them through the get-parameter callback.
    HostRuntime& host = context_.Host();
    host.parameters.clear();
    for (std::size_t i = 0; i < a.parameters.size(); ++i) host.parameters.push_back(p[i]);
    host.CallAction(*instance, a.code, p[0], p[1]);
    host.parameters.clear();
    context_.RoutineRan(a.object, a.text, Given(a.parameters, p, texts));
    // Counted only here, after the call, so an action given up for a missing object or parameter
    // does not count.
    ++actionsRun_[{a.object, a.code}];
}

}  // namespace mfx::app
