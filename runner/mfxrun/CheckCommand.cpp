/*
 * Says that an application already read is sound, then looks for video seeks that aim past the end
 * of their file. CheckApplication starts from the warnings the application already carries, adds
 * its own and prints them together at the end. Lengths come from MediaLengthSeconds, which creates
 * COM objects and is therefore called only between CoInitialize and CoUninitialize. Findings never
 * change the result, which is 0.
 */
#include "CheckCommand.h"

#include <windows.h>
#include <dshow.h>
#include <mfapi.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include <cstdio>
#include <map>
#include <string>

namespace mfx {

namespace {

// The length in seconds of a media file as the platform reads it: a graph's first, else Media
// Foundation's (for the files no graph renders); negative when neither knows it.
double MediaLengthSeconds(const std::string& file) {
    std::wstring wide(file.begin(), file.end());
    double seconds = -1;
    IGraphBuilder* graph = nullptr;
    // DirectShow is tried first. The graph is built only to ask for its duration; it is never run.
    if (SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                   reinterpret_cast<void**>(&graph)))) {
        IMediaPosition* position = nullptr;
        REFTIME length = 0;
        // The file must be rendered before the duration is asked for. The && also means position
        // is valid inside the block and needs releasing only there.
        if (SUCCEEDED(graph->RenderFile(wide.c_str(), nullptr)) &&
            SUCCEEDED(graph->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&position)))) {
            // A length of 0 counts as unknown, so such a file goes on to Media Foundation below.
            if (SUCCEEDED(position->get_Duration(&length)) && length > 0) seconds = length;
            position->Release();
        }
        graph->Release();
    }
    if (seconds >= 0) return seconds;
    // Loaded only here: a Windows without Media Foundation (its N editions) still runs mfxrun.
    HMODULE platform = LoadLibraryA("mfplat.dll");
    HMODULE readwrite = LoadLibraryA("mfreadwrite.dll");
    using Startup = HRESULT(WINAPI*)(ULONG, DWORD);
    using Shutdown = HRESULT(WINAPI*)();
    using CreateReader = HRESULT(WINAPI*)(LPCWSTR, IMFAttributes*, IMFSourceReader**);
    auto startup = platform ? reinterpret_cast<Startup>(reinterpret_cast<void*>(GetProcAddress(platform, "MFStartup"))) : nullptr;
    auto shutdown = platform ? reinterpret_cast<Shutdown>(reinterpret_cast<void*>(GetProcAddress(platform, "MFShutdown"))) : nullptr;
    auto createReader = readwrite ? reinterpret_cast<CreateReader>(reinterpret_cast<void*>(
                                        GetProcAddress(readwrite, "MFCreateSourceReaderFromURL")))
                                  : nullptr;
    // A missing library, a missing function or a failed startup all mean "length unknown". Only
    // what did load is freed, and MFShutdown is not called because no startup succeeded.
    if (!startup || !shutdown || !createReader || FAILED(startup(MF_VERSION, MFSTARTUP_FULL))) {
        if (readwrite) FreeLibrary(readwrite);
        if (platform) FreeLibrary(platform);
        return -1;
    }
    IMFSourceReader* reader = nullptr;
    if (SUCCEEDED(createReader(wide.c_str(), nullptr, &reader))) {
        PROPVARIANT value;
        PropVariantInit(&value);
        if (SUCCEEDED(reader->GetPresentationAttribute(MF_SOURCE_READER_MEDIASOURCE, MF_PD_DURATION, &value)) &&
            value.vt == VT_UI8) {
            // The duration comes in units of 100 ns: 125000000 / 1e7 gives 12.5 s.
            seconds = static_cast<double>(value.uhVal.QuadPart) / 1e7;
        }
        PropVariantClear(&value);
        reader->Release();
    }
    // The order matters: the reader is released before the shutdown, and the libraries are freed
    // last because shutdown points into one of them.
    shutdown();
    FreeLibrary(readwrite);
    FreeLibrary(platform);
    return seconds;
}

// Both separators count, so "media\a.avi" and "media/a.avi" each give "a.avi"; a path without one
// comes back whole.
std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int CheckApplication(const app::Application& app) {
    std::printf("mfxrun: %s: %zu objects, %zu events, %zu watches: the application is sound\n", app.file.c_str(),
                app.objects.size(), app.events.size(), app.watches.size());
    // A copy, since the application is const and the warnings found here are added to its own.
    std::vector<std::string> warnings = app.warnings;

    // A successful CoInitialize, including the S_FALSE of a thread already initialised, must be
    // paired with CoUninitialize; a failed one must not be.
    const bool com = SUCCEEDED(CoInitialize(nullptr));
    std::map<int, double> lengths;  // by object, read once
    for (const app::Event& event : app.events) {
        for (const app::Action& a : event.actions) {
            // The test for a negative index has to come before app.objects is indexed with it.
            if (a.kind != app::Action::Kind::Object || a.object < 0) continue;
            const app::Object& o = app.objects[a.object];
            if (o.type != app::ObjectType::Video || o.file.empty() || a.text != "Goto time %0") continue;
            // Only a literal target is known now; other sources get their value while the
            // application runs.
            if (a.parameters.empty() || a.parameters[0].source != app::Parameter::Source::Literal) continue;
            // A length of -1 is stored as well, so a file that cannot be measured is not opened
            // again for each further action on the same object.
            if (!lengths.count(a.object)) lengths[a.object] = MediaLengthSeconds(o.file);
            const double length = lengths[a.object];
            const double target = a.parameters[0].number;
            // Seeking exactly to the end draws no warning: with a 12.5 s file, 12.5 passes and 13
            // is reported.
            if (length < 0 || target <= length) continue;
            char text[160];
            // The doubled %% prints one percent sign. A long file name is cut to fit the buffer.
            std::snprintf(text, sizeof text, ": \"Goto time %%0\" %g is past the end of %s (%.1f s long); its time is "
                          "in whole seconds", target, FileNameOf(o.file).c_str(), length);
            warnings.push_back(a.path + "/parameters/0" + text);
        }
    }
    if (com) CoUninitialize();

    for (const std::string& w : warnings) std::printf("mfxrun: warning: %s: %s\n", app.file.c_str(), w.c_str());
    return 0;
}

}  // namespace mfx
