/*
 * Runs an application turn by turn: Start makes the frame window, loads the libraries and creates
 * the objects, and each Turn lets the objects run, runs the events, redraws if needed and handles
 * messages. The lists of instances, overlays, last errors, engines and masks share the index of
 * the application's objects, and a null instance marks an object that is not there. What happens
 * in a turn gathers in one record, written when the next turn begins or by Finish. Finish must
 * come before TearDown, as it still needs the window.
 */
#include "AppEngine.h"

#include "LastErrorWords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AppReader.h"
#include "EditData.h"
#include "ObjectCatalog.h"
#include "SurfaceHost.h"
#include "VideoRunData.h"

namespace mfx::app {

namespace {

// FrameProc is a static function and finds its engine through this window property.
const char ENGINE_PROPERTY[] = "MfxRunEngine";

std::string Hex(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "0x%08X", static_cast<unsigned>(value));
    return buffer;
}

UINT DownMessage(ButtonKind b) {
    return b == ButtonKind::Left ? WM_LBUTTONDOWN : b == ButtonKind::Middle ? WM_MBUTTONDOWN : WM_RBUTTONDOWN;
}
UINT UpMessage(ButtonKind b) {
    return b == ButtonKind::Left ? WM_LBUTTONUP : b == ButtonKind::Middle ? WM_MBUTTONUP : WM_RBUTTONUP;
}
UINT DoubleMessage(ButtonKind b) {
    return b == ButtonKind::Left ? WM_LBUTTONDBLCLK : b == ButtonKind::Middle ? WM_MBUTTONDBLCLK : WM_RBUTTONDBLCLK;
}
WPARAM ButtonFlag(ButtonKind b) {
    return b == ButtonKind::Left ? MK_LBUTTON : b == ButtonKind::Middle ? MK_MBUTTON : MK_RBUTTON;
}

}  // namespace

AppEngine::AppEngine(Application app, EngineOptions options)
    : app_(std::move(app)), options_(std::move(options)), snapshots_(options_.snapshotDir) {
    // A negative option means none was given, and the application's own setting holds. An option
    // of 0 is a real choice and turns the regular snapshots off.
    snapshotEvery_ = options_.snapshotEvery >= 0 ? options_.snapshotEvery : app_.snapshotEvery;
}

AppEngine::~AppEngine() { TearDown(); }

// Takes things down in the reverse order of Start. A second call finds no host and does nothing,
// so the destructor can follow an explicit call.
void AppEngine::TearDown(const HostRuntime::TeardownStep& step) {
    // The old window procedure goes back first, so messages sent while objects are destroyed no
    // longer reach this engine. The window may already be gone, hence IsWindow.
    if (host_ && previousFrameProc_ && IsWindow(host_->frameWindow())) {
        SetWindowLongPtrA(host_->frameWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousFrameProc_));
        RemovePropA(host_->frameWindow(), ENGINE_PROPERTY);
    }
    previousFrameProc_ = nullptr;
    if (host_) {
        // An object may raise an event while it is being destroyed; with the callback gone it no
        // longer reaches the event engine.
        host_->onEvent = nullptr;
        // Library objects first, while the surfaces they draw into still exist; overlays go with
        // the surfaces.
        for (std::size_t i = instances_.size(); i-- > 0;) {
            if (!instances_[i] || overlays_[i]) continue;
            if (step) {
                step("DestroyRunObject of object \"" + app_.objects[i].name + "\" (" +
                     ObjectTypeName(app_.objects[i].type) + ")");
            }
            host_->DestroyObject(instances_[i]);
            instances_[i] = nullptr;
        }
    }
    // The surfaces were made with a reference to the host, so they go before it.
    surfaces_.reset();
    if (host_) host_->TearDown(step);
    host_.reset();
}

int64_t AppEngine::Now() const {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    // Multiplying before dividing keeps the milliseconds: at 10,000,000 ticks a second, 25,000,000
    // ticks give 2500.
    return counter.QuadPart * 1000 / frequency.QuadPart;
}

