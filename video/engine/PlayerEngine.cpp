#include "engine/PlayerEngine.h"

#include <cmath>
#include <memory>
#include <new>

#include "common/ModuleState.h"
#include "common/Truncation.h"
#include "engine/GraphNotify.h"
#include "engine/MediaEngine.h"
#include "engine/MediaFileKind.h"
#include "engine/MediaGraph.h"
#include "engine/PlayerWindowSizing.h"
#include "engine/ScreenMode.h"
#include "mediafoundation/MfPlayer.h"

namespace {

constexpr double UNITS_PER_SECOND = 1e7;         // the player's 100-nanosecond units
constexpr double UNITS_PER_MILLISECOND = 1e4;
// A position this close below a frame's start counts as that frame: the player's times are the
// frame times rounded to its units.
constexpr LONGLONG FRAME_TOLERANCE = 500;

bool IsFrameFormat(const GUID& format) { return IsEqualGUID(format, TIME_FORMAT_FRAME) != 0; }

class PlayerMediaEngine final : public MediaEngine {
public:
    explicit PlayerMediaEngine(std::unique_ptr<MfPlayer> player) : player_(std::move(player)) {}

    bool HasControl(const VideoRunData&) const override { return true; }
    bool HasVideoWindow(const VideoRunData&) const override { return true; }
    bool HasVideoSize(const VideoRunData&) const override { return true; }
    bool HasAudio(const VideoRunData&) const override { return true; }

    int Play(VideoRunData& r) override {
        // A graph that has ended still runs, at its end, until it is stopped or moved: playing it
        // again changes the state fields only.
        if (player_->GetState() != MfPlayer::State::Ended) player_->Play();
        running_ = true;
        r.rvidFrameRate = FrameRate();
        if (player_->GetState() == MfPlayer::State::Playing ||
            player_->GetState() == MfPlayer::State::Ended) {
            r.rvidPosMark = POS_MARK_MOVING;
            r.rvidPlayState = PLAY_STATE_PLAYING;
        }
        return 0;
    }

    int Pause(VideoRunData& r) override {
        running_ = false;
        if (player_->GetState() == MfPlayer::State::Ended) {
            r.rvidPlayState = PLAY_STATE_PAUSED;
            return 0;
        }
        player_->Pause();
        if (player_->GetState() == MfPlayer::State::Paused) r.rvidPlayState = PLAY_STATE_PAUSED;
        return 0;
    }

    int Stop(VideoRunData& r) override {
        if (r.rvidPlayState == PLAY_STATE_STOPPED) return 0;
        running_ = false;
        if (SUCCEEDED(player_->Cue(0))) r.rvidPlayState = PLAY_STATE_STOPPED;
        r.rvidPosMark = POS_MARK_AT_START;
        return 0;
    }

    int Seek(VideoRunData& r, GUID format, double position) override {
        if (!TakesFormat(format)) return -1;
        const double units = IsFrameFormat(format)
                                 ? std::trunc(position) * static_cast<double>(player_->FrameDuration())
                                 : position * UNITS_PER_SECOND;
        if (std::isnan(units)) return -1;
        // A time outside the clip is taken as a graph takes it: the clip goes to its end, where a
        // running one ends at once.
        const LONGLONG duration = player_->Duration();
        const LONGLONG target = units < 0.0 || units > static_cast<double>(duration) ? duration
                                                                                      : static_cast<LONGLONG>(units);

        const bool ended = player_->GetState() == MfPlayer::State::Ended;
        if (FAILED(player_->Seek(target))) return -1;
        // A graph that ran to its end runs on from where it is moved.
        if (ended && running_) player_->Play();

        if (position <= 0.1) {
            r.rvidPosMark = POS_MARK_AT_START;
            r.rvidPlayState = PLAY_STATE_CUED;
        }
        return 0;
    }

    double Position(VideoRunData& r, GUID format) override {
        if (!TakesFormat(format)) return -1.0;
        LONGLONG position = 0;
        if (FAILED(player_->GetPosition(&position))) position = 0;
        if (!IsFrameFormat(format)) return static_cast<double>(position) / UNITS_PER_MILLISECOND;
        r.rvidTotalFrames = Length(r, format);
        return static_cast<double>((position + FRAME_TOLERANCE) / player_->FrameDuration());
    }

