// An ID3DXFont that records what is printed with it, and where among the device's calls.
#ifndef LUMAVETH_TESTS_DISPLAY_RECORDING_FONT_H
#define LUMAVETH_TESTS_DISPLAY_RECORDING_FONT_H

#include <d3dx8.h>

#include <functional>
#include <string>
#include <vector>

#include "recording_device.h"

class RecordingFont final : public ID3DXFont {
public:
    struct Entry {
        std::string call;  // "Begin", "End" or the text of DrawTextA
        RECT rect;         // DrawTextA's rectangle
        DWORD format;
        D3DCOLOR color;
        size_t deviceCalls;  // how many device calls had been recorded before this one
    };

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) override {
        if (device) *device = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetLogFont(LOGFONTA*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Begin() override { return Note("Begin", RECT{}, 0, 0); }
    INT STDMETHODCALLTYPE DrawTextA(LPCSTR text, INT count, LPRECT rect, DWORD format,
                                    D3DCOLOR color) override {
        std::string printed = count < 0 ? std::string(text) : std::string(text, size_t(count));
        Note(printed, rect ? *rect : RECT{}, format, color);
        return 20;
    }
    HRESULT STDMETHODCALLTYPE End() override { return Note("End", RECT{}, 0, 0); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Entry& entry : entries) texts.push_back(entry.call);
        return texts;
    }

    std::vector<Entry> entries;
    ULONG references = 1;
    std::function<void(const std::string&)> onCall;

private:
    HRESULT Note(const std::string& call, const RECT& rect, DWORD format, D3DCOLOR color) {
        entries.push_back(Entry{call, rect, format, color, fake::Calls().size()});
        if (onCall) onCall(call);
        return S_OK;
    }
};

#endif
