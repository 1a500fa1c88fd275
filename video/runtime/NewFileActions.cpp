#include "runtime/NewFileActions.h"

#include "engine/MediaEngine.h"
#include "events/HostRequests.h"
#include "records/EditDataFields.h"
#include "runtime/MediaFileDialog.h"
#include "runtime/MediaOpening.h"
#include "runtime/PathStatus.h"

namespace {

// The current video runs again, whatever its state was, when no new file comes.
void ResumeOldVideo(VideoRunData& r, int32_t savedState) {
    r.rvidLastError = LAST_ERROR_NO_FILE;
    r.rvidPlayState = savedState;
    EngineOf(r).Play(r);
    ContinueHost(r);
}

// Opens the name now in rvidFileName and ends the action: the host continues either way, and on
// every failure the saved play state comes back and the object asks to be displayed again.
void OpenNewFile(VideoRunData& r, const OpenOrder& order, int32_t savedState) {
    r.rvidClickCode = CLICK_NONE;
    switch (OpenMedia(r, order)) {
        case OpenOutcome::Started:
            ContinueHost(r);
            return;
        case OpenOutcome::PlacementFailed:
            r.rvidLastError = LAST_ERROR_NONE;
            break;
        case OpenOutcome::NoRoom:
            r.rvidLastError = LAST_ERROR_NO_ROOM;
            break;
        default:
            r.rvidLastError = LAST_ERROR_FAILED;
            break;
    }
    r.rvidPlayState = savedState;
    ContinueHost(r);
    RequestRedisplay(r.header);
}

}  // namespace

LRESULT MFX_CALL NewFileAction(void* object, LPARAM param1, LPARAM) {
    if (!object) return 0;
    auto& r = *static_cast<VideoRunData*>(object);
    const char* text = reinterpret_cast<const char*>(param1);
    const int32_t savedState = r.rvidPlayState;
    r.rvidClickCode = CLICK_NONE;
    if (!r.rvidHWnd || !text || text[0] == '\0') {
        r.rvidLastError = LAST_ERROR_NO_WINDOW;
        RequestRedisplay(r.header);
        return 0;
    }
    PauseHost(r);
    EngineOf(r).Pause(r);

    char name[VIDEO_FILE_NAME_SIZE];
    if (!editfields::CopyWholeName(name, sizeof(name), text, sizeof(name)) || !IsExistingFile(name)) {
        ResumeOldVideo(r, savedState);
        return 0;
    }
    editfields::CopyBoundedName(r.rvidFileName, sizeof(r.rvidFileName), name, sizeof(name));
    OpenNewFile(r, OPEN_NAMED_FILE, savedState);
    return 0;
}

LRESULT MFX_CALL NewFileFromSelectorAction(void* object, LPARAM, LPARAM) {
    if (!object) return 0;
    auto& r = *static_cast<VideoRunData*>(object);
    const int32_t savedState = r.rvidPlayState;
    r.rvidClickCode = CLICK_NONE;
    if (!r.rvidHWnd) {
        r.rvidLastError = LAST_ERROR_FAILED;
        RequestRedisplay(r.header);
        return 0;
    }
    PauseHost(r);
    EngineOf(r).Stop(r);

    char name[MEDIA_DIALOG_BUFFER_SIZE];
    if (!SelectMediaFile(name, FrameWindowOf(r))) {
        ResumeOldVideo(r, savedState);
        return 0;
    }
    // The dialog writes at most its buffer's size; the copy ends the name inside the field anyway.
    editfields::CopyBoundedName(r.rvidFileName, sizeof(r.rvidFileName), name, sizeof(name));
    OpenNewFile(r, OPEN_CHOSEN_FILE, savedState);
    return 0;
}