    int32_t Length(VideoRunData&, GUID format) override {
        if (!TakesFormat(format)) return -1;
        const LONGLONG duration = player_->Duration();
        if (!IsFrameFormat(format)) return TruncateToInt32(static_cast<double>(duration) / UNITS_PER_MILLISECOND);
        const LONGLONG frame = player_->FrameDuration();
        // Whole frames, as a graph counts them; the tolerance covers the frame time's rounding.
        return TruncateToInt32(static_cast<double>((duration + FRAME_TOLERANCE) / frame));
    }

    int ChooseTimeFormat(VideoRunData&, GUID format, TimeFormatChoice) override {
        // Both choices refuse what this engine cannot count, as a graph refuses frames for audio.
        return TakesFormat(format) ? 0 : -1;
    }

    void SetVolume(VideoRunData&, long hundredths) override { player_->SetVolume(hundredths); }
    HRESULT GetVolume(VideoRunData&, long* hundredths) override { return player_->GetVolume(hundredths); }

    HRESULT SizeToVideo(VideoRunData& r, int32_t multiplier, int32_t divisor) override {
        if (!player_->HasVideo()) return E_NOINTERFACE;
        if (divisor == 0) return E_INVALIDARG;
        const SIZE native = player_->NativeSize();
        const int32_t width = static_cast<int32_t>(native.cx) * multiplier / divisor;
        const int32_t height = static_cast<int32_t>(native.cy) * multiplier / divisor;
        SetWindowPos(r.rvidHWnd, nullptr, PLAYER_PARK_X, PLAYER_PARK_Y,
                     width + 2 * GetSystemMetrics(SM_CXEDGE), height + 2 * GetSystemMetrics(SM_CYEDGE),
                     SWP_NOOWNERZORDER);
        return S_OK;
    }

    HRESULT FitToWindow(VideoRunData& r) override {
        DrawPicture(r);
        return S_OK;
    }

    void SetBorderColor(VideoRunData& r, int32_t colour) override {
        borderColour_ = static_cast<COLORREF>(colour);
        DrawPicture(r);
    }

    void SetVideoVisible(VideoRunData& r, bool visible) override {
        pictureShown_ = visible;
        // Full screen shows the picture, so it is hidden and shown with it, as a graph's video
        // window is in full screen.
        if (fullScreen_ && IsShown(fullScreen_) != visible) ShowWindow(fullScreen_, visible ? SW_SHOW : SW_HIDE);
        if (visible) DrawPicture(r);
        else if (r.rvidHWnd) InvalidateRect(r.rvidHWnd, nullptr, TRUE);
    }

    void ReattachVideo(VideoRunData& r) override { DrawPicture(r); }
    void RearmNotification(VideoRunData&) override {}  // every new frame is drawn anyway

    void RefreshOnPaint(VideoRunData& r) override {
        ShowWindow(r.rvidHWnd, SW_SHOW);
        pictureShown_ = true;
        DrawPicture(r);
    }

