// RegisterClassExA and UnregisterClassA, with Win32's rules: a class is known by its name (compared
// without regard to case) or its atom together with the instance that registered it; it cannot be
// registered twice for one instance, nor unregistered while it still has windows.
#include <cctype>
#include <string>

#include "platform/win32/core/classes.h"
#include "platform/win32/core/host.h"
#include "platform/win32/core/stand_in.h"

namespace win32 {

namespace {

// Class atoms of Win32 lie from 0xC000 up; one per name, as in the atom table.
constexpr ATOM firstClassAtom = 0xC000;

// The cast to unsigned char matters: std::tolower is undefined for a negative value, which a char
// above 0x7F has where char is signed.
std::string Lower(const char* text) {
    std::string lower;
    for (; *text != '\0'; ++text) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*text))));
    }
    return lower;
}

// The atom is the name's position in the lasting name list plus 0xC000, so the third distinct name
// gets 0xC002. Names are only appended here; removing or reordering entries would change atoms
// already handed out. The caller must pass the name through Lower first, since the comparison is
// exact.
ATOM AtomOf(const std::string& lowerName) {
    auto& names = LastingNames().atomNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == lowerName) {
            return static_cast<ATOM>(firstClassAtom + i);
        }
    }
    names.push_back(lowerName);
    return static_cast<ATOM>(firstClassAtom + names.size() - 1);
}

}  // namespace

// Returns a pointer into State().classes, which keeps ownership: it dangles once UnregisterClassA
// erases the class.
WindowClass* FindClass(LPCSTR name, HINSTANCE instance) {
    if (name == nullptr) {
        return nullptr;
    }
    HINSTANCE effective = EffectiveInstance(instance);
    // An atom travels in the pointer's low 16 bits with the rest zero, so it must be recognised
    // before Lower would read it as a string.
    bool byAtom = IS_INTRESOURCE(name);
    std::string lower = byAtom ? std::string() : Lower(name);
    for (auto& windowClass : State().classes) {
        if (windowClass->instance != effective) {
            continue;
        }
        bool same = byAtom ? windowClass->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name))
                           : Lower(windowClass->name.c_str()) == lower;
        if (same) {
            return windowClass.get();
        }
    }
    return nullptr;
}

}  // namespace win32

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (win32::Refused(win32::RefusableCall::RegisterClassEx)) {
        win32::SetLastError(win32::errorInvalidParameter);
        return 0;
    }
    // The class name must be a real string here, not an atom, because its characters are read and
    // copied below.
    if (windowClass == nullptr ||
        (windowClass->cbSize != sizeof(WNDCLASSEXA) && windowClass->cbSize != win32::windowClassSize32) ||
        windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
        windowClass->lpszClassName[0] == '\0' || windowClass->lpfnWndProc == nullptr ||
        windowClass->cbClsExtra < 0 || windowClass->cbWndExtra < 0) {
        win32::SetLastError(win32::errorInvalidParameter);
        return 0;
    }
    // With "Main" registered, "MAIN" for the same instance fails here, while another instance may
    // still register it and gets the same atom.
    if (win32::FindClass(windowClass->lpszClassName, windowClass->hInstance) != nullptr) {
        win32::SetLastError(win32::errorClassAlreadyExists);
        return 0;
    }
    auto entry = std::make_unique<win32::WindowClass>();
    entry->name = windowClass->lpszClassName;
    entry->atom = win32::AtomOf(win32::Lower(windowClass->lpszClassName));
    entry->style = windowClass->style;
    entry->procedure = windowClass->lpfnWndProc;
    entry->instance = win32::EffectiveInstance(windowClass->hInstance);
    entry->icon = windowClass->hIcon;
    entry->smallIcon = windowClass->hIconSm;
    entry->cursor = windowClass->hCursor;
    // Read before the move below, which leaves entry null.
    ATOM atom = entry->atom;
    win32::State().classes.push_back(std::move(entry));
    return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    if (win32::Refused(win32::RefusableCall::UnregisterClass)) {
        win32::SetLastError(win32::errorClassDoesNotExist);
        return FALSE;
    }
    win32::WindowClass* windowClass = win32::FindClass(className, instance);
    if (windowClass == nullptr) {
        win32::SetLastError(win32::errorClassDoesNotExist);
        return FALSE;
    }
    if (windowClass->windowCount > 0) {
        win32::SetLastError(win32::errorClassHasWindows);
        return FALSE;
    }
    // Erasing frees the class and invalidates the iterator, hence the break. The name stays in the
    // atom list, so registering it again yields the same atom.
    auto& classes = win32::State().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (it->get() == windowClass) {
            classes.erase(it);
            break;
        }
    }
    return TRUE;
}