// On false, what was already made stays in place until TearDown or the destructor takes it down.
bool AppEngine::Start(std::string* error) {
    HostRuntimeOptions hostOptions;
    hostOptions.frameWidth = app_.frameWidth;
    hostOptions.frameHeight = app_.frameHeight;
    hostOptions.showFrame = options_.showFrame;
    hostOptions.title = app_.title;
    host_ = std::make_unique<HostRuntime>(hostOptions);
    if (!host_->frameWindow()) {
        *error = "cannot make the frame window";
        return false;
    }
    events_ = std::make_unique<EventEngine>(app_, *this);
    host_->onEvent = [this](Instance& instance, int code) {
        // An instance enters the list only after its creation has succeeded, so an event raised
        // during creation has index -1 and is dropped.
        int index = ObjectIndexOf(instance);
        if (index >= 0) events_->OnRaised(index, code);
    };

    if (!LoadLibraries(error)) return false;

    HostSurfacesOptions surfaceOptions;
    surfaceOptions.frameWidth = app_.frameWidth;
    surfaceOptions.frameHeight = app_.frameHeight;
    surfaces_ = std::make_unique<HostSurfaces>(*host_, surfaceOptions);
    if (!surfaces_->ok()) {
        *error = "cannot register the frame window's surface with MMFS2.dll";
        return false;
    }
    if (!compositor_.Load(app_, error)) return false;
    if (!snapshots_.Prepare(error)) return false;
    if (!options_.tracePath.empty()) {
        MakeDirectories(DirectoryOf(options_.tracePath));
        if (!trace_.Open(options_.tracePath, error)) return false;
    }

    HWND frame = host_->frameWindow();
    // The property must be set before the procedure is replaced. Otherwise FrameProc would find no
    // engine and pass messages to the default procedure instead of the window's own.
    SetPropA(frame, ENGINE_PROPERTY, this);
    previousFrameProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc)));

    if (!CreateObjects(error)) return false;
    // The clock starts after the objects exist, so loading and creation do not count in the turns'
    // times.
    startTicks_ = Now();
    host_->PumpMessages();
    return true;
}

bool AppEngine::LoadLibraries(std::string* error) {
    auto load = [&](const std::string& path, ObjectType type, ExtensionLibrary** out) {
        std::string why;
        ExtensionLibrary* library = host_->LoadLibrary(path, &why);
        if (!library) {
            *error = why;
            return false;
        }
        // A file can load well and still be another object's library. Its identifier is checked
        // before any object is created from it, since the edit data is built for one kind.
        uint32_t expected = KindInfo(type).identifier;
        if (library->info().identifier != expected) {
            *error = path + ": not the " + ObjectTypeName(type) + " object's library (its identifier is " +
                     Hex(library->info().identifier) + ", expected " + Hex(expected) + ")";
            return false;
        }
        *out = library;
        return true;
    };
    if (app_.usesVideo && !load(app_.videoLibrary, ObjectType::Video, &videoLibrary_)) return false;
    if (app_.usesBlur && !load(app_.blurLibrary, ObjectType::Blur, &blurLibrary_)) return false;
    return true;
}

