// The module's resources as the resource script lumaveth.rc lists them, embedded in the binary.
#ifndef LUMAVETH_RESOURCES_MODULE_RESOURCES_H
#define LUMAVETH_RESOURCES_MODULE_RESOURCES_H

#include <cstddef>

namespace resources {

struct IconResource {
    int id;                     // the identifier in the script (101 ...)
    const unsigned char* data;  // the whole .ico file
    std::size_t size;
};

// The icon with that identifier, or null.
const IconResource* FindIcon(int id);

}  // namespace resources

#endif
