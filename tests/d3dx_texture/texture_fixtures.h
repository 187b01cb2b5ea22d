// The texture tests' input files: the fixtures beside them and the program's own Earth map. Needs
// no device, so the decoder's tests build on every platform.
#ifndef LUMAVETH_TESTS_D3DX_TEXTURE_TEXTURE_FIXTURES_H
#define LUMAVETH_TESTS_D3DX_TEXTURE_TEXTURE_FIXTURES_H

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace texture_test {

inline std::string Fixture(const std::string& name) {
    return std::string(LUMAVETH_TEXTURE_FIXTURES "/") + name;
}
inline std::string EarthMap() { return LUMAVETH_EARTH_MAP; }

inline std::vector<BYTE> ReadFile(const std::string& path) {
    std::vector<BYTE> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    BYTE buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return bytes;
}

}  // namespace texture_test

#endif
