// The media graph behind the engine seam: each operation is the graph's own, on the interfaces the
// record holds.
#include "engine/MediaEngine.h"

#include "engine/GraphNotify.h"
#include "engine/MediaGraph.h"
#include "engine/PlayerWindowSizing.h"
#include "engine/ScreenMode.h"
#include "runtime/GraphEvents.h"

namespace {

// Forwards each operation to the graph routines and keeps no data of its own: everything it works
// on is in the record passed in.
class MediaGraphEngine final : public MediaEngine {
public:
    // These four answers are the callers' guard: several operations below use their interface
    // without checking it again.
    bool HasControl(const VideoRunData& r) const override { return r.pMC != nullptr; }
    bool HasVideoWindow(const VideoRunData& r) const override { return r.pVW != nullptr; }
    bool HasVideoSize(const VideoRunData& r) const override { return r.pBV != nullptr; }
    bool HasAudio(const VideoRunData& r) const override { return r.pBA != nullptr; }

    int Play(VideoRunData& r) override { return PlayMedia(r); }
    int Pause(VideoRunData& r) override { return PauseMedia(r); }
    int Stop(VideoRunData& r) override { return StopMedia(r); }
    int Seek(VideoRunData& r, GUID format, double position) override {
        return SeekMedia(r, format, position);
    }
    double Position(VideoRunData& r, GUID format) override { return GetMediaPosition(r, format); }
    int32_t Length(VideoRunData& r, GUID format) override { return GetMediaLength(r, format); }
    int ChooseTimeFormat(VideoRunData& r, GUID format, TimeFormatChoice choice) override {
        // The leading :: reaches the free function; without it the name would find this method,
        // which would call itself without end. RearmNotification needs it for the same reason.
        return ::ChooseTimeFormat(r, format, choice);
    }

    // Needs pBA, so HasAudio has to be asked first.
    void SetVolume(VideoRunData& r, long hundredths) override { r.pBA->put_Volume(hundredths); }
    HRESULT GetVolume(VideoRunData& r, long* hundredths) override { return r.pBA->get_Volume(hundredths); }

    HRESULT SizeToVideo(VideoRunData& r, int32_t multiplier, int32_t divisor) override {
        return InitVideoWindow(r, multiplier, divisor);
    }
    HRESULT FitToWindow(VideoRunData& r) override { return FitVideoToWindow(r); }
    void SetBorderColor(VideoRunData& r, int32_t colour) override { ::SetBorderColor(colour, r); }
    void SetVideoVisible(VideoRunData& r, bool visible) override {
        // Checks pVW itself, so a sound-only graph may be shown or hidden without effect.
        if (r.pVW) r.pVW->put_Visible(visible ? OATRUE : OAFALSE);
    }
    // Needs pVW. The owner is set again before the window is brought forward, and the notification
    // is rearmed between so that later events refresh the picture.
    void ReattachVideo(VideoRunData& r) override {
        r.pVW->put_Owner(reinterpret_cast<OAHWND>(r.rvidHWnd));
        ::RearmNotification(r);
        r.pVW->SetWindowForeground(OATRUE);
    }
    void RearmNotification(VideoRunData& r) override { ::RearmNotification(r); }
    void RefreshOnPaint(VideoRunData& r) override { RefreshVideoWindow(r); }
    void DrawPicture(VideoRunData&) override {}  // the graph's renderer draws in its own window
    void DisplayPicture(VideoRunData&) override {}
    void TakeEvents(VideoRunData& r, LPARAM tag) override { HandleGraphNotify(r, tag); }
    // The free function takes the mode first and the record second, as SetBorderColor does with
    // its colour.
    HRESULT SetScreenMode(VideoRunData& r, int32_t mode) override { return ::SetScreenMode(mode, r); }

    void Release(VideoRunData& r) override { ReleaseGraph(r); }
    int Close(VideoRunData& r) override { return CloseMedia(r); }
};

// One object serves every record, since it has no state to mix up.
MediaGraphEngine TheGraphEngine;

}  // namespace

// Returns the same object on each call. Callers do not own it, and the protected destructor of
// MediaEngine keeps them from deleting it.
MediaEngine& GraphEngine() { return TheGraphEngine; }
