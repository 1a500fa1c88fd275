#include "VideoObjectFixture.h"

#include <objbase.h>

#include <cstring>

#include "TestPaths.h"
#include "codecs/IndeoControls.h"
#include "engine/MediaGraph.h"
#include "records/VideoEditData.h"

namespace eventtest {

namespace {

constexpr char FIXTURE_PLAYER_CLASS[] = "EventTestPlayer";

void RegisterPlayerClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA player{};
    player.lpfnWndProc = DefWindowProcA;
    player.hInstance = GetModuleHandleA(nullptr);
    player.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    player.lpszClassName = FIXTURE_PLAYER_CLASS;
    RegisterClassA(&player);
    registered = true;
}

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
    if (!rd().rvidHWnd) GiveWindow();
    ASSERT_NE(rd().rvidHWnd, nullptr);
    runtime->calls.clear();
    rd().header.redisplayRequest = 0;
}

// What creation sets up for an instance without a file.
void VideoObjectTest::GiveWindow() {
    RegisterPlayerClass();
    VideoRunData& r = rd();
    r.header.width = OBJECT_WIDTH;
    r.header.height = OBJECT_HEIGHT;
    fixtureWindow = CreateWindowExA(0, FIXTURE_PLAYER_CLASS, nullptr, WS_CHILD | WS_VISIBLE, OBJECT_X, OBJECT_Y,
                                    OBJECT_WIDTH, OBJECT_HEIGHT, runtime->frameWindow(), nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
    RECT client{};
    GetClientRect(runtime->frameWindow(), &client);
    r.rvidWindowMark = 1;
    r.rvidHWnd = fixtureWindow;
    r.rvidHWndCopy = fixtureWindow;
    r.rvidClickCode = CLICK_NONE;
    r.rvidVisible = 1;
    r.rvidFrameWidth = client.right;
    r.rvidFrameHeight = client.bottom;
    r.rvidPlayState = PLAY_STATE_STOPPED;
    r.rvidPosMark = POS_MARK_AT_START;
    r.rvidLastError = 0;
}

void VideoObjectTest::TearDown() {
    if (object) {
        ReleaseGraph(rd());
        if (removedWindow) {
            rd().rvidHWnd = removedWindow;
            rd().rvidHWndCopy = removedWindow;
        }
        if (fixtureWindow) {
            DestroyWindow(fixtureWindow);
            rd().rvidHWnd = nullptr;
            rd().rvidHWndCopy = nullptr;
        }
        runtime->DestroyObject(object);
        object = nullptr;
    }
    if (scripted) enginetest::ReleaseLastReference(scripted, "scripted graph");
    if (codec) enginetest::ReleaseLastReference(codec, "codec filter");
    runtime.reset();
    if (comReady) CoUninitialize();
}

LRESULT VideoObjectTest::Condition(int code, LPARAM param1, LPARAM param2) {
    return runtime->CallCondition(*object, code, param1, param2);
}

LRESULT VideoObjectTest::Action(int code, LPARAM param1, LPARAM param2) {
    return runtime->CallAction(*object, code, param1, param2);
}

LRESULT VideoObjectTest::Expression(int code) { return runtime->CallExpression(*object, code, 0); }

float VideoObjectTest::FloatExpression(int code) {
    rd().header.flags = 0;
    uint32_t bits = static_cast<uint32_t>(Expression(code));
    EXPECT_EQ(rd().header.flags & OBJECT_FLAG_FLOAT_ANSWER, OBJECT_FLAG_FLOAT_ANSWER)
        << "expression " << code << " did not flag its float answer";
    float value = 0.0f;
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

enginetest::ScriptedGraph* VideoObjectTest::OpenScripted() {
    Graph();
    std::strcpy(rd().rvidFileName, "scripted.avi");
    {
        enginetest::ScriptedGraphRegistration registration(scripted);
        EXPECT_TRUE(registration.Registered());
        EXPECT_EQ(OpenGraph(rd()), S_OK);
    }
    DetectCodecs(rd());
    scripted->calls.Clear();
    return scripted;
}

HRESULT VideoObjectTest::OpenClip(const char* clip) {
    std::string path = mfxtest::MediaPath(clip);
    lstrcpynA(rd().rvidFileName, path.c_str(), VIDEO_FILE_NAME_SIZE);
    HRESULT hr = OpenGraph(rd());
    if (SUCCEEDED(hr)) DetectCodecs(rd());
    return hr;
}

int VideoObjectTest::Redraws() const { return runtime->CountCalls(mfx::CallbackKind::Redraw, object->record); }

bool VideoObjectTest::WindowShown() const {
    HWND window = object->as<VideoRunData>().rvidHWnd;
    return window && (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace eventtest