bool AppEngine::CreateObjects(std::string* error) {
    // The lists get their full size before the first object is created, because the notes taken
    // during creation index them by object.
    instances_.assign(app_.objects.size(), nullptr);
    overlays_.assign(app_.objects.size(), nullptr);
    lastErrors_.assign(app_.objects.size(), 0);
    engineNow_.assign(app_.objects.size(), std::string());
    maskLoaded_.assign(app_.objects.size(), false);
    for (std::size_t i = 0; i < app_.objects.size(); ++i) maskLoaded_[i] = !app_.objects[i].maskPicture.empty();
    // Bank handles start at 1: the bank refuses 0, and 0 in the edit data stands for no mask
    // picture.
    uint32_t nextImage = 1;
    for (std::size_t i = 0; i < app_.objects.size(); ++i) {
        const Object& o = app_.objects[i];
        if (o.type == ObjectType::Overlay) {
            OverlayObject& overlay = surfaces_->AddOverlay(o.x, o.y, o.width, o.height);
            std::string why;
            if (!overlay.ok() || !FrameCompositor::FillOverlay(o, overlay, &why)) {
                *error = "overlay \"" + o.name + "\": " + (why.empty() ? "cannot make its surface" : why);
                return false;
            }
            // An overlay's instance belongs to the overlay, not to a library, which is why
            // TearDown passes over it.
            instances_[i] = overlay.instance();
            overlays_[i] = &overlay;
            continue;
        }
        std::vector<uint8_t> editData;
        ExtensionLibrary* library = nullptr;
        if (o.type == ObjectType::Video) {
            editData = VideoEditBytes(o);
            library = videoLibrary_;
        } else {
            uint16_t maskImage = 0;
            if (!o.maskPicture.empty()) {
                Picture picture;
                std::string problem;
                if (!LoadPicture(o.maskPicture, &picture, &problem)) {
                    *error = o.maskPicture + ": " + problem;
                    return false;
                }
                maskImage = static_cast<uint16_t>(nextImage++);
                // The picture must be in the bank before the object is created, as the edit data
                // names it by handle alone.
                if (!surfaces_->bank().AddPixels(maskImage, picture.width, picture.height, PixelWords(picture))) {
                    *error = o.maskPicture + ": the image bank refused the picture";
                    return false;
                }
            }
            editData = BlurEditBytes(o, maskImage);
            library = blurLibrary_;
        }
        LRESULT answer = 0;
        Instance* instance = host_->CreateObject(*library, editData.data(), editData.size(), o.x, o.y, &answer);
        // The answer is compared as 32 bits. In a 64-bit program a -1 returned as a 32-bit value
        // can arrive as 0xFFFFFFFF, which is not -1 as an LRESULT.
        if (static_cast<int32_t>(answer) == -1) {
            std::string message = o.path + ": object \"" + o.name + "\": CreateRunObject answered -1";
            // The record is read as video data only if it is large enough to hold that structure.
            if (o.type == ObjectType::Video && instance->recordSize >= sizeof(VideoRunData)) {
                message += " (last error " + std::to_string(instance->as<VideoRunData>().rvidLastError) + ")";
            }
            // A failed creation does not stop the run. The object's place in the list stays null,
            // and the loops over the instances skip it.
            errors_.push_back(message);
            // A failed creation leaves nothing to destroy: the host only frees the record.
            instance->created = false;
            host_->DestroyObject(instance);
            continue;
        }
        instances_[i] = instance;
        if (o.type == ObjectType::Blur && o.maskEnabled && !maskLoaded_[i])
            Warn(o.name + ": \"mask\" is on with no mask picture: the blur shows nothing until a mask is loaded");
        // Creation is noted like a routine, so an error left by it is not blamed on the first
        // action that follows.
        NoteLastError(static_cast<int>(i), "CreateRunObject");
        NoteEngine(static_cast<int>(i));
    }
    return true;
}

void AppEngine::RoutineRan(int object, const std::string& routine, const std::string& given) {
    NoteLastError(object, routine, given);
    NoteEngine(object);
    if (routine == "Goto time %0") NoteSeekPastTheEnd(object, given);
    if (object >= 0 && object < static_cast<int>(app_.objects.size()) && app_.objects[object].type == ObjectType::Blur)
        NoteMask(object, routine, given);
}

// Follows from outside whether a blur has a mask, and warns when its setting would show nothing or
// change nothing. It reads the overlay's pixels but alters no object.
void AppEngine::NoteMask(int object, const std::string& routine, const std::string& given) {
    const std::string& name = app_.objects[object].name;
    if (routine == "Enable Mask") {
        if (!maskLoaded_[object])
            Warn(name + ": \"Enable Mask\" with no mask loaded (no mask picture, no \"Load Mask from Overlay "
                 "%0\" yet): the blur shows nothing until one is");
        return;
    }
    if (routine != "Load Mask from Overlay %0") return;
    // The argument comes as text; strtol reads the leading number and gives 0 when there is none.
    const int32_t fixed = static_cast<int32_t>(std::strtol(given.c_str(), nullptr, 10));
    int source = -1;
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
        // The search does not stop at a match, so if two overlays had the same fixed value the
        // later one would be taken.
        if (overlays_[i] && overlays_[i]->fixedValue() == fixed) source = static_cast<int>(i);
    }
    if (source < 0) {
        Warn(name + ": \"Load Mask from Overlay %0\" " + given + " names no overlay: the mask stays as it was");
        return;
    }
    const Object& overlay = app_.objects[source];
    std::vector<uint32_t> words(static_cast<std::size_t>(overlay.width) * static_cast<std::size_t>(overlay.height));
    // An overlay that is empty or cannot be read gives nothing to judge, and the mask's noted
    // state stays as it was.
    if (words.empty() || !Mmfs2ReadSurfacePixels(overlays_[source]->surface(), words.data(), static_cast<int>(words.size())))
        return;
    std::size_t through = 0;
    // Any pixel that is not pure black counts as letting something through. Of 100 pixels, a count
    // of 0 or 100 brings a warning, and 30 brings none.
    for (uint32_t word : words) through += (word & 0xFFFFFF) != 0;
    const std::string from = name + ": the mask from overlay \"" + overlay.name + "\" ";
    if (through == 0) Warn(from + "is black all over: it lets nothing through, and nothing is blurred");
    else if (through == words.size()) Warn(from + "has no black: it lets everything through, as no mask does");
    maskLoaded_[object] = true;
}

