// A picture in memory while a texture is made: its A8R8G8B8 storage, refused beyond the size limit.
#include "platform/d3dx/texture_image.h"

#include <new>

namespace d3dx {

namespace {
// 1 GiB of texels: well above the largest picture the loader accepts (8192 x 8192 x 4 bytes).
constexpr std::size_t maxTexels = std::size_t{1} << 28;
}  // namespace

bool TexelImage::Allocate(UINT newWidth, UINT newHeight) {
    Reset();
    if (newWidth == 0 || newHeight == 0) return false;
    const std::size_t count = static_cast<std::size_t>(newWidth) * newHeight;
    if (count / newWidth != newHeight || count > maxTexels) return false;
    texels.reset(new (std::nothrow) DWORD[count]);
    if (!texels) return false;
    width = newWidth;
    height = newHeight;
    return true;
}

void TexelImage::Reset() {
    texels.reset();
    width = 0;
    height = 0;
}

}  // namespace d3dx
