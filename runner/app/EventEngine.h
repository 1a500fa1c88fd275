// The events of an application, evaluated as the host's run-time does: every turn in their order,
// and at once, when an object raises a condition through the event callback, for the events that
// test that condition. Conditions and actions of objects go through their routine tables; parameters
// are handed by value and, for objects that ask, through the get-parameter callback.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>

#include "AppModel.h"
#include "HostRuntime.h"
#include "TraceWriter.h"

namespace mfx::app {

// What the event engine needs of the running application.
class EventContext {
public:
    virtual ~EventContext() = default;
    virtual HostRuntime& Host() = 0;
    // The instance made for an object of the application; null when it could not be created.
    virtual Instance* InstanceOf(int object) = 0;
    virtual int64_t CurrentTurn() const = 0;
    virtual int64_t ClockMs() const = 0;
    virtual int64_t PreviousClockMs() const = 0;
    // A click of that button inside the object's rectangle on the frame since the last regular pass.
    virtual bool ClickedOn(int object, ButtonKind button) const = 0;
    virtual void EndApplication() = 0;
    virtual void RequestSnapshot(const std::string& name) = 0;
    // A "show" action's values, read now: into the turn's record, and onto the console.
    virtual void ShowValues(const std::vector<WatchValue>& /*values*/) {}
    virtual bool SimulateClick(int x, int y, ButtonKind button, bool doubleClick, std::string* error) = 0;
    virtual TurnRecord& Record() = 0;
    // An object's routine has just run (its display text), which may have changed its last error;
    // given: its parameters as text ("" when it takes none).
    virtual void RoutineRan(int /*object*/, const std::string& /*routine*/, const std::string& /*given*/) {}
};

using Value = std::variant<int64_t, double, std::string>;

class EventEngine {
public:
    EventEngine(const Application& app, EventContext& context);

    // Every event that is not triggered by an object, in order.
    void RunRegularPass();
    // An object raised a condition: evaluate at once the events whose first condition it is.
    void OnRaised(int object, int code);

    // An object's expression, read as its flags word says.
    Value EvaluateExpression(const ExpressionRef& expression, bool* ok);
    // A watched expression's value now, "(not running)" when its object is not.
    WatchValue ReadWatch(const Watch& watch);

    // How often each object action was called so far, by (object index, action code).
    const std::map<std::pair<int, int>, int64_t>& actionsRun() const { return actionsRun_; }

private:
    bool Evaluate(const Event& event);
    bool Test(const Condition& condition);
    void Perform(const Action& action);
    static std::string Given(const std::vector<Parameter>& parameters, const LPARAM* values, const std::string* texts);
    bool Compare(const Value& left, CompareOp op, const Value& right);
    bool ParameterValue(const Parameter& parameter, LPARAM* value, std::string* text);
    void Error(const std::string& path, const std::string& message);
    Instance* Require(int object, const std::string& path);

    const Application& app_;
    EventContext& context_;
    std::map<std::pair<int, int>, int64_t> actionsRun_;
    std::set<const Condition*> testedOnce_;  // the "onlyOnce" conditions that have held
    std::map<std::string, bool> flags_;      // the application's flags, all off at the start
    int depth_ = 0;  // nesting of immediate evaluations (an action may make an object raise again)
};

}  // namespace mfx::app
