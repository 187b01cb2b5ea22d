// A machine with no font at all (fontconfig is given a configuration without font directories):
// D3DXCreateFont fails and leaves nothing behind.
#include "fake_font_fixture.h"

namespace {

TEST_F(FakeFontTest, FailsWithoutAnyUsableFace) {
    ULONG deviceReferences = fake::RefCount(device);
    ID3DXFont* result = reinterpret_cast<ID3DXFont*>(0xDEADBEEF);
    HRESULT hr = D3DXCreateFont(device, gdiFont, &result);
    EXPECT_TRUE(FAILED(hr)) << hr;
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(fake::CountCalls("CreateTexture"), 0);
    EXPECT_EQ(fake::RefCount(device), deviceReferences);
}

}  // namespace
