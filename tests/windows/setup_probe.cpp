// A small Windows program the setup's tests run under Wine, to read back what Windows itself would
// show of an installed Lumaveth (all output UTF-8, one "key value" a line):
//   setup_probe shortcut LNK   the shortcut's "target", "arguments", "working_dir", "icon" and
//                              "icon_index", read through IShellLinkW and IPersistFile
//   setup_probe version FILE   "file_version a.b.c.d" from the fixed part of the version resource,
//                              then "ProductName", "ProductVersion", "FileDescription",
//                              "FileVersion", "CompanyName" and "OriginalFilename" as Explorer's
//                              properties show them
//   setup_probe icons FILE     "icon WIDTH HEIGHT BITS png|bmp" for each image of icon group 101
// Exit code 0 when it could read what it was asked, 1 when not, 2 for a bad command line.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(length > 0 ? length - 1 : 0, '\0');
    if (length > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    return out;
}

void Print(const char* key, const wchar_t* value) { std::printf("%s %s\n", key, Utf8(value).c_str()); }

int ProbeShortcut(const std::wstring& path) {
    if (FAILED(CoInitialize(nullptr))) return 1;
    int result = 1;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
                wchar_t text[MAX_PATH * 2] = {};
                int icon = 0;
                if (SUCCEEDED(link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH)))
                    Print("target", text);
                text[0] = L'\0';
                if (SUCCEEDED(link->GetArguments(text, MAX_PATH * 2))) Print("arguments", text);
                text[0] = L'\0';
                if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH * 2))) Print("working_dir", text);
                text[0] = L'\0';
                if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH * 2, &icon))) {
                    Print("icon", text);
                    std::printf("icon_index %d\n", icon);
                }
                result = 0;
            }
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return result;
}

int ProbeVersion(const std::wstring& path) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) return 1;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return 1;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr) {
        return 1;
    }
    std::printf("file_version %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    // The string table of the first translation the resource lists, as Explorer takes it.
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
        length < sizeof(Translation)) {
        return 1;
    }
    for (const wchar_t* key : {L"ProductName", L"ProductVersion", L"FileDescription", L"FileVersion",
                               L"CompanyName", L"OriginalFilename"}) {
        wchar_t query[128];
        std::swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
                      translation->codePage, key);
        wchar_t* value = nullptr;
        if (VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&value), &length) &&
            value != nullptr) {
            Print(Utf8(key).c_str(), value);
        }
    }
    return 0;
}

#pragma pack(push, 2)
struct GroupIconEntry {  // an entry of RT_GROUP_ICON (GRPICONDIRENTRY)
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

int ProbeIcons(const std::wstring& path) {
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return 1;
    int result = 1;
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    HGLOBAL loaded = group != nullptr ? LoadResource(module, group) : nullptr;
    const auto* bytes = loaded != nullptr ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    DWORD size = group != nullptr ? SizeofResource(module, group) : 0;
    if (bytes != nullptr && size >= 6) {
        WORD count = 0;
        std::memcpy(&count, bytes + 4, sizeof count);
        result = 0;
        for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(GroupIconEntry) <= size; ++i) {
            GroupIconEntry entry;
            std::memcpy(&entry, bytes + 6 + i * sizeof(GroupIconEntry), sizeof entry);
            HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3));  // RT_ICON
            HGLOBAL imageData = image != nullptr ? LoadResource(module, image) : nullptr;
            const auto* pixels =
                imageData != nullptr ? static_cast<const unsigned char*>(LockResource(imageData)) : nullptr;
            if (pixels == nullptr || SizeofResource(module, image) < 8) {
                result = 1;
                continue;
            }
            bool png = std::memcmp(pixels, "\x89PNG", 4) == 0;
            std::printf("icon %d %d %d %s\n", entry.width == 0 ? 256 : entry.width,
                        entry.height == 0 ? 256 : entry.height, entry.bitCount, png ? "png" : "bmp");
        }
    }
    FreeLibrary(module);
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int result = 2;
    if (argc == 3) {
        std::wstring command = argv[1], path = argv[2];
        if (command == L"shortcut") {
            result = ProbeShortcut(path);
        } else if (command == L"version") {
            result = ProbeVersion(path);
        } else if (command == L"icons") {
            result = ProbeIcons(path);
        }
    }
    std::fflush(stdout);
    return result;
}
