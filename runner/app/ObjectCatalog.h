// What the event editor knows of each kind of object: its conditions, actions and expressions by
// code, with their display texts and the kinds of their parameters. The application reader checks
// events against it before anything runs; the texts are the libraries' own (their string tables).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppModel.h"

namespace mfx::app {

struct RoutineInfo {
    int code;
    const char* text;
    std::vector<ParamKind> parameters;
    std::vector<bool> fileNames;  // by parameter: a text the routine opens as a file
    bool comparison = false;     // conditions: the answer is a value the host compares
    bool raisedByObject = false;  // conditions: the object raises it through the event callback
    ValueType type = ValueType::Integer;  // expressions
    // Actions whose parameters the object asks for through the get-parameter callback.
    bool parametersByCallback = false;
    ObjectType objectParameterType = ObjectType::Overlay;  // for ParamKind::Object
};

struct ObjectKindInfo {
    ObjectType type;
    const char* name;           // as written in application files
    uint32_t identifier;        // RunObjectInfo identifier; 0 for the host's built-in kinds
    std::vector<RoutineInfo> conditions;
    std::vector<RoutineInfo> actions;
    std::vector<RoutineInfo> expressions;
};

const ObjectKindInfo& KindInfo(ObjectType type);
// Null when no kind has that name.
const ObjectKindInfo* FindKind(const std::string& name);

// Finds a routine by its display text: exactly, or ignoring case, spacing and a leading "%o: ".
const RoutineInfo* FindRoutine(const std::vector<RoutineInfo>& routines, const std::string& text);
const RoutineInfo* FindRoutine(const std::vector<RoutineInfo>& routines, int code);

}  // namespace mfx::app
