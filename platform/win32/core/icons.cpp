// LoadIconA. The module's icons come from the resource script (resources/lumaveth.rc), embedded in
// the binary; the same identifier gives the same handle each time, as Win32's shared icons do.
// The system's icons (null instance, IDI_*) have handles but no pictures here.
#include "platform/win32/core/icons.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/win32/core/stand_in.h"
#include "resources/module_resources.h"

namespace win32 {

namespace {

struct LoadedIcon {
    int id;
    std::vector<IconImage> images;
};

std::vector<std::unique_ptr<LoadedIcon>>& LoadedIcons() {
    static std::vector<std::unique_ptr<LoadedIcon>> icons;
    return icons;
}

struct SystemIcon {
    int unused;
};
// IDI_APPLICATION (32512) up to IDI_WINLOGO (32517).
constexpr int firstSystemIcon = 32512;
constexpr int systemIconCount = 6;
SystemIcon systemIcons[systemIconCount];

// The identifier of a resource name: MAKEINTRESOURCE(n), or the string "#n"; -1 for other names.
int ResourceId(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    }
    if (name != nullptr && name[0] == '#' && name[1] >= '0' && name[1] <= '9') {
        char* end = nullptr;
        long id = std::strtol(name + 1, &end, 10);
        if (*end == '\0' && id >= 0 && id <= 0xFFFF) {
            return static_cast<int>(id);
        }
    }
    return -1;
}

}  // namespace

const IconImage* IconImageOf(HICON icon, int width, int height) {
    for (auto& loaded : LoadedIcons()) {
        if (reinterpret_cast<HICON>(loaded.get()) == icon) {
            return PickImage(loaded->images, width, height);
        }
    }
    return nullptr;
}

}  // namespace win32

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName) {
    using namespace win32;
    int id = ResourceId(iconName);
    if (instance == nullptr) {
        if (id >= firstSystemIcon && id < firstSystemIcon + systemIconCount) {
            return reinterpret_cast<HICON>(&systemIcons[id - firstSystemIcon]);
        }
        SetLastError(errorResourceNameNotFound);
        return nullptr;
    }
    if (instance != ModuleInstance()) {
        SetLastError(errorResourceTypeNotFound);
        return nullptr;
    }
    for (auto& loaded : LoadedIcons()) {
        if (loaded->id == id) {
            return reinterpret_cast<HICON>(loaded.get());
        }
    }
    const resources::IconResource* resource = id >= 0 ? resources::FindIcon(id) : nullptr;
    if (resource == nullptr) {
        SetLastError(errorResourceNameNotFound);
        return nullptr;
    }
    auto loaded = std::make_unique<LoadedIcon>();
    loaded->id = id;
    if (!DecodeIco(resource->data, resource->size, loaded->images) || loaded->images.empty()) {
        SetLastError(errorResourceNameNotFound);
        return nullptr;
    }
    HICON handle = reinterpret_cast<HICON>(loaded.get());
    LoadedIcons().push_back(std::move(loaded));
    return handle;
}