    void DrawPicture(VideoRunData& r) override {
        drawn_ = {};
        const Picture place = PictureOf(r);
        if (!place.target) return;
        HDC dc = GetDC(place.target);
        if (!dc) return;
        FillBars(dc, place.client, place.picture);
        unsigned serial = 0;
        const bool framed = player_->DrawFrame(dc, place.picture, &serial);
        if (!framed) FillRect(dc, &place.picture, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(place.target, dc);
        if (framed) drawn_ = {place, serial, borderColour_};
    }

    // What is drawn stays in the window until something paints over it, and then the window is told
    // (WM_PAINT draws it again), as a graph's renderer window is: a host's frame window clips its
    // children. So a display draws only where the frame, the place or the colour changed since, which
    // spares a copy of the window's pixels at every turn of a host that redraws every turn.
    void DisplayPicture(VideoRunData& r) override {
        const Picture place = PictureOf(r);
        if (drawn_.place.target && place.target == drawn_.place.target && EqualRect(&place.client, &drawn_.place.client) &&
            EqualRect(&place.picture, &drawn_.place.picture) && borderColour_ == drawn_.border &&
            player_->ShownSerial() == drawn_.serial)
            return;
        DrawPicture(r);
    }

    void TakeEvents(VideoRunData& r, LPARAM) override {
        MfPlayer::Event event;
        while (player_->TakeEvent(&event)) {
            switch (event) {
                case MfPlayer::Event::Ended:
                    r.rvidPosMark = POS_MARK_AT_END;
                    r.rvidPlayState = PLAY_STATE_STOPPED;
                    break;
                case MfPlayer::Event::NewFrame:
                    // A display of the host's may have drawn this frame already, between its showing
                    // and this event.
                    DisplayPicture(r);
                    break;
                case MfPlayer::Event::Failed:
                    // The end follows: the playback stops there as at the end of the media.
                    r.rvidLastError = -1;
                    break;
            }
        }
    }

    HRESULT SetScreenMode(VideoRunData& r, int32_t mode) override;

    void Release(VideoRunData& r) override {
        LeaveFullScreen();
        r.pMF = nullptr;
        delete this;
    }

    int Close(VideoRunData& r) override {
        ShowWindow(r.rvidHWnd, SW_HIDE);
        r.rvidPlayState = PLAY_STATE_STOPPED;
        r.rvidAudioOnly = 1;
        Release(r);
        MarkNoMedia(r);
        return 0;
    }

private:
    ~PlayerMediaEngine() { LeaveFullScreen(); }

    // Frames need a known frame duration; time always counts.
    bool TakesFormat(const GUID& format) const {
        return !IsFrameFormat(format) || (player_->HasVideo() && player_->FrameDuration() > 0);
    }

    double FrameRate() const {
        const LONGLONG frame = player_->FrameDuration();
        return player_->HasVideo() && frame > 0 ? UNITS_PER_SECOND / static_cast<double>(frame) : 0.0;
    }

    // The border colour around a kept-aspect picture, only where the picture does not go.
    void FillBars(HDC dc, const RECT& client, const RECT& picture) const {
        if (EqualRect(&client, &picture)) return;
        HBRUSH brush = CreateSolidBrush(borderColour_);
        if (!brush) return;
        const RECT bars[] = {{client.left, client.top, client.right, picture.top},
                             {client.left, picture.bottom, client.right, client.bottom},
                             {client.left, picture.top, picture.left, picture.bottom},
                             {picture.right, picture.top, client.right, picture.bottom}};
        for (const RECT& bar : bars)
            if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, brush);
        DeleteObject(brush);
    }

