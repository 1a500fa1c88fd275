// mfxrun: the stand-in host.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AppEngine.h"
#include "AppReader.h"
#include "CatalogueCommand.h"
#include "CheckCommand.h"
#include "CommandLine.h"
#include "EditorPreview.h"
#include "FaultReport.h"
#include "FiguresReport.h"
#include "InfoReport.h"
#include "ObjectCatalog.h"
#include "RunLoop.h"
#include "TeardownWatch.h"

namespace {

// Exit codes, as docs/mfxrun.md lists them.
enum ExitCode : int {
    EXIT_OK = 0,
    EXIT_RUN_FAILED = 1,    // the run could not start, or objects or actions failed during it
    EXIT_USAGE = 2,         // the command line
    EXIT_BAD_APPLICATION = 3,  // the application file (or a reference given to --catalogue)
    EXIT_TEARDOWN_STALLED = 4,  // the run went through, but a library's teardown did not return
};

// How long one step of the way out (an object's destruction, a library's Free) may take.
constexpr DWORD TEARDOWN_BOUND_MS = 5000;

std::string ProgramDir() {
    char buffer[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return mfx::app::DirectoryOf(std::string(buffer, n));
}

// Under Wine, Direct3D draws the video window through OpenGL into a window of its own that a
// virtual display (Xvfb) leaves black and that the frame window's pictures do not contain; its GDI
// renderer draws into the window itself. Wine reads the choice per program from the registry when
// Direct3D loads (the first video opened), so it is set here, for mfxrun.exe only, unless the
// program's setting is already there (a person's own choice wins).
void PreferVideoDrawingThroughGdi() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) return;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\mfxrun.exe\\Direct3D", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    if (RegQueryValueExA(key, "renderer", nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        static const char gdi[] = "gdi";
        RegSetValueExA(key, "renderer", 0, REG_SZ, reinterpret_cast<const BYTE*>(gdi), sizeof(gdi));
    }
    RegCloseKey(key);
}

bool Read(const std::string& file, mfx::app::Application* app) {
    mfx::app::DiskProbe probe;
    mfx::app::ReadOptions options;
    options.libraryDirs.push_back(ProgramDir());
    char full[MAX_PATH] = {};
    DWORD n = GetFullPathNameA(file.c_str(), MAX_PATH, full, nullptr);
    if (n > 0 && n < MAX_PATH) options.applicationDir = mfx::app::DirectoryOf(full);
    mfx::app::ReadError error;
    auto read = mfx::app::ReadApplicationFile(file, probe, options, &error);
    if (!read) {
        std::fprintf(stderr, "mfxrun: %s\n", error.Format().c_str());
        return false;
    }
    *app = std::move(*read);
    return true;
}

// An action that failed is quiet to the host: its object only leaves a last error, listed here with
// what it was given, what the value means and how often it came.
void PrintFailures(const mfx::app::AppEngine& engine) {
    const auto& seen = engine.failures();
    if (seen.empty()) return;
    std::printf("  failures: %zu\n", seen.size());
    std::size_t shown = 0;
    for (const auto& f : seen) {
        if (++shown > 20) {
            std::printf("    ... and %zu more (see the trace)\n", seen.size() - 20);
            break;
        }
        std::string when = f.firstTurn == 0 ? "at creation" : "in turn " + std::to_string(f.firstTurn);
        if (f.times > 1) {
            when = std::to_string(f.times) + " times, from " +
                   (f.firstTurn == 0 ? std::string("creation") : "turn " + std::to_string(f.firstTurn)) +
                   " to turn " + std::to_string(f.lastTurn);
        }
        std::printf("    %s (%s)\n", mfx::app::DescribeFailure(f).c_str(), when.c_str());
    }
}

void PrintEngines(const mfx::app::AppEngine& engine) {
    std::size_t shown = 0;
    for (const auto& use : engine.engineUses()) {
        if (++shown > 20) {
            std::printf("    ... and %zu more (see the trace)\n", engine.engineUses().size() - 20);
            break;
        }
        std::string first = use.sinceTurn == 0 ? "creation" : "turn " + std::to_string(use.sinceTurn);
        std::string when = use.times > 1 ? std::to_string(use.times) + " times, the first at " + first : "from " + first;
        std::string how = use.engine == "none" ? "opened by no engine" : "through " + std::string(use.engine == "graph" ? "the graph" : use.engine);
        std::printf("  media: %s: %s %s (%s)\n", use.object.c_str(), use.file.c_str(), how.c_str(), when.c_str());
    }
}

void PrintWarnings(const mfx::app::AppEngine& engine) {
    const auto& warnings = engine.warnings();
    if (warnings.empty()) return;
    std::printf("  warnings: %zu\n", warnings.size());
    for (const std::string& w : warnings) std::printf("    %s\n", w.c_str());
}

