// Lookup in the table that the build generates from lumaveth.rc.
#include "resources/module_resources.h"

namespace resources {

// Generated from the script's ICON lines (embed_resources.cmake).
extern const IconResource moduleIcons[];
extern const std::size_t moduleIconCount;

const IconResource* FindIcon(int id) {
    for (std::size_t i = 0; i < moduleIconCount; ++i) {
        if (moduleIcons[i].id == id) {
            return &moduleIcons[i];
        }
    }
    return nullptr;
}

}  // namespace resources