    static bool IsShown(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

    HRESULT EnterFullScreen(VideoRunData& r);
    // Every way out of full screen comes here: "Normal video", and the media let go of by a new
    // file, a close or the object's end. The mode is the module's: with the window gone no video
    // is full screen any more, whatever file comes next.
    void LeaveFullScreen() {
        HWND window = fullScreen_;
        if (!window) return;
        fullScreen_ = nullptr;  // nothing draws into it while it goes
        // Owned by the host's frame window, it has already gone if that window went first.
        if (IsWindow(window)) DestroyWindow(window);
        ResetScreenMode();
    }

    // Where the picture goes: the window (none when nothing is to be drawn), its client area and the
    // picture's rectangle in it.
    struct Picture {
        HWND target = nullptr;
        RECT client{};
        RECT picture{};
    };
    Picture PictureOf(const VideoRunData& r) const {
        Picture place;
        HWND target = fullScreen_ ? fullScreen_ : r.rvidHWnd;
        // The window's own style: a host may draw its frame window only later, or never show it.
        if (!target || !player_->HasVideo() || !pictureShown_ || !IsShown(target)) return place;
        place.target = target;
        GetClientRect(target, &place.client);
        place.picture = place.client;
        const SIZE native = player_->NativeSize();
        const RECT& client = place.client;
        if (r.rvidKeepAspect == 1 && native.cx > 0 && native.cy > 0 && client.right > 0 && client.bottom > 0) {
            const RECT fit = AspectRectangle(client.right, client.bottom, native.cx, native.cy);
            place.picture = {fit.left, fit.top, fit.left + fit.right, fit.top + fit.bottom};
        }
        return place;
    }

    std::unique_ptr<MfPlayer> player_;
    struct Drawn {
        Picture place;
        unsigned serial = 0;
        COLORREF border = 0;
    } drawn_;  // the last picture drawn whole; no target when none
    COLORREF borderColour_ = 0;
    bool pictureShown_ = true;
    bool running_ = false;  // what a graph would be doing: run since the last pause or stop
    HWND fullScreen_ = nullptr;
};

// Full screen is a window of the player class over the whole monitor of the player window, drawn
// into as the player window is (letterbox and border colour included); the player window stays where
// the object is, undrawn until the video comes back to it. The window is owned by the host's frame
// window: it stays above it, has no button of its own on the task bar and goes with the application.
// It is not topmost, so that the file selector and the message boxes of the application, which the
// user must answer, come over it. It has no record: its procedure reaches the object through the
// player window named in its drain property. Unlike the graph's switch it takes no mouse capture,
// which would send the clicks on the picture elsewhere.
HRESULT PlayerMediaEngine::EnterFullScreen(VideoRunData& r) {
    // Another object may have taken the module's mode back to the player window meanwhile.
    if (fullScreen_) {
        DrawPicture(r);
        return S_OK;
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoA(MonitorFromWindow(r.rvidHWnd, MONITOR_DEFAULTTOPRIMARY), &monitor)) return E_FAIL;
    const RECT& area = monitor.rcMonitor;
    // Made hidden: its procedure must find the player window before its first paint.
    HWND window = CreateWindowExA(0, PLAYER_WINDOW_CLASS, nullptr, WS_POPUP, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top,
                                  GetAncestor(r.rvidHWnd, GA_ROOT), nullptr, ModuleInstance, nullptr);
    if (!window) {
        const DWORD error = GetLastError();
        return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }
    if (!SetPropA(window, PLAYER_DRAIN_PROPERTY, r.rvidHWnd)) {
        DestroyWindow(window);
        return E_OUTOFMEMORY;
    }
    fullScreen_ = window;
    if (pictureShown_) ShowWindow(window, SW_SHOW);
    DrawPicture(r);
    return S_OK;
}

HRESULT PlayerMediaEngine::SetScreenMode(VideoRunData& r, int32_t mode) {
    if (mode == CurrentScreenMode) return 0;
    if (r.rvidAudioOnly == 1) return -1;
    if (mode == 0) {
        LeaveFullScreen();
        UpdateWindow(r.rvidHWnd);
        DrawPicture(r);  // the player window was left undrawn meanwhile
    } else {
        const HRESULT hr = EnterFullScreen(r);
        if (FAILED(hr)) return hr;
    }
    CurrentScreenMode = mode;
    return 0;
}

}  // namespace

bool OpenWithPlayer(VideoRunData& r) {
    WCHAR name[VIDEO_FILE_NAME_SIZE];
    // Only disk files: a device or a pipe would hold the player's first read as it would a graph's.
    if (!WideFileName(r.rvidFileName, name) || !IsDiskFile(name)) return false;

    std::unique_ptr<MfPlayer> player;
    if (FAILED(MfPlayer::Open(name, r.rvidHWnd, WM_PLAYERNOTIFY, &player)) || !player) return false;
    auto* engine = new (std::nothrow) PlayerMediaEngine(std::move(player));
    if (!engine) return false;
    // The partial graph stays until the player has the file: a file neither opens is left as a
    // graph leaves it.
    ReleaseGraph(r);
    r.pMF = engine;

    r.rvidAudioOnly = 1;
    if (engine->SizeToVideo(r, 1, 1) == S_OK) {
        r.rvidAudioOnly = 0;
        ResetScreenMode();
    } else {
        InitPlayerWindow(r.rvidHWnd);
    }
    engine->FitToWindow(r);
    SetFocus(r.rvidHWnd);
    return true;
}