// Each call goes into the turn's record, but the same text reaches the console and the run's list
// only once. The list stops at 100 different texts, and the console with it.
void AppEngine::Warn(const std::string& text) {
    record_.warnings.push_back(text);
    for (const std::string& w : warnings_) {
        if (w == text) return;
    }
    if (warnings_.size() >= 100) return;
    warnings_.push_back(text);
    // The turn number is 0 until the first Turn, so such a warning comes from creation.
    if (turn_ == 0) std::printf("mfxrun: at creation: warning: %s\n", text.c_str());
    else std::printf("mfxrun: turn %lld: warning: %s\n", static_cast<long long>(turn_), text.c_str());
    std::fflush(stdout);
}

// The object goes where it is told, also past its end (on the graph); what an author most likely
// meant instead (milliseconds where whole seconds are taken) is worth a word.
void AppEngine::NoteSeekPastTheEnd(int object, const std::string& given) {
    Instance* instance = InstanceOf(object);
    if (!instance || app_.objects[object].type != ObjectType::Video || instance->recordSize < sizeof(VideoRunData)) {
        return;
    }
    const int32_t lengthMs = instance->as<VideoRunData>().rvidTotalTime;
    const long seconds = std::strtol(given.c_str(), nullptr, 10);
    // A length of 0 or less says nothing about the end. For media of 12500 ms, 12 gives 12000 and
    // passes, while 5000 gives 5,000,000 and is warned of. The product is taken as a double
    // because a long has 32 bits on Windows.
    if (lengthMs <= 0 || static_cast<double>(seconds) * 1000.0 <= lengthMs) return;
    char text[200];
    std::snprintf(text, sizeof text, "%s: \"Goto time %%0\" %ld is past the end of its media (%.1f s long); its time "
                  "is in whole seconds", app_.objects[object].name.c_str(), seconds, lengthMs / 1000.0);
    Warn(text);
}

// Compares a video object's last error with the one noted before, so it has to run right after
// each routine for the error to be put down to the right one.
void AppEngine::NoteLastError(int object, const std::string& routine, const std::string& given) {
    Instance* instance = InstanceOf(object);
    if (!instance || app_.objects[object].type != ObjectType::Video || instance->recordSize < sizeof(VideoRunData)) {
        return;
    }
    int value = instance->as<VideoRunData>().rvidLastError;
    const bool changed = value != lastErrors_[object];
    const std::string& name = app_.objects[object].name;
    if (changed) {
        lastErrors_[object] = value;
        // A return to 0 is recorded as a change too, though it is no failure.
        record_.lastErrors.push_back(LastErrorChange{name, routine, value});
    }
    // A routine that writes the last error failed each time it leaves it other than 0; after one
    // that does not, only a change is news.
    if (value == 0 || (!changed && !RoutineSetsLastError(routine))) return;
    const std::string meaning = LastErrorMeaning(routine, value);
    record_.failures.push_back(RoutineFailure{name, routine, given, value, meaning});
    for (FailureCount& seen : failures_) {
        // Failures alike in object, routine, value and argument share one entry whose count grows.
        // The meaning is not compared, as it is worked out from routine and value.
        if (seen.object == name && seen.routine == routine && seen.value == value && seen.given == given) {
            ++seen.times;
            seen.lastTurn = turn_;
            return;
        }
    }
    // Past 1000 different failures the run's list and the console take no more; the turn's record
    // has the failure already.
    if (failures_.size() >= 1000) return;
    failures_.push_back(FailureCount{name, routine, given, value, meaning, turn_, turn_, 1});
    // The first of each kind on the console, as it happens.
    std::printf("mfxrun: %s: %s\n", turn_ == 0 ? "at creation" : ("turn " + std::to_string(turn_)).c_str(),
                DescribeFailure(failures_.back()).c_str());
    std::fflush(stdout);
}

