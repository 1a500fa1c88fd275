// A running application: the host's run-time with its libraries, surfaces and objects made from an
// application that the reader has checked, and one turn of the host's loop at a time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppModel.h"
#include "EventEngine.h"
#include "FrameCompositor.h"
#include "HostRuntime.h"
#include "HostSurfaces.h"
#include "SnapshotWriter.h"
#include "TraceWriter.h"

namespace mfx::app {

struct EngineOptions {
    std::string snapshotDir;      // empty: no pictures are written
    int snapshotEvery = -1;       // turns; -1: as the application says
    std::string tracePath;        // empty: no trace
    bool showFrame = true;        // the frame window on the screen (pictures are read from there)
};

// A last error that was not 0, with where it came from, for the run's summary.
// Calls of one routine of one object, with the same parameters, that left the same last error
// other than 0: a failure, and how often it came.
struct FailureCount {
    std::string object;
    std::string routine;
    std::string given;
    int value = 0;
    std::string meaning;
    int64_t firstTurn = 0;  // 0: at creation
    int64_t lastTurn = 0;
    int64_t times = 0;
};

// The engine a video object's media plays through, and the file, as last seen.
struct EngineUse {
    std::string object;
    std::string file;
    std::string engine;
    int64_t sinceTurn = 0;  // the first time
    int64_t times = 0;      // how often it was opened so
};

struct FrameClick {
    int x, y;  // frame coordinates
    ButtonKind button;
};

// "clip: "New file %0" with "C:\\media\\gone.avi" left last error 1: no such file, ...".
std::string DescribeFailure(const FailureCount& failure);

class AppEngine : public EventContext {
public:
    AppEngine(Application app, EngineOptions options);
    ~AppEngine() override;
    AppEngine(const AppEngine&) = delete;
    AppEngine& operator=(const AppEngine&) = delete;

    // Loads the libraries, makes the frame window, its surfaces and the objects. False (with the
    // reason) only when nothing can run; objects that fail to create are reported in errors().
    bool Start(std::string* error);
    // One turn: handle every object, evaluate the events, draw and present the frame, pump messages,
    // write the trace line and the pictures due.
    void Turn();
    bool ended() const { return ended_; }
    // The last trace line and the last picture, written when a run ends.
    void Finish();
    // Destroys the objects (each named to `step` before its DestroyRunObject), then the surfaces
    // and the host with its libraries. Once; the destructor does it silently when it has not been.
    void TearDown(const HostRuntime::TeardownStep& step = {});

    const Application& app() const { return app_; }
    int64_t turns() const { return turn_; }
    int runningObjects() const;
    const std::vector<std::string>& errors() const { return errors_; }  // creation and run errors
    // Each failure (object, routine, parameters, last error), in the order first seen.
    const std::vector<FailureCount>& failures() const { return failures_; }
    // Each file a video object played and its engine, in the order seen.
    const std::vector<EngineUse>& engineUses() const { return engineUses_; }
    // What may not be what the author meant (a seek past the end), in the order first seen.
    const std::vector<std::string>& warnings() const { return warnings_; }
    int snapshotsWritten() const { return snapshots_.written(); }
    HostSurfaces* surfaces() { return surfaces_.get(); }
    EventEngine& events() { return *events_; }
    Value Expression(int object, int code, bool* ok);

    // EventContext
    HostRuntime& Host() override { return *host_; }
    Instance* InstanceOf(int object) override;
    int64_t CurrentTurn() const override { return turn_; }
    int64_t ClockMs() const override { return ms_; }
    int64_t PreviousClockMs() const override { return previousMs_; }
    bool ClickedOn(int object, ButtonKind button) const override;
    void EndApplication() override { ended_ = true; }
    void RequestSnapshot(const std::string& name) override;
    bool SimulateClick(int x, int y, ButtonKind button, bool doubleClick, std::string* error) override;
    TurnRecord& Record() override { return record_; }
    void RoutineRan(int object, const std::string& routine, const std::string& given) override;
    void ShowValues(const std::vector<WatchValue>& values) override;

private:
    static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool LoadLibraries(std::string* error);
    bool CreateObjects(std::string* error);
    void Draw();
    void WriteSnapshot(const std::string& name);
    void WriteRecord();
    int ObjectIndexOf(const Instance& instance) const;
    // Puts a change of a video object's last error into the trace, and a failed call into the
    // trace, the summary and (the first of each kind) the console.
    void NoteLastError(int object, const std::string& routine, const std::string& given = "");
    // Puts the engine of a video object's media into the trace and the summary when it changed.
    void NoteEngine(int object);
    void NoteSeekPastTheEnd(int object, const std::string& given);
    // A blur's mask that leaves it doing other than meant: an overlay black all over or with no
    // black at all, a fixed value that names no overlay, "Enable Mask" with no mask loaded.
    void NoteMask(int object, const std::string& routine, const std::string& given);
    // Into the turn's trace line every time, and into the summary and on the console the first time.
    void Warn(const std::string& text);
    int64_t Now() const;

    Application app_;
    EngineOptions options_;
    std::unique_ptr<HostRuntime> host_;
    std::unique_ptr<HostSurfaces> surfaces_;
    std::unique_ptr<EventEngine> events_;
    ExtensionLibrary* videoLibrary_ = nullptr;
    ExtensionLibrary* blurLibrary_ = nullptr;
    std::vector<Instance*> instances_;         // by object index; null when not running
    std::vector<OverlayObject*> overlays_;     // by object index; null for other kinds
    FrameCompositor compositor_;
    TraceWriter trace_;
    SnapshotWriter snapshots_;
    TurnRecord record_;
    std::vector<std::string> pendingSnapshots_;
    std::vector<FrameClick> clicks_;
    std::vector<std::string> errors_;
    std::vector<int> lastErrors_;  // by object index: the last error as last seen (video objects)
    std::vector<FailureCount> failures_;
    std::vector<EngineUse> engineUses_;
    std::vector<std::string> engineNow_;  // by object index: "engine file" as last seen
    std::vector<bool> maskLoaded_;        // by object index: a blur holds a mask (its picture or an overlay's)
    std::vector<std::string> warnings_;
    WNDPROC previousFrameProc_ = nullptr;
    int64_t turn_ = 0;
    int64_t ms_ = 0;
    int64_t previousMs_ = 0;
    int64_t startTicks_ = 0;
    int snapshotEvery_ = 0;
    int snapshotCounter_ = 0;
    bool ended_ = false;
    bool paintPending_ = true;
    bool recordWritten_ = false;
};

}  // namespace mfx::app
