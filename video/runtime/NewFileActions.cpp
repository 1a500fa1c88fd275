#include "NewFileActions.h"

#include <cstring>

#include "HostRequests.h"
#include "MediaFileDialog.h"
#include "MediaOpening.h"
#include "PathStatus.h"
#include "RunObjectEntries.h"
#include "TimeFormat.h"
#include "codecs/IndeoControls.h"
#include "engine/Placement.h"
#include "engine/Playback.h"
#include "engine/PlayerWindowSizing.h"
#include "records/VideoEditData.h"

namespace {

// rvidLastError values of the new-file actions.
constexpr int16_t NEW_FILE_OK = 0;
constexpr int16_t NEW_FILE_FAILED = -1;
constexpr int16_t NEW_FILE_NOT_FOUND = 1;
constexpr int16_t NEW_FILE_NO_WINDOW = 8;

// Copies a name that fits the 260-byte buffers whole, terminator included. A longer one is refused
// rather than cut, so that the object never opens a file other than the one named.
bool CopyWholeName(char (&target)[VIDEO_FILE_NAME_SIZE], const char* name) {
    std::size_t length = strnlen(name, sizeof(target));
    if (length >= sizeof(target)) return false;
    std::memcpy(target, name, length + 1);
    return true;
}

void FailureExit(VideoRunData& r, int32_t savedState) {
    r.rvidPlayState = savedState;
    ContinueHost(r);
    RequestRedisplay(r);
}

// The current video runs again, whatever its state was, when no new file comes.
void ResumeOldVideo(VideoRunData& r, int32_t savedState) {
    r.rvidLastError = NEW_FILE_NOT_FOUND;
    r.rvidPlayState = savedState;
    PlayMedia(r);
    ContinueHost(r);
}

// The open and its set-up, shared by both actions; false when the failure exit was taken.
bool OpenAndPlace(VideoRunData& r, int32_t savedState) {
    r.rvidLastError = static_cast<int16_t>(OpenMedia(r));
    if (r.rvidLastError == NEW_FILE_FAILED) {
        FailureExit(r, savedState);
        return false;
    }
    DetectCodecs(r);
    r.rvidLastError = static_cast<int16_t>(CheckTimeFormat(r, OptionTimeFormat(r)));
    if (r.rvidLastError == NEW_FILE_FAILED) {
        FailureExit(r, savedState);
        return false;
    }
    r.rvidTotalFrames = GetMediaLength(r, TIME_FORMAT_FRAME);
    r.rvidTotalTime = GetMediaLength(r, TIME_FORMAT_MEDIA_TIME);
    if (!PlaceAfterOpen(r)) {
        FailureExit(r, savedState);
        return false;
    }
    SetBorderColor(r.rvidBackColor, r);
    DisplayRunObject(&r);
    return true;
}

// Plays or cues the new media as the options ask; false when the failure exit was taken.
bool StartNewMedia(VideoRunData& r, int32_t savedState) {
    if (r.rvidOptions & VOPT_PLAY_AT_START) {
        r.rvidLastError = static_cast<int16_t>(PlayMedia(r));
        if (r.rvidLastError == NEW_FILE_FAILED) {
            r.rvidPosMark = POS_MARK_MOVING;
            FailureExit(r, savedState);
            return false;
        }
    } else {
        r.rvidLastError = static_cast<int16_t>(StopMedia(r));
        if (r.rvidLastError == NEW_FILE_FAILED) {
            r.rvidPosMark = POS_MARK_AT_START;
            FailureExit(r, savedState);
            return false;
        }
    }
    return true;
}

}  // namespace

LRESULT MFX_CALL NewFileAction(void* object, LPARAM param1, LPARAM) {
    if (!object) return 0;
    auto& r = *static_cast<VideoRunData*>(object);
    const char* text = reinterpret_cast<const char*>(param1);
    const int32_t savedState = r.rvidPlayState;
    r.rvidClickCode = CLICK_NONE;
    if (!r.rvidHWnd || !text || text[0] == '\0') {
        r.rvidLastError = NEW_FILE_NO_WINDOW;
        RequestRedisplay(r);
        return 0;
    }
    PauseHost(r);
    PauseMedia(r);

    char name[VIDEO_FILE_NAME_SIZE];
    if (!CopyWholeName(name, text) || !IsExistingFile(name)) {
        ResumeOldVideo(r, savedState);
        return 0;
    }
    std::memcpy(r.rvidFileName, name, sizeof(name));
    r.rvidClickCode = CLICK_NONE;

    if (!OpenAndPlace(r, savedState)) return 0;
    if (!StartNewMedia(r, savedState)) return 0;
    if (r.rvidVisible == 1) ShowWindow(r.rvidHWnd, SW_SHOWNORMAL);
    ContinueHost(r);
    return 0;
}

LRESULT MFX_CALL NewFileFromSelectorAction(void* object, LPARAM, LPARAM) {
    if (!object) return 0;
    auto& r = *static_cast<VideoRunData*>(object);
    const int32_t savedState = r.rvidPlayState;
    r.rvidClickCode = CLICK_NONE;
    if (!r.rvidHWnd) {
        r.rvidLastError = NEW_FILE_FAILED;
        RequestRedisplay(r);
        return 0;
    }
    PauseHost(r);
    StopMedia(r);

    char name[MEDIA_DIALOG_BUFFER_SIZE];
    if (!SelectMediaFile(name, FrameWindowOf(r))) {
        ResumeOldVideo(r, savedState);
        return 0;
    }
    // The dialog writes at most its buffer's size; terminate anyway before taking the name over.
    name[sizeof(name) - 1] = '\0';
    std::memcpy(r.rvidFileName, name, sizeof(name));
    r.rvidClickCode = CLICK_NONE;

    if (!OpenAndPlace(r, savedState)) return 0;
    if (r.rvidVisible == 1) ShowWindow(r.rvidHWnd, SW_SHOWNORMAL);
    if (!StartNewMedia(r, savedState)) return 0;
    ContinueHost(r);
    return 0;
}
