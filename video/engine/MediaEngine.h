// What the routines of a video object need of the service that plays its media. Two engines stand
// behind it: the media graph, whose interfaces live in the record's documented fields, and the
// Media Foundation player, taken only for files the graph does not render, whose state lives beside
// the record (pMF). Every operation takes the record, since both engines answer through its play
// state, position mark, lengths and rate as well as through their results.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/Playback.h"
#include "records/VideoRunData.h"

class MediaEngine {
public:
    // What the engine holds at all: a routine skips its steps when the part it needs is missing,
    // as it does for a graph without that interface.
    virtual bool HasControl(const VideoRunData& r) const = 0;      // play, pause, stop, positions
    virtual bool HasVideoWindow(const VideoRunData& r) const = 0;  // the picture's window
    virtual bool HasVideoSize(const VideoRunData& r) const = 0;    // the native size, full screen
    virtual bool HasAudio(const VideoRunData& r) const = 0;        // the volume

    // Playback and positions, as engine/Playback.h gives them for the graph.
    virtual int Play(VideoRunData& r) = 0;
    virtual int Pause(VideoRunData& r) = 0;
    virtual int Stop(VideoRunData& r) = 0;
    virtual int Seek(VideoRunData& r, GUID format, double position) = 0;
    virtual double Position(VideoRunData& r, GUID format) = 0;
    virtual int32_t Length(VideoRunData& r, GUID format) = 0;
    virtual int ChooseTimeFormat(VideoRunData& r, GUID format, TimeFormatChoice choice) = 0;

    // The audio volume in hundredths of a decibel, -10000 (silence) to 0.
    virtual void SetVolume(VideoRunData& r, long hundredths) = 0;
    virtual HRESULT GetVolume(VideoRunData& r, long* hundredths) = 0;

    // The picture inside the player window (engine/PlayerWindowSizing.h gives the graph's answers).
    virtual HRESULT SizeToVideo(VideoRunData& r, int32_t multiplier, int32_t divisor) = 0;
    virtual HRESULT FitToWindow(VideoRunData& r) = 0;
    virtual void SetBorderColor(VideoRunData& r, int32_t colour) = 0;
    virtual void SetVideoVisible(VideoRunData& r, bool visible) = 0;
    // "Show": the picture given back to the player window and brought forward.
    virtual void ReattachVideo(VideoRunData& r) = 0;
    // From now on every event of the media refreshes the picture.
    virtual void RearmNotification(VideoRunData& r) = 0;
    // The player window was painted over: the picture is shown again.
    virtual void RefreshOnPaint(VideoRunData& r) = 0;
    // The picture drawn again, where the engine does not draw it itself.
    virtual void DrawPicture(VideoRunData& r) = 0;
    // The object's display step: the picture drawn where the window does not show it already.
    virtual void DisplayPicture(VideoRunData& r) = 0;
    // The media's notify message arrived: its waiting events become the play state and position
    // mark. tag is the message's lParam.
    virtual void TakeEvents(VideoRunData& r, LPARAM tag) = 0;
    // 0 back to the player window, anything else full screen (engine/ScreenMode.h).
    virtual HRESULT SetScreenMode(VideoRunData& r, int32_t mode) = 0;

    // Lets go of everything the media holds (ReleaseGraph), before another open.
    virtual void Release(VideoRunData& r) = 0;
    // Hides the player window, stops and releases the media, marks "no media" (CloseMedia).
    virtual int Close(VideoRunData& r) = 0;

protected:
    ~MediaEngine() = default;
};

// The media graph's engine, whatever the record holds.
MediaEngine& GraphEngine();

// The engine the object's media plays through: the graph unless the player holds the media.
inline MediaEngine& EngineOf(VideoRunData& r) { return r.pMF ? *r.pMF : GraphEngine(); }
inline const MediaEngine& EngineOf(const VideoRunData& r) { return r.pMF ? *r.pMF : GraphEngine(); }
