/*
 * Runs a test against a scripted graph: setup registers it, OpenScripted builds media from it on
 * the record, and teardown closes the media, revokes the registration and then checks for leaked
 * references. The fixture keeps its own pointers to the graph and the added codecs, so both can be
 * checked after the media is closed.
 */
#include "ScriptedGraphFixture.h"

#include <windows.h>

#include "TestPaths.h"
#include "engine/MediaGraph.h"
#include "runtime/MediaOpening.h"

namespace enginetest {

void ScriptedGraphFixture::SetUp() {
    PlayerWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    graph = ScriptedGraph::Create();
    registration = std::make_unique<ScriptedGraphRegistration>(graph);
    ASSERT_TRUE(registration->Registered());
}

void ScriptedGraphFixture::Reregister(HRESULT createResult) {
    // Reset comes first because the assignment alone would construct the new registration while
    // the old one was still in force.
    registration.reset();
    registration = std::make_unique<ScriptedGraphRegistration>(graph, createResult);
    ASSERT_TRUE(registration->Registered());
}

HRESULT ScriptedGraphFixture::OpenScripted() {
    // Any disk file will do: the scripted graph renders every name it is given.
    lstrcpynA(record().rvidFileName, ScriptedFileName().c_str(), VIDEO_FILE_NAME_SIZE);
    return BuildMediaGraph(record());
}

std::string ScriptedGraphFixture::ScriptedFileName() {
    return mfxtest::MediaPath("video_only_320x240.avi");
}

ScriptedCodecFilter* ScriptedGraphFixture::AddCodec(bool indeo, bool keyText, bool divx) {
    ScriptedCodecFilter* codec = ScriptedCodecFilter::Create(&graph->calls);
    codec->answersIndeo = indeo;
    codec->answersKeyText = keyText;
    codec->answersDivx = divx;
    graph->AddFilter(codec, L"decoder");
    codecs.push_back(codec);
    return codec;
}

void ScriptedGraphFixture::TearDown() {
    if (runData && runData->pGB) CloseMedia(*runData);
    registration.reset();
    PumpPending();
    if (graph) {
        EXPECT_EQ(graph->LiveEnumerators(), 0) << "a filter enumerator was not released";
        ReleaseLastReference(graph, "the scripted graph");  // also releases its filters
    }
    // Codecs follow the graph, whose own references to them must be gone before the test's can be
    // the last.
    for (ScriptedCodecFilter* codec : codecs) ReleaseLastReference(codec, "a codec filter");
    PlayerWindowFixture::TearDown();
}

}  // namespace enginetest
