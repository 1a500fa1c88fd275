// What the Wine prefix kind like a stock Windows must give for the fallback from DirectShow to Media
// Foundation to be tested at all (scripts/wine-run, MFX_WINE_PREFIX_KIND=stock).
#include <windows.h>
#include <dshow.h>
#include <mfapi.h>
#include <mfidl.h>

#include <gtest/gtest.h>

#include <string>

#include "CaseNames.h"
#include "TestPaths.h"

namespace {

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class ComApartment : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

struct GraphCase {
    const char* clip;
    HRESULT rendered;
};

class StockPrefixGraph : public ComApartment, public ::testing::WithParamInterface<GraphCase> {};

// The ISO files must fail the graph as they do on Windows, or the fallback is never taken; the
// uncompressed AVI and the WAV must still render, or the tests that switch between the two engines
// have no graph file. Unlike Windows, compressed video in an AVI does not render: the MJPEG clips give
// their sound or nothing.
TEST_P(StockPrefixGraph, RendersOnlyWhatAStockWindowsRenders) {
    IGraphBuilder* graph = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&graph)), S_OK);
    const HRESULT result = graph->RenderFile(Wide(mfxtest::MediaPath(GetParam().clip)).c_str(), nullptr);
    graph->Release();
    EXPECT_EQ(result, GetParam().rendered) << GetParam().clip << std::hex << " answered 0x" << result;
}

INSTANTIATE_TEST_SUITE_P(Clips, StockPrefixGraph, ::testing::Values(
    GraphCase{"h264_aac_320x240.mp4", VFW_E_CANNOT_RENDER},
    GraphCase{"h264_only_320x240.mp4", VFW_E_CANNOT_RENDER},
    GraphCase{"h264_aac_320x180.m4v", VFW_E_CANNOT_RENDER},
    GraphCase{"rgb24_pcm_96x72.avi", S_OK},
    GraphCase{"audio_only_1s.wav", S_OK},
    GraphCase{"video_audio_320x240.avi", VFW_S_PARTIAL_RENDER},
    GraphCase{"video_only_320x240.avi", VFW_E_CANNOT_RENDER}),
    [](const ::testing::TestParamInfo<GraphCase>& info) { return mfxtest::CaseName(info.param.clip); });

class StockPrefixMediaFoundation : public ComApartment, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ComApartment::SetUp();
        ASSERT_EQ(MFStartup(MF_VERSION, MFSTARTUP_FULL), S_OK);
    }
    void TearDown() override {
        MFShutdown();
        ComApartment::TearDown();
    }
};

// The engine opens what the graph refused through a source resolver, and takes the file's length from
// the presentation descriptor.
TEST_P(StockPrefixMediaFoundation, OpensTheIsoClipWithItsLength) {
    IMFSourceResolver* resolver = nullptr;
    ASSERT_EQ(MFCreateSourceResolver(&resolver), S_OK);
    MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
    IUnknown* object = nullptr;
    const HRESULT opened = resolver->CreateObjectFromURL(Wide(mfxtest::MediaPath(GetParam())).c_str(),
                                                         MF_RESOLUTION_MEDIASOURCE, nullptr, &type, &object);
    resolver->Release();
    ASSERT_EQ(opened, S_OK) << std::hex << "0x" << opened;
    ASSERT_EQ(type, MF_OBJECT_MEDIASOURCE);

    IMFMediaSource* source = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_PPV_ARGS(&source)), S_OK);
    object->Release();
    IMFPresentationDescriptor* descriptor = nullptr;
    ASSERT_EQ(source->CreatePresentationDescriptor(&descriptor), S_OK);
    UINT64 duration = 0;
    EXPECT_EQ(descriptor->GetUINT64(MF_PD_DURATION, &duration), S_OK);
    descriptor->Release();
    source->Shutdown();
    source->Release();
    // In 100 ns units: the clips are 2 s long.
    EXPECT_NEAR(static_cast<double>(duration) / 1e7, 2.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Clips, StockPrefixMediaFoundation,
                         ::testing::Values("h264_aac_320x240.mp4", "h264_only_320x240.mp4",
                                           "h264_aac_320x180.m4v"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return mfxtest::CaseName(info.param);
                         });

}  // namespace
