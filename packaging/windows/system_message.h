// Windows' own text for an error code, for the boxes of the installation's small programs
// (lumaveth-start.exe, uninstall.exe).
#ifndef LUMAVETH_PACKAGING_WINDOWS_SYSTEM_MESSAGE_H
#define LUMAVETH_PACKAGING_WINDOWS_SYSTEM_MESSAGE_H

#include <windows.h>

#include <string>

// The text FormatMessageW gives for the error, without its line break; "error N" when it has none.
inline std::wstring SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    if (text != nullptr) LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
        message.pop_back();
    }
    return message;
}

#endif
