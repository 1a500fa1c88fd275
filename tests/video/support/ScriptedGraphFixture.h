// A PlayerWindowFixture whose CoCreateInstance(CLSID_FilterGraph) yields a ScriptedGraph.
//
// Use: derive from enginetest::ScriptedGraphFixture; script `graph` (and add codec filters) before
// calling OpenScripted(), which builds the media graph on the record. TearDown closes the media,
// revokes the registration and fails the test if the graph, or any filter added with AddCodec, is
// still referenced by anything but the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PlayerWindowFixture.h"
#include "ScriptedCodecFilter.h"
#include "ScriptedGraph.h"

namespace enginetest {

class ScriptedGraphFixture : public PlayerWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // BuildMediaGraph on the record with a file name the scripted graph "renders".
    HRESULT OpenScripted();
    // That name: a file on a disk, as the object asks before it lets a graph read a name.
    static std::string ScriptedFileName();
    // A codec filter in the graph, logging into the graph's call log; the fixture checks its
    // references at teardown.
    ScriptedCodecFilter* AddCodec(bool indeo, bool keyText, bool divx);
    // Replaces the registration, e.g. with one whose CreateInstance fails.
    void Reregister(HRESULT createResult);

    ScriptedGraph* graph = nullptr;
    std::unique_ptr<ScriptedGraphRegistration> registration;
    std::vector<ScriptedCodecFilter*> codecs;
};

}  // namespace enginetest
