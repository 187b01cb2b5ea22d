// The headless host: no display. Input is queued by the test and turned into messages when
// PeekMessageA next polls; message boxes are recorded and answered from a queue; the clock is set
// by hand; failures come on demand.
#include "platform/win32/headless/headless_host.h"

#include <deque>

#include "platform/win32/core/cursor.h"
#include "platform/win32/core/fresh_process.h"
#include "platform/win32/core/host.h"
#include "platform/win32/core/input.h"
#include "platform/win32/core/message_box_style.h"
#include "platform/win32/core/stand_in.h"

namespace {

enum class EventKind { Key, SysKey, Button, Wheel, Close, Minimize, Restore, Resize, LoseFocus };

// value holds the virtual key for Key, SysKey and Button and the delta for Wheel; width and height
// are read for Resize alone. The queueing calls below fill the fields by position, so their order
// here matters.
struct Event {
    EventKind kind;
    int value = 0;
    bool down = false;
    int width = 0;
    int height = 0;
};

// The whole script of a test lives in this one object, so Install can reset it by assigning a
// fresh one. A new field needs a default here that suits a just installed host.
struct Headless {
    std::deque<Event> events;
    std::vector<headless::MessageBoxShown> boxes;
    std::deque<int> answers;
    unsigned failures = 0;  // a bit for each refusable call a test asked to fail
    std::function<void(int)> idleHook;
    int hookGeneration = 0;  // counts OnIdle calls, so a hook that replaces itself is not restored
    int idlePasses = 0;
    bool counterAvailable = true;
    std::int64_t frequency = 1000000;
    std::int64_t counter = 0;
    std::uint32_t milliseconds = 0;
    int screenWidth = 0;  // 0: no screen
    int screenHeight = 0;
};

Headless& TheHost() {
    static Headless host;
    return host;
}

// Window events of the title bar and frame go to the window with the focus, or else to the
// newest window (a minimised one has no focus).
HWND EventWindow() {
    win32::StandIn& state = win32::State();
    if (state.focusWindow != nullptr) {
        return state.focusWindow;
    }
    if (state.activeWindow != nullptr) {
        return state.activeWindow;
    }
    return state.windows.empty() ? nullptr : state.windows.back()->handle;
}

// The target window is looked up now and not when the event was queued, so an earlier event of the
// same poll can change who gets a later one. Keys and the wheel name no window at all.
void Deliver(const Event& event) {
    namespace input = win32::input;
    switch (event.kind) {
        case EventKind::Key:
            input::Key(event.value, event.down, false);
            break;
        case EventKind::SysKey:
            input::Key(event.value, event.down, true);
            break;
        case EventKind::Button: {
            HWND window = EventWindow();
            input::Button(window, event.value, event.down, 0, 0);
            break;
        }
        case EventKind::Wheel:
            input::Wheel(event.value);
            break;
        case EventKind::Close:
            input::CloseRequested(EventWindow());
            break;
        case EventKind::Minimize:
            input::Minimized(EventWindow());
            break;
        case EventKind::Restore:
            input::Restored(EventWindow());
            break;
        case EventKind::Resize:
            input::Resized(EventWindow(), event.width, event.height);
            break;
        case EventKind::LoseFocus: {
            // Unlike EventWindow, this does not fall back to the newest window: with neither a
            // focused nor an active window, null is passed on.
            HWND window = win32::State().focusWindow;
            input::FocusLost(window != nullptr ? window : win32::State().activeWindow);
            break;
        }
    }
}

void Queue(Event event) { TheHost().events.push_back(event); }

// Creation succeeds on the host side every time; a test makes CreateWindowExA fail through
// FailNext, which is asked about before this is reached.
bool CreateHostWindow(win32::Window&) { return true; }
void NoWindowChange(win32::Window&) {}

void PumpEvents() {
    // Only what was queued before this poll; what the window procedure queues waits for the next.
    auto& events = TheHost().events;
    std::size_t count = events.size();
    // With two events queued and a third added while the first is delivered, count stays 2 and the
    // third waits. The check for an empty queue covers a window procedure that calls Install,
    // which drops the remaining events.
    for (std::size_t i = 0; i < count && !events.empty(); ++i) {
        Event event = events.front();
        // The event is copied and removed before delivery, because the code it reaches may queue
        // more events or clear the queue.
        events.pop_front();
        Deliver(event);
    }
}

void Idle() {
    Headless& host = TheHost();
    // Passes count even with no hook installed: after three polls without one, a hook set then is
    // first called with 3.
    int pass = host.idlePasses++;
    if (!host.idleHook) {
        return;
    }
    // The hook may install another hook, or reset everything: it runs out of its slot.
    std::function<void(int)> hook = std::move(host.idleHook);
    // A moved-from std::function may still hold something, so the slot is emptied explicitly; the
    // test after the call relies on it being empty unless a new hook was installed.
    host.idleHook = nullptr;
    int generation = host.hookGeneration;
    hook(pass);
    Headless& after = TheHost();
    // The hook goes back only if neither OnIdle nor Install ran during the call. The empty slot
    // alone would not tell: a hook that calls OnIdle(nullptr) to stop itself also leaves it empty,
    // but has raised the generation.
    if (after.hookGeneration == generation && !after.idleHook) {
        after.idleHook = std::move(hook);
    }
}

// Returns at once instead of waiting for a click. The box is recorded before an answer is looked
// for, and a queued answer is returned without checking that the box has such a button.
int ShowBox(HWND owner, const char* text, const char* caption, UINT type) {
    Headless& host = TheHost();
    host.boxes.push_back(headless::MessageBoxShown{owner, text, caption, type});
    if (!host.answers.empty()) {
        int answer = host.answers.front();
        host.answers.pop_front();
        return answer;
    }
    return win32::DefaultAnswer(type);
}

void ShowHostCursor(bool) {}

bool Frequency(std::int64_t* frequency) {
    Headless& host = TheHost();
    *frequency = host.counterAvailable ? host.frequency : 0;
    return host.counterAvailable;
}

std::int64_t Counter() { return TheHost().counter; }

DWORD Milliseconds() { return TheHost().milliseconds; }

// True once when a failure of that kind was asked for (and forgets it).
unsigned BitOf(win32::RefusableCall call) { return 1u << static_cast<unsigned>(call); }

// Asking uses the failure up: the bit is cleared whatever it was, and other calls keep theirs.
// With bits 101 set, the call of value 2 is refused and 001 remains.
bool Refuses(win32::RefusableCall call) {
    unsigned& failures = TheHost().failures;
    bool fail = (failures & BitOf(call)) != 0;
    failures &= ~BitOf(call);
    return fail;
}

// Both sizes must be positive to count as a screen; otherwise the outputs are left untouched and
// the caller must go by the result.
bool ScreenSize(int* width, int* height) {
    if (TheHost().screenWidth <= 0 || TheHost().screenHeight <= 0) return false;
    *width = TheHost().screenWidth;
    *height = TheHost().screenHeight;
    return true;
}

constexpr win32::Host headlessHost = {
    .CreateWindow = CreateHostWindow,
    .DestroyWindow = NoWindowChange,
    .ApplyStyle = NoWindowChange,
    .ApplyRect = NoWindowChange,
    .ApplyVisible = NoWindowChange,
    .ApplyTitle = NoWindowChange,
    .ApplyIcon = NoWindowChange,
    .Minimize = NoWindowChange,
    .Restore = NoWindowChange,
    .Raise = NoWindowChange,
    .Focus = NoWindowChange,
    .PumpEvents = PumpEvents,
    .Idle = Idle,
    .MessageBox = ShowBox,
    .ShowCursor = ShowHostCursor,
    .PerformanceFrequency = Frequency,
    .PerformanceCounter = Counter,
    .Milliseconds = Milliseconds,
    .ScreenSize = ScreenSize,
    .Refuses = Refuses,
};

}  // namespace

