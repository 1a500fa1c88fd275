#include "engine/Playback.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "common/Truncation.h"
#include "engine/GraphNotify.h"

namespace {

// The state the graph reports within the wait, or -1 when it reports none.
OAFilterState WaitForState(IMediaControl* control) {
    OAFilterState state = -1;
    control->GetState(STATE_WAIT_MS, &state);
    return state;
}

bool IsFrameFormat(const GUID& format) {
    return std::memcmp(&format, &TIME_FORMAT_FRAME, sizeof(GUID)) == 0;
}

LONGLONG TruncateToFrame(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return std::numeric_limits<LONGLONG>::max();
    if (value <= -9.2e18) return std::numeric_limits<LONGLONG>::min();
    return static_cast<LONGLONG>(value);
}

}  // namespace

int PlayMedia(VideoRunData& record) {
    if (!record.pMC) return -1;
    record.pMC->Run();
    record.rvidFrameRate = GetFrameRate(record);
    if (WaitForState(record.pMC) == State_Running) {
        record.rvidPosMark = POS_MARK_MOVING;
        record.rvidPlayState = PLAY_STATE_PLAYING;
    }
    return 0;
}

int PauseMedia(VideoRunData& record) {
    if (!record.pMC) return -1;
    record.pMC->Pause();
    if (WaitForState(record.pMC) == State_Paused) record.rvidPlayState = PLAY_STATE_PAUSED;
    return 0;
}

int StopMedia(VideoRunData& record) {
    if (!record.pMC || !record.pMS) return -1;
    if (record.rvidPlayState == PLAY_STATE_STOPPED) return 0;

    record.pMC->Stop();
    if (WaitForState(record.pMC) == State_Stopped) record.rvidPlayState = PLAY_STATE_STOPPED;

    LONGLONG start = 0;
    LONGLONG stop = 0;
    record.pMS->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning);
    // Run then pause: the graph stands on the first frame, which the video window then shows.
    record.pMC->Run();
    record.pMC->Pause();
    record.rvidPosMark = POS_MARK_AT_START;
    return 0;
}

int SeekMedia(VideoRunData& record, GUID format, double position) {
    if (!record.pMS || !record.pMP) return -1;
    if (record.pMS->SetTimeFormat(&format) != S_OK) return -1;

    // Under Wine a seek on a graph that runs or is paused wedges its parser for good (nothing plays,
    // no end comes, every later Stop or Release waits for ever); a stopped graph seeks soundly. So
    // the graph is stopped for the seek and brought back to where it stood, which on Windows shows
    // the same: the new position playing, or the new frame standing paused.
    const OAFilterState before = record.pMC ? WaitForState(record.pMC) : State_Stopped;
    if (before == State_Running || before == State_Paused) {
        record.pMC->Stop();
        WaitForState(record.pMC);
    }

    HRESULT hr;
    if (IsFrameFormat(format)) {
        LONGLONG frame = TruncateToFrame(position);
        LONGLONG stop = 0;
        hr = record.pMS->SetPositions(&frame, AM_SEEKING_AbsolutePositioning, &stop,
                                      AM_SEEKING_NoPositioning);
    } else {
        hr = record.pMP->put_CurrentPosition(position);
    }

    if (before == State_Running) {
        record.pMC->Run();
        WaitForState(record.pMC);
    } else if (before == State_Paused) {
        record.pMC->Pause();
        WaitForState(record.pMC);
    }

    RearmNotification(record);
    if (hr != S_OK) return -1;

    if (position <= 0.1) {
        record.rvidPosMark = POS_MARK_AT_START;
        record.rvidPlayState = PLAY_STATE_CUED;
    }
    return 0;
}

double GetMediaPosition(VideoRunData& record, GUID format) {
    if (!record.pMC || !record.pMS || !record.pMP) return -1.0;
    if (record.pMS->SetTimeFormat(&format) != S_OK) return -1.0;

    if (IsFrameFormat(format)) {
        LONGLONG current = 0;
        LONGLONG stop = 0;
        record.pMS->GetPositions(&current, &stop);
        record.rvidTotalFrames = static_cast<int32_t>(stop);
        return static_cast<double>(current);
    }
    REFTIME seconds = 0.0;
    record.pMP->get_CurrentPosition(&seconds);
    return seconds * 1000.0;
}

int32_t GetMediaLength(VideoRunData& record, GUID format) {
    if (!record.pMS || !record.pMP) return -1;
    if (record.pMS->SetTimeFormat(&format) != S_OK) return -1;

    if (IsFrameFormat(format)) {
        LONGLONG frames = 0;
        record.pMS->GetDuration(&frames);
        return static_cast<int32_t>(frames);
    }
    REFTIME seconds = 0.0;
    record.pMP->get_Duration(&seconds);
    return TruncateToInt32(seconds * 1000.0);
}

double GetFrameRate(VideoRunData& record) {
    if (!record.pBV) return 0.0;
    REFTIME secondsPerFrame = 0.0;
    if (record.pBV->get_AvgTimePerFrame(&secondsPerFrame) != S_OK || secondsPerFrame == 0.0) return 0.0;
    return 1.0 / secondsPerFrame;
}

int ChooseTimeFormat(VideoRunData& record, GUID format, TimeFormatChoice choice) {
    if (choice == TimeFormatChoice::SetIt) {
        if (!record.pMS) return -1;
        return record.pMS->SetTimeFormat(&format) == S_OK ? 0 : -1;
    }
    if (!record.pMS) return 0;
    return record.pMS->IsFormatSupported(&format) == S_FALSE ? -1 : 0;
}
