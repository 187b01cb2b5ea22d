// An ID3DXFont that records what is printed with it, and where among the device's calls.
#ifndef LUMAVETH_TESTS_DISPLAY_RECORDING_FONT_H
#define LUMAVETH_TESTS_DISPLAY_RECORDING_FONT_H

#include <d3dx8.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/d3dx/font_interface.h"
#include "platform/d3d8/fake/recording_device.h"

// The count of an object that lives on the test's stack: the last Release deletes nothing.
class StackCounter {
public:
    ULONG References() const { return references; }

protected:
    virtual ~StackCounter() = default;
    ULONG AddReference() { return ++references; }
    ULONG ReleaseReference() { return references > 0 ? --references : 0; }
    void NoteQueryInterface(REFIID) {}

private:
    ULONG references = 1;
};

class RecordingFont final : public com::Object<ID3DXFont, StackCounter> {
public:
    struct Entry {
        std::string call;  // "Begin", "End" or the text of DrawTextA
        RECT rect;         // DrawTextA's rectangle
        DWORD format;
        D3DCOLOR color;
        size_t deviceCalls;  // how many device calls had been recorded before this one
    };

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
    INT STDMETHODCALLTYPE DrawTextW(LPCWSTR, INT, LPRECT, DWORD, D3DCOLOR) override {
        Note("DrawTextW", RECT{}, 0, 0);
        return 0;
    }
    HRESULT STDMETHODCALLTYPE End() override { return Note("End", RECT{}, 0, 0); }
    HRESULT STDMETHODCALLTYPE OnLostDevice() override { return Note("OnLostDevice", RECT{}, 0, 0); }
    HRESULT STDMETHODCALLTYPE OnResetDevice() override { return Note("OnResetDevice", RECT{}, 0, 0); }

    std::vector<Entry> entries;
    std::function<void(const std::string&)> onCall;

private:
    HRESULT Note(const std::string& call, const RECT& rect, DWORD format, D3DCOLOR color) {
        entries.push_back(Entry{call, rect, format, color, fake::Calls().size()});
        if (onCall) onCall(call);
        return S_OK;
    }
};

#endif