void AppEngine::ShowValues(const std::vector<WatchValue>& values) {
    std::string line;
    for (const WatchValue& v : values) {
        record_.shown.push_back(v);
        line += line.empty() ? "" : ", ";
        line += v.label + " = ";
        if (auto* i = std::get_if<int64_t>(&v.value)) {
            line += std::to_string(*i);
        } else if (auto* d = std::get_if<double>(&v.value)) {
            char number[32];
            std::snprintf(number, sizeof number, "%.3f", *d);
            line += number;
        } else {
            // What is neither an integer nor a double is taken as text. std::get throws for
            // another type, so a new kind of value needs its own branch before this one.
            line += "\"" + std::get<std::string>(v.value) + "\"";
        }
    }
    std::printf("mfxrun: turn %lld (%.2f s): %s\n", static_cast<long long>(turn_), ms_ / 1000.0, line.c_str());
    std::fflush(stdout);
}

void AppEngine::NoteEngine(int object) {
    Instance* instance = InstanceOf(object);
    if (!instance || app_.objects[object].type != ObjectType::Video || instance->recordSize < sizeof(VideoRunData)) {
        return;
    }
    const VideoRunData& r = instance->as<VideoRunData>();
    // A graph that rendered the file holds its control; one left by a file it could not render does not.
    const char* engine = r.pMC ? "graph" : r.pMF ? "Media Foundation" : "none";
    // The length is bounded by the field's size, since a name that fills the field would have no
    // terminator.
    std::string file(r.rvidFileName, strnlen(r.rvidFileName, sizeof r.rvidFileName));
    std::string now = std::string(engine) + " " + file;
    // This runs after every routine, so the usual case is the same engine and file as before,
    // which is no news.
    if (engineNow_[object] == now) return;
    engineNow_[object] = now;
    // The empty state has been remembered above, so naming the same file again later counts as a
    // new change.
    if (file.empty() && !r.pMC && !r.pMF) return;  // no file named: nothing plays, nothing to say
    record_.engines.push_back(EngineChange{app_.objects[object].name, file, engine});
    for (EngineUse& use : engineUses_) {
        // Coming back to an earlier pair raises its count: playing A, then B, then A gives A a
        // count of 2 and B a count of 1.
        if (use.object == app_.objects[object].name && use.file == file && use.engine == engine) {
            ++use.times;
            return;
        }
    }
    if (engineUses_.size() < 1000) engineUses_.push_back(EngineUse{app_.objects[object].name, file, engine, turn_, 1});
}

std::string DescribeFailure(const FailureCount& f) {
    std::string text = f.object + ": \"" + f.routine + "\"";
    if (!f.given.empty()) text += " with " + f.given;
    text += " left last error " + std::to_string(f.value) + ": " + f.meaning;
    return text;
}

int AppEngine::runningObjects() const {
    int n = 0;
    // Overlays count as well, since their instances are in the same list.
    for (Instance* i : instances_) n += i != nullptr;
    return n;
}

Instance* AppEngine::InstanceOf(int object) {
    if (object < 0 || static_cast<std::size_t>(object) >= instances_.size()) return nullptr;
    return instances_[object];
}

int AppEngine::ObjectIndexOf(const Instance& instance) const {
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        if (instances_[i] == &instance) return static_cast<int>(i);
    }
    return -1;
}

// Looks through the clicks gathered since the last pass of the events. Turn clears them after that
// pass, so a click is seen by one pass.
bool AppEngine::ClickedOn(int object, ButtonKind button) const {
    const Instance* instance = object >= 0 && static_cast<std::size_t>(object) < instances_.size() ? instances_[object] : nullptr;
    if (!instance) return false;
    const ObjectHeader& h = *reinterpret_cast<const ObjectHeader*>(instance->record);
    for (const FrameClick& c : clicks_) {
        // The right and bottom edges are outside: an object at x = 100 with a width of 50 takes
        // 100 to 149, so objects side by side do not share a click.
        if (c.button == button && c.x >= h.x && c.x < h.x + h.width && c.y >= h.y && c.y < h.y + h.height) return true;
    }
    return false;
}

void AppEngine::RequestSnapshot(const std::string& name) {
    // The request waits until the end of the turn, when drawing is done. Unnamed ones are numbered
    // from snapshot-1.
    pendingSnapshots_.push_back(name.empty() ? "snapshot-" + std::to_string(++snapshotCounter_) : name);
}

