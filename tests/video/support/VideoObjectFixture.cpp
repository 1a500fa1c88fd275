/*
 * Drives one video object through the host runtime and holds the test's own references to the
 * scripted graph and codec. Setup starts COM, the runtime, the library and the object in that
 * order; teardown destroys the object first, checks the references, then drops the runtime and
 * COM. Media opens through NewFile, which also wipes the recorded calls, so a test counts only
 * what its later steps cause.
 */
#include "VideoObjectFixture.h"

#include <objbase.h>

#include <cstring>

#include "TestPaths.h"
#include "records/VideoEditData.h"
#include "catalog/VideoRoutines.h"

namespace eventtest {

namespace {


}  // namespace

void VideoObjectTest::SetUp() {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    comReady = true;
    runtime = std::make_unique<mfx::HostRuntime>();
    std::string error;
    library = runtime->LoadLibrary(mfxtest::ProgramDir() + "\\Flickbox.mfx", &error);
    ASSERT_NE(library, nullptr) << error;

    VideoEditData setup{};
    setup.edWidth = OBJECT_WIDTH;
    setup.edHeight = OBJECT_HEIGHT;
    object = runtime->CreateObject(*library, &setup, sizeof setup, OBJECT_X, OBJECT_Y);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(rd().rvidHWnd, nullptr) << "creation made no player window";
    runtime->calls.clear();
    rd().header.redisplayRequest = 0;
}

void VideoObjectTest::TearDown() {
    if (object) {
        // RemoveWindow only blanks the record's fields and does not destroy the window, so the
        // handle goes back before the object is destroyed.
        if (removedWindow) {
            rd().rvidHWnd = removedWindow;
            rd().rvidHWndCopy = removedWindow;
        }
        runtime->DestroyObject(object);
        object = nullptr;
    }
    // The test can hold the last reference only once the object is destroyed. The graph goes
    // before the codec because it refers to its filters.
    if (scripted) enginetest::ReleaseLastReference(scripted, "scripted graph");
    if (codec) enginetest::ReleaseLastReference(codec, "codec filter");
    runtime.reset();
    if (comReady) CoUninitialize();
}

LRESULT VideoObjectTest::Condition(catalog::video::Condition code, LPARAM param1, LPARAM param2) {
    return runtime->CallCondition(*object, code, param1, param2);
}

LRESULT VideoObjectTest::Action(catalog::video::Action code, LPARAM param1, LPARAM param2) {
    return runtime->CallAction(*object, code, param1, param2);
}

LRESULT VideoObjectTest::Expression(catalog::video::Expression code) { return runtime->CallExpression(*object, code, 0); }

float VideoObjectTest::FloatExpression(catalog::video::Expression code) {
    // Cleared first so that the flag checked below can only come from this call.
    rd().header.flags = 0;
    uint32_t bits = static_cast<uint32_t>(Expression(code));
    EXPECT_EQ(rd().header.flags & OBJECT_FLAG_FLOAT_ANSWER, OBJECT_FLAG_FLOAT_ANSWER)
        << "expression " << code << " did not flag its float answer";
    float value = 0.0f;
    // The answer carries the float's bit pattern, not a converted number: 0x3F800000 reads back as
    // 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void VideoObjectTest::RemoveWindow() {
    removedWindow = rd().rvidHWnd;
    rd().rvidHWnd = nullptr;
    rd().rvidHWndCopy = nullptr;
}

enginetest::ScriptedGraph* VideoObjectTest::Graph() {
    if (!scripted) scripted = enginetest::ScriptedGraph::Create();
    return scripted;
}

enginetest::ScriptedCodecFilter* VideoObjectTest::AddCodec() {
    if (!codec) {
        codec = enginetest::ScriptedCodecFilter::Create(&Graph()->calls);
        scripted->AddFilter(codec, L"decoder");
    }
    return codec;
}

// Media is opened as an author's event opens it, with "New file %0": the library builds, detects,
// measures and places the graph itself.
bool VideoObjectTest::NewFile(const std::string& path) {
    Action(catalog::video::ACT_NEW_FILE, reinterpret_cast<LPARAM>(path.c_str()));
    // No error is not enough: media opened without a graph leaves pGB null and counts as a failure
    // here.
    bool opened = rd().rvidLastError == 0 && rd().pGB != nullptr;
    runtime->calls.clear();
    rd().header.redisplayRequest = 0;
    return opened;
}

enginetest::ScriptedGraph* VideoObjectTest::OpenScripted() {
    Graph();
    {
        // The registration lasts only for this block, so it covers the graph the library creates
        // during NewFile and nothing later.
        enginetest::ScriptedGraphRegistration registration(scripted);
        EXPECT_TRUE(registration.Registered());
        // Any existing file will do: the scripted graph renders every name.
        EXPECT_TRUE(NewFile(mfxtest::MediaPath("video_only_320x240.avi")));
    }
    // The cast to IGraphBuilder comes first because a base subobject's address can differ from
    // that of the whole object.
    EXPECT_EQ(static_cast<void*>(rd().pGB), static_cast<void*>(static_cast<IGraphBuilder*>(scripted)));
    scripted->calls.Clear();
    return scripted;
}

HRESULT VideoObjectTest::OpenClip(const char* clip) {
    return NewFile(mfxtest::MediaPath(clip)) ? S_OK : E_FAIL;
}

int VideoObjectTest::Redraws() const { return runtime->CountCalls(mfx::CallbackKind::Redraw, object->record); }

bool VideoObjectTest::WindowShown() const {
    HWND window = object->as<VideoRunData>().rvidHWnd;
    return window && (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace eventtest