void PrintSummary(const mfx::app::AppEngine& engine, const mfx::app::RunResult& result,
                  const mfx::CommandLine& command) {
    const auto& app = engine.app();
    std::printf("mfxrun: %s: %lld turns in %.2f s (%.1f turns a second, %d asked)%s\n", app.file.c_str(),
                static_cast<long long>(result.turns), result.seconds, result.rate, app.rate,
                result.endedByApplication ? ", ended by the application" : "");
    std::printf("  processor: %.1f %% of one core during the loop\n", 100 * result.cpuShare);
    std::printf("  objects: %d running of %zu:", engine.runningObjects(), app.objects.size());
    for (const auto& o : app.objects) std::printf(" %s (%s)", o.name.c_str(), mfx::app::ObjectTypeName(o.type));
    std::printf("\n");
    if (!command.snapshot.empty()) {
        std::printf("  pictures: %d in %s\n", engine.snapshotsWritten(), command.snapshot.c_str());
    }
    if (!command.trace.empty()) std::printf("  trace: %s\n", command.trace.c_str());
    PrintEngines(engine);
    PrintFailures(engine);
    PrintWarnings(engine);
    const auto& errors = engine.errors();
    if (errors.empty()) {
        std::printf(engine.failures().empty() ? "  errors: none\n"
                                              : "  errors: none of mfxrun's (the failures above are the objects' answers)\n");
        return;
    }
    std::printf("  errors: %zu\n", errors.size());
    std::size_t shown = 0;
    for (const std::string& e : errors) {
        if (++shown > 20) {
            std::printf("    ... and %zu more (see the trace)\n", errors.size() - 20);
            break;
        }
        std::printf("    %s\n", e.c_str());
    }
}

int Run(const mfx::CommandLine& command) {
    mfx::app::Application app;
    if (!Read(command.application, &app)) return EXIT_BAD_APPLICATION;
    if (command.mode == mfx::CommandLine::Mode::Check) return mfx::CheckApplication(app);
    if (command.mode == mfx::CommandLine::Mode::Edit) {
        std::string error;
        if (!mfx::app::RenderEditorPreview(app, command.object, command.snapshot, &error)) {
            std::fprintf(stderr, "mfxrun: %s\n", error.c_str());
            return EXIT_RUN_FAILED;
        }
        std::printf("mfxrun: editor preview of \"%s\" written to %s\n", command.object.c_str(),
                    command.snapshot.c_str());
        return EXIT_OK;
    }

    mfx::app::EngineOptions options;
    options.snapshotDir = command.snapshot;
    options.snapshotEvery = command.snapshotEvery;
    options.tracePath = command.trace;
    options.showFrame = !command.hidden;
    mfx::app::RunLimits limits;
    limits.rate = app.rate;
    limits.turns = command.turns ? command.turns : app.turns;
    limits.seconds = command.seconds ? command.seconds : app.seconds;

    mfx::app::AppEngine engine(std::move(app), options);
    std::string error;
    if (!engine.Start(&error)) {
        std::fprintf(stderr, "mfxrun: %s: %s\n", engine.app().file.c_str(), error.c_str());
        return EXIT_RUN_FAILED;
    }
    mfx::FiguresReport figures(engine, command.figuresEvery);
    if (command.figuresEvery > 0) limits.afterTurn = [&figures] { figures.AfterTurn(); };
    mfx::app::RunResult result = mfx::app::RunLoop(engine, limits);
    engine.Finish();
    PrintSummary(engine, result, command);
    if (command.figuresEvery > 0) figures.AtEnd();
    std::fflush(stdout);
    {
        mfx::TeardownWatch watch(TEARDOWN_BOUND_MS, EXIT_TEARDOWN_STALLED);
        engine.TearDown([&watch](const std::string& step) { watch.Step(step); });
    }
    return engine.errors().empty() ? EXIT_OK : EXIT_RUN_FAILED;
}

}  // namespace

int main(int argc, char** argv) {
    mfx::ReportUnhandledFaults();
    std::vector<std::string> args(argv + 1, argv + argc);
    mfx::CommandLine command;
    std::string error;
    if (!mfx::ParseCommandLine(args, &command, &error)) {
        std::fprintf(stderr, "mfxrun: %s\n%s", error.c_str(), mfx::USAGE);
        return EXIT_USAGE;
    }
    switch (command.mode) {
        case mfx::CommandLine::Mode::Help: std::printf("%s", mfx::USAGE); return EXIT_OK;
        case mfx::CommandLine::Mode::Info: return mfx::PrintLibraryInfo(command.library);
        case mfx::CommandLine::Mode::Catalogue: return mfx::RefreshCatalogueDocuments(command.documents);
        default: break;
    }
    PreferVideoDrawingThroughGdi();
    try {
        return Run(command);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mfxrun: %s\n", e.what());
        return EXIT_RUN_FAILED;
    }
}