bool AppEngine::SimulateClick(int x, int y, ButtonKind button, bool doubleClick, std::string* error) {
    // The deepest visible window under the point gets the messages, as the mouse would give them:
    // the video's player window (and so the object's click routing) when it is there.
    HWND target = host_->frameWindow();
    POINT p{x, y};
    for (;;) {
        // Each pass goes one level down, and the point is turned into the child's client
        // coordinates before the next. The walk ends when the answer is the window itself or null.
        HWND child = ChildWindowFromPointEx(target, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == target) break;
        MapWindowPoints(target, child, &p, 1);
        target = child;
    }
    if (!target) {
        *error = "no window under (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return false;
    }
    LPARAM at = MAKELPARAM(p.x, p.y);
    WPARAM flag = ButtonFlag(button);
    // A window of this thread gets the messages in its queue, handled at the end of the turn. A
    // window of another thread (a graph's video window, run by the graph) passes them on to the
    // player window when that thread gets to them, which under load can be after this turn: sent,
    // each is handled before this returns, and what it passes on waits in this thread's queue.
    const bool ours = GetWindowThreadProcessId(target, nullptr) == GetCurrentThreadId();
    auto deliver = [&](UINT message, WPARAM wParam) {
        if (ours) {
            PostMessageA(target, message, wParam, at);
            return;
        }
        DWORD_PTR answer = 0;
        // The limit of 2000 ms keeps a window whose thread does not answer from holding up the
        // run.
        SendMessageTimeoutA(target, message, wParam, at, SMTO_NORMAL, 2000, &answer);
    };
    deliver(WM_MOUSEMOVE, 0);
    deliver(DownMessage(button), flag);
    deliver(UpMessage(button), 0);
    // Windows sends a double click as down, up, double click, up: the second press comes as the
    // double-click message, not as another down.
    if (doubleClick) {
        deliver(DoubleMessage(button), flag);
        deliver(UpMessage(button), 0);
    }
    return true;
}

Value AppEngine::Expression(int object, int code, bool* ok) {
    ExpressionRef e;
    e.object = object;
    e.code = code;
    return events_->EvaluateExpression(e, ok);
}

void AppEngine::Draw() {
    WindowCanvas& canvas = surfaces_->frame();
    // The background is drawn afresh each time, which wipes what the objects drew in the last
    // frame.
    compositor_.DrawBackground(canvas, turn_);
    // In the objects' order, so that each draws over what lies under it: a blur blurs the
    // background and the overlays before it.
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        Instance* instance = instances_[i];
        if (!instance) continue;
        if (overlays_[i]) {
            if (app_.objects[i].visible) overlays_[i]->DrawOnto(canvas);
            continue;
        }
        host_->Display(*instance);
        // Displaying can leave an error too, so it is noted here before the next turn's routine
        // could be blamed.
        NoteLastError(static_cast<int>(i), "DisplayRunObject");
        // The objects set the request and leave clearing it to the host: it is met now.
        instance->header().redisplayRequest = 0;
        instance->redrawRequested = false;
    }
    canvas.Present(true);
}

void AppEngine::WriteRecord() {
    // The flag keeps a turn from being written twice, for example when Finish is called again.
    // Turn 0 has no record.
    if (turn_ == 0 || recordWritten_) return;
    for (const std::string& e : record_.errors) {
        // The record is about to be cleared, so its errors are copied to the run's list with their
        // turn, at most 1000 entries in all.
        if (errors_.size() < 1000) errors_.push_back("turn " + std::to_string(turn_) + ": " + e);
    }
    trace_.Write(record_);
    record_.Clear();
    recordWritten_ = true;
}

