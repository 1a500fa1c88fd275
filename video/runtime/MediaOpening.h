// Opening media into a video object: the one sequence behind creation with a file name and both
// "New file" actions, from closing what is open to playing or cueing the new file. The callers
// keep only what is theirs: the host's pause and continue, and what their answers and last errors
// make of the outcome.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/Playback.h"
#include "records/VideoRunData.h"

// Where the player window is shown once the new media is placed.
enum class PlayerShowing {
    WithVideoWindow,  // shown or hidden as rvidVisible says, the video window with it, and armed
                      // to refresh on every graph event; before playback starts
    BeforeStart,      // shown when rvidVisible is 1, before playback starts, whatever follows
    AfterStart,       // shown when rvidVisible is 1, once playback or cueing has worked
};

// What differs between opening the file the setup record names at creation and replacing the
// file of a running object.
struct OpenOrder {
    int32_t stateWhileOpening;     // the play state from the start of the open
    bool displayFirst;             // displayed and the border coloured as soon as the graph is built,
                                   // before the decoders are read; else only after the placement
    bool partlyBuiltIsEnough;      // a graph without its interfaces ends the open as it stands;
                                   // else the open goes on and fails when playback starts
    TimeFormatChoice timeFormat;   // set with a refusal ignored, or asked with a refusal failing
    bool cueBeforePlacing;         // stopped and rewound onto the first frame before the placement
    PlayerShowing showing;
};

// Creation: cued while opening, displayed at once, a partial graph is an object without media.
extern const OpenOrder OPEN_AT_CREATION;
// "New file %0": stopped while opening, the format asked, shown once started.
extern const OpenOrder OPEN_NAMED_FILE;
// "New file from selector": as "New file %0", but shown before playback starts.
extern const OpenOrder OPEN_CHOSEN_FILE;

enum class OpenOutcome {
    Started,          // built and placed, then played or cued as "Play video at start" says
    PartlyBuilt,      // no filter renders the file whole; left as it is (only when that is enough)
    NoRoom,           // the process has not the address space for another video (AddressRoom.h):
                      // nothing was opened, and CloseMedia has emptied everything
    BuildFailed,      // the graph could not be built: CloseMedia has emptied everything
    FormatRefused,    // the graph refused the time format of "Frame mode"; the graph stays unplayed
    PlacementFailed,  // a move of the player window failed; the graph stays built
    StartFailed,      // playing or cueing failed; rvidLastError is -1
};

// Builds the graph for rvidFileName and ties it to the player window: the graph's interfaces, the
// notifications, the video window as a child sized to the video, the decoders, the registration in
// the Running Object Table, the focus. S_OK, also when the table refused the registration
// (rvidRotCookie then stays 0); OPEN_GRAPH_NOT_RENDERED when no filter renders the file or the
// filters cannot be enumerated (partly set up, not a failure); negative when the build failed,
// whatever was acquired staying in the record for CloseMedia. The graph is not run.
// *renderAnswer (when given) is RenderFile's answer, as OpenGraph gives it.
HRESULT BuildMediaGraph(VideoRunData& record, HRESULT* renderAnswer = nullptr);

// Replaces whatever graph the object holds with one for rvidFileName (which must not be empty),
// and takes it as far as `order` says. rvidLastError holds the start's result (0 or -1) when it
// was reached; everything else about the last error is the caller's.
OpenOutcome OpenMedia(VideoRunData& record, const OpenOrder& order);
