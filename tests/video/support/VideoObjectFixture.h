// A video object as the host runs it, for tests of its conditions, actions and expressions: the
// stand-in host with Flickbox.mfx loaded, one instance created through CreateRunObject, and its
// routines called through the library's tables.
//
// Creation makes the player window (the setup names no file). Media is opened with
// the library's own "New file %0": a clip from tests/media, or a scripted graph (ScriptedGraph.h)
// handed out for the graph the library creates. Destruction releases it; the fixture then checks
// that the library kept no reference.
//
// Use:
//   class Actions : public eventtest::VideoObjectTest {};
//   TEST_F(Actions, X) {
//       ScriptedGraph* graph = OpenScripted();     // or OpenClip("video_only_320x240.avi"),
//                                                  // or AddCodec() first for a decoder filter
//       Action(ACT_SET_SIZE, 300, 200);            // the codes of catalog/VideoRoutines.h
//       EXPECT_EQ(rd().header.width, 300);
//   }                                              // TearDown releases the graph and checks its refs
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "HostRuntime.h"
#include "catalog/VideoRoutines.h"
#include "ScriptedCodecFilter.h"
#include "ScriptedGraph.h"
#include "records/VideoRunData.h"

namespace eventtest {

// The routine codes by kind, for tables of cases (inside a test the fixture's Action, Condition and
// Expression name its calls).
using ActionCode = catalog::video::Action;
using ConditionCode = catalog::video::Condition;
using ExpressionCode = catalog::video::Expression;

constexpr int OBJECT_X = 40;
constexpr int OBJECT_Y = 30;
constexpr int OBJECT_WIDTH = 160;
constexpr int OBJECT_HEIGHT = 120;

class VideoObjectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    VideoRunData& rd() { return object->as<VideoRunData>(); }
    mfx::HostRuntime& host() { return *runtime; }

    LRESULT Condition(catalog::video::Condition code, LPARAM param1 = 0, LPARAM param2 = 0);
    LRESULT Action(catalog::video::Action code, LPARAM param1 = 0, LPARAM param2 = 0);
    LRESULT Expression(catalog::video::Expression code);
    // An expression that must answer a float: its flag is checked and the bits are read back.
    float FloatExpression(catalog::video::Expression code);

    // The record loses its player window for the rest of the test (given back before destruction).
    void RemoveWindow();

    // The scripted graph of the test, made on first use; OpenScripted builds it into the record.
    enginetest::ScriptedGraph* Graph();
    // A decoder filter among the scripted graph's filters, logging into the graph's call log; to
    // be scripted before OpenScripted.
    enginetest::ScriptedCodecFilter* AddCodec();
    enginetest::ScriptedGraph* OpenScripted();
    // A real clip of tests/media opened by the library: S_OK, or E_FAIL when "New file" failed.
    HRESULT OpenClip(const char* clip);
    // "New file %0" with `path`: true when it opened a graph. The host calls it made are forgotten.
    bool NewFile(const std::string& path);

    int Redraws() const;
    bool WindowShown() const;

    std::unique_ptr<mfx::HostRuntime> runtime;
    mfx::ExtensionLibrary* library = nullptr;
    mfx::Instance* object = nullptr;

private:
    bool comReady = false;
    HWND removedWindow = nullptr;
    enginetest::ScriptedGraph* scripted = nullptr;  // the test's reference
    enginetest::ScriptedCodecFilter* codec = nullptr;
};

}  // namespace eventtest
