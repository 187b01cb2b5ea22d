// OpenRegularFile on Windows: opening a folder already fails there; a device name or anything else
// that is not a regular file is refused before it is opened.
#include "platform/d3dx/texture_file.h"

#include <filesystem>
#include <system_error>

namespace d3dx {

std::FILE* OpenRegularFile(const char* path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, error))) return nullptr;
    return std::fopen(path, "rb");
}

}  // namespace d3dx