namespace win32 {

const Host& CurrentHost() { return headlessHost; }

}  // namespace win32

namespace headless {

// The generation outlives the reset and moves on by one, say from 4 to 5. If an idle hook calls
// Install, Idle then sees a different number and does not put the old hook back into the fresh
// host.
void Install() {
    win32::ResetStandIn();
    int generation = TheHost().hookGeneration;
    TheHost() = Headless{};
    TheHost().hookGeneration = generation + 1;
}

// This is the live record, not a copy: later boxes appear in it, and ClearMessageBoxes or Install
// empties it, so references to its elements should not be kept across those calls.
const std::vector<MessageBoxShown>& MessageBoxes() { return TheHost().boxes; }

void ClearMessageBoxes() { TheHost().boxes.clear(); }

void AnswerNextMessageBox(int answer) { TheHost().answers.push_back(answer); }

// One bit per kind means requests do not add up: asking twice before the call still fails it only
// once.
void FailNext(Failure failure) { TheHost().failures |= BitOf(failure); }

void SetScreenSize(int width, int height) {
    TheHost().screenWidth = width;
    TheHost().screenHeight = height;
}

void PressKey(int virtualKey) { Queue(Event{EventKind::Key, virtualKey, true}); }

void ReleaseKey(int virtualKey) { Queue(Event{EventKind::Key, virtualKey, false}); }

void PressSysKey(int virtualKey) { Queue(Event{EventKind::SysKey, virtualKey, true}); }

void ReleaseSysKey(int virtualKey) { Queue(Event{EventKind::SysKey, virtualKey, false}); }

void MouseButton(int virtualKey, bool down) { Queue(Event{EventKind::Button, virtualKey, down}); }

void Wheel(int delta) { Queue(Event{EventKind::Wheel, delta}); }

void CloseButton() { Queue(Event{EventKind::Close}); }

void Minimize() { Queue(Event{EventKind::Minimize}); }

void Restore() { Queue(Event{EventKind::Restore}); }

void Resize(int clientWidth, int clientHeight) {
    // The 0 and false only fill value and down, which a resize does not use, to reach width and
    // height.
    Queue(Event{EventKind::Resize, 0, false, clientWidth, clientHeight});
}

void LoseFocus() { Queue(Event{EventKind::LoseFocus}); }

// Replaces the previous hook but leaves the pass count running. An empty function removes the
// hook.
void OnIdle(std::function<void(int idlePass)> hook) {
    Headless& host = TheHost();
    host.idleHook = std::move(hook);
    host.hookGeneration++;
}

// The counter keeps its value; only the frequency and the availability change.
void SetPerformanceCounter(bool available, std::int64_t frequency) {
    Headless& host = TheHost();
    host.counterAvailable = available;
    host.frequency = frequency;
}

void SetCounter(std::int64_t value) { TheHost().counter = value; }

// Moves the performance counter alone; the millisecond clock stands still until SetMilliseconds.
void AdvanceCounter(std::int64_t ticks) { TheHost().counter += ticks; }

void SetMilliseconds(std::uint32_t value) { TheHost().milliseconds = value; }

int CursorDisplayCount() { return win32::CursorCount(); }

std::vector<HWND> Windows() {
    std::vector<HWND> windows;
    for (auto& window : win32::State().windows) {
        windows.push_back(window->handle);
    }
    return windows;
}

HWND FocusedWindow() { return win32::State().focusWindow; }

}  // namespace headless
