// PeekMessageA, TranslateMessage, DispatchMessageA, SendMessageA, PostMessageA, PostQuitMessage.
//
// [X] PM_REMOVE and PM_NOREMOVE, a window filter (null: all; (HWND)-1: thread messages only) and a
//     message range (0, 0: all)
// [X] host events are pumped first; sent messages reach the window procedure during the pump
// [X] WM_QUIT after every other posted message, wParam = the exit code
// [X] TranslateMessage posts WM_CHAR / WM_SYSCHAR for keys that type a character
// [ ] no WM_PAINT, timers or hooks
#include "platform/win32/core/message_queue.h"

#include <cstddef>
#include <cstring>

#include "platform/win32/core/host.h"
#include "platform/win32/core/key_state.h"
#include "platform/win32/core/process_state.h"
#include "platform/win32/core/stand_in.h"

namespace win32 {

namespace {

// The posted messages, oldest first, in storage of their own: posting and removing allocate
// nothing, so neither do frames in which keys arrive. Win32 refuses posts beyond 10,000 messages.
class PostedMessages {
public:
    using iterator = MSG*;
    iterator begin() { return messages; }
    iterator end() { return messages + count; }
    bool Full() const { return count == capacity; }
    void push_back(const MSG& msg) {
        if (!Full()) messages[count++] = msg;
    }
    void push_front(const MSG& msg) {
        if (Full()) return;
        std::memmove(messages + 1, messages, count * sizeof(MSG));
        messages[0] = msg;
        ++count;
    }
    iterator erase(iterator it) {
        std::memmove(it, it + 1, static_cast<std::size_t>(end() - it - 1) * sizeof(MSG));
        --count;
        return it;
    }
    void clear() { count = 0; }

private:
    static constexpr std::size_t capacity = 10000;
    MSG messages[capacity];
    std::size_t count = 0;
};

struct Queue {
    PostedMessages posted;
    bool quitPending = false;
    int quitCode = 0;
};

Queue& TheQueue() { return ProcessPart<Queue>(); }

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = CurrentHost().Milliseconds();
    msg.pt = input::CursorPosition();
    return msg;
}

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    if (window == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) {
        if (msg.hwnd != nullptr) {
            return false;
        }
    } else if (window != nullptr && msg.hwnd != window) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return msg.message >= filterMin && msg.message <= filterMax;
}

bool QuitMatches(UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (WM_QUIT >= filterMin && WM_QUIT <= filterMax);
}

// The character a key types, as the US layout gives it; 0 for keys that type none.
char CharacterOf(WPARAM virtualKey, bool shift) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return static_cast<char>(shift ? virtualKey : virtualKey - 'A' + 'a');
    }
    if (virtualKey >= '0' && virtualKey <= '9' && !shift) {
        return static_cast<char>(virtualKey);
    }
    switch (virtualKey) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_ESCAPE:
            return 0x1B;
        case VK_BACK:
            return '\b';
        case VK_TAB:
            return '\t';
        default:
            return 0;
    }
}

}  // namespace

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TheQueue().posted.push_back(MakeMessage(window, message, wParam, lParam));
}

void PostNext(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TheQueue().posted.push_front(MakeMessage(window, message, wParam, lParam));
}

void RemoveMessagesOf(HWND window) {
    auto& posted = TheQueue().posted;
    for (auto it = posted.begin(); it != posted.end();) {
        it = it->hwnd == window ? posted.erase(it) : it + 1;
    }
}

}  // namespace win32

using win32::TheQueue;

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
    const win32::Host& host = win32::CurrentHost();
    host.PumpEvents();
    auto& queue = TheQueue();
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (win32::Matches(*it, window, filterMin, filterMax)) {
            if (msg != nullptr) {
                *msg = *it;
            }
            if (removeMessage & PM_REMOVE) {
                win32::input::Retrieved(*it);
                queue.posted.erase(it);
            }
            return TRUE;
        }
    }
    if (queue.quitPending && win32::QuitMatches(filterMin, filterMax)) {
        if (msg != nullptr) {
            *msg = win32::MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
        }
        if (removeMessage & PM_REMOVE) {
            queue.quitPending = false;
        }
        return TRUE;
    }
    host.Idle();
    return FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    char character = win32::CharacterOf(msg->wParam, win32::input::WasDownWhenRetrieved(VK_SHIFT));
    if (character == 0 || win32::input::WasDownWhenRetrieved(VK_CONTROL)) {
        return FALSE;
    }
    UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    win32::PostNext(msg->hwnd, charMessage, static_cast<unsigned char>(character), msg->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == nullptr) {
        return 0;
    }
    if (win32::LiveWindow(msg->hwnd) == nullptr) {
        return 0;
    }
    return win32::Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (win32::LiveWindow(window) == nullptr) {
        return 0;
    }
    return win32::Send(window, message, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && win32::LiveWindow(window) == nullptr) {
        return FALSE;
    }
    if (TheQueue().posted.Full()) {
        return FALSE;  // as Win32 refuses a post once the queue holds its limit
    }
    win32::Post(window, message, wParam, lParam);
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
    auto& queue = TheQueue();
    queue.quitPending = true;
    queue.quitCode = exitCode;
}