void AppEngine::Turn() {
    // Set when the window is asked to close; from then on a turn does nothing.
    if (ended_) return;
    // A turn's line is written when the next turn begins: what the messages handled while waiting
    // for it raised (a click forwarded by another thread's window) belongs to that turn.
    WriteRecord();
    recordWritten_ = false;
    ++turn_;
    // The counter in the run header is set before the objects run, so they see the number of this
    // turn.
    host_->runHeader().eventLoopCounter = static_cast<int32_t>(turn_);
    previousMs_ = ms_;
    ms_ = Now() - startTicks_;
    record_.turn = turn_;
    record_.ms = ms_;

    // A scrolling background changes every turn, so it forces a redraw even when no object asks
    // for one.
    bool dirty = paintPending_ || turn_ == 1 || app_.background.scrollX != 0 || app_.background.scrollY != 0;
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        Instance* instance = instances_[i];
        if (!instance || !instance->library) continue;
        LRESULT answer = instance->library->handleRunObject(instance->record);
        NoteLastError(static_cast<int>(i), "HandleRunObject");
        // The low word alone decides, whatever the high word holds.
        if ((answer & 0xFFFF) == 2) dirty = true;
    }
    events_->RunRegularPass();
    // Clicks are dropped once the events have seen them. Those that come with the messages at the
    // end of this turn wait for the next pass.
    clicks_.clear();
    // Watches are read like one more event after the others: before the objects are displayed,
    // so that "Last Error(" still shows what this turn's actions left there.
    for (const Watch& w : app_.watches) record_.watches.push_back(events_->ReadWatch(w));

    for (Instance* instance : instances_) {
        // This is asked after the events, because an action can request a redraw as well as an
        // object's own routine.
        if (instance && instance->library && (instance->header().redisplayRequest || instance->redrawRequested)) {
            dirty = true;
        }
    }
    if (dirty) {
        // Cleared before drawing, so that a request made meanwhile stands for the next turn.
        paintPending_ = false;
        Draw();
    }
    // Messages are handled before the snapshots, so what they paint can still be in the picture.
    host_->PumpMessages();

    // With 50, turns 50, 100 and so on are taken, the first as turn-000050. The name joins the
    // requested ones, which are written just below.
    if (snapshotEvery_ > 0 && turn_ % snapshotEvery_ == 0) {
        char name[32];
        std::snprintf(name, sizeof(name), "turn-%06lld", static_cast<long long>(turn_));
        pendingSnapshots_.push_back(name);
    }
    for (const std::string& name : pendingSnapshots_) WriteSnapshot(name);
    pendingSnapshots_.clear();
}

void AppEngine::WriteSnapshot(const std::string& name) {
    if (!snapshots_.enabled()) return;
    std::string why;
    std::string file = snapshots_.Write(host_->frameWindow(), name, &why);
    // The turn's record is still open here, so the error is written with this turn.
    if (file.empty()) record_.errors.push_back("snapshot " + name + ": " + why);
    else record_.snapshots.push_back(file);
}

void AppEngine::Finish() {
    if (!host_) return;
    // The messages still waiting belong to the last turn and are handled before its record is
    // written.
    host_->PumpMessages();
    WriteRecord();
    if (!snapshots_.enabled()) return;
    std::string why;
    // The last record is already written and cleared, so this error goes straight to the run's
    // list.
    if (snapshots_.Write(host_->frameWindow(), "last", &why).empty()) errors_.push_back("snapshot last: " + why);
}

LRESULT CALLBACK AppEngine::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* engine = static_cast<AppEngine*>(GetPropA(window, ENGINE_PROPERTY));
    if (!engine) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
        case WM_CLOSE:
            // The message is not passed on, since the default handling would destroy the window.
            // It stays for the last snapshot and an orderly TearDown.
            engine->ended_ = true;
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the frame's surface covers all of it
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint also marks the area as painted; without it the system would keep sending
            // WM_PAINT.
            HDC dc = BeginPaint(window, &ps);
            if (engine->surfaces_) engine->surfaces_->frame().Present(true, dc);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN: {
            ButtonKind b = message == WM_LBUTTONDOWN ? ButtonKind::Left
                           : message == WM_MBUTTONDOWN ? ButtonKind::Middle : ButtonKind::Right;
            auto& rh = engine->host_->runHeader();
            // The cast to 16 signed bits keeps coordinates left of or above the window negative:
            // 0xFFFF is -1. Adding the display origin turns window into frame coordinates, as
            // ClickedOn compares them: 30 with an origin of 200 is 230.
            engine->clicks_.push_back(FrameClick{static_cast<int16_t>(LOWORD(lParam)) + rh.displayOriginX,
                                                 static_cast<int16_t>(HIWORD(lParam)) + rh.displayOriginY, b});
            // The click is noted and still goes on to the window's earlier procedure.
            break;
        }
        default: break;
    }
    return CallWindowProcA(engine->previousFrameProc_, window, message, wParam, lParam);
}

}  // namespace mfx::app
