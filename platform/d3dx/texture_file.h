// Opening a texture file for reading: only a regular file, and never waiting for one.
#ifndef LUMAVETH_PLATFORM_D3DX_TEXTURE_FILE_H
#define LUMAVETH_PLATFORM_D3DX_TEXTURE_FILE_H

#include <cstdio>

namespace d3dx {

// The file at path opened for binary reading, or null when it cannot be opened or is not a regular
// file (a folder, a FIFO, a device), which then counts as no file at all.
std::FILE* OpenRegularFile(const char* path);

}  // namespace d3dx

#endif
