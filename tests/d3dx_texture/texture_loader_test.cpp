// D3DXCreateTextureFromFileExA against the recording device: the texture it makes, the formats it
// picks, the colour key, and that every failure leaves nothing behind.
#include <d3dx8.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/d3dx/texture_loader.h"
#include "texture_test_support.h"

#include <string>
#include <vector>

namespace {

using texture_test::EarthMap;
using texture_test::FakeDeviceTest;
using texture_test::Fixture;
using texture_test::TexelAt;

// Loads pictures through the texture loader onto a fake device that records its calls, then checks
// the calls, the contents of the levels and the reference counts. Many tests preset the out
// pointer to this non-null value, so a null found after a failure proves that the loader cleared
// it. Successful loads are compared with DefaultPoolLoad, which derives the expected pair of
// creations from the final one. The fake's caps, formats and planned failures are set before the
// load they concern, and tests that load in a loop clear the recorded calls between loads.
IDirect3DTexture8* const kUntouched = reinterpret_cast<IDirect3DTexture8*>(0xdeadbeef);

// The CreateTexture calls of a load into the default pool: the system-memory texture of the same
// size, levels and format its levels are written into (a default-pool texture cannot be locked),
// then the texture handed out, created once that copy is written.
std::vector<std::string> DefaultPoolLoad(const std::string& created) {
    std::vector<std::string> fields;
    // The text between the parentheses: the start skips the opening one, and the 2 taken off the
    // length stands for both of them.
    const std::string args = created.substr(created.find('(') + 1, created.size() - created.find('(') - 2);
    for (size_t start = 0, comma; start <= args.size(); start = comma + 1) {
        comma = args.find(',', start);
        // The last field has no comma after it. Taking the end of the text as its comma moves
        // start past the end, which finishes the loop.
        if (comma == std::string::npos) comma = args.size();
        fields.push_back(args.substr(start, comma - start));
    }
    // Width, height, levels and format carry over; the usage is written as 0 and the pool as
    // system memory, whatever the fourth and sixth fields say.
    const std::string staging = "CreateTexture(" + fields[0] + "," + fields[1] + "," + fields[2] + ",0," +
                                fields[4] + ",D3DPOOL_SYSTEMMEM)";
    return {staging, created};
}

// Holds the two calls that most tests make, which differ in the colour key and the image
// information, and the check shared by the failure tests. The device and direct3d members come
// from FakeDeviceTest.
class TextureLoader : public FakeDeviceTest {
protected:
    // The call the scene makes for data/Earth.JPG.
    HRESULT LoadAsTheScene(const std::string& path, IDirect3DTexture8** texture,
                           D3DXIMAGE_INFO* info = nullptr) {
        // Width and height 0 take the picture's own size, and D3DX_DEFAULT levels ask for the
        // whole chain. The key 0xFF000000 is opaque black; having a key at all makes the loader
        // prefer a format with alpha over the R8G8B8 asked for.
        return D3DXCreateTextureFromFileExA(device, path.c_str(), 0, 0, D3DX_DEFAULT, 0, D3DFMT_R8G8B8,
                                            D3DPOOL_DEFAULT, D3DX_FILTER_BOX, D3DX_FILTER_BOX, 0xFF000000,
                                            info, nullptr, texture);
    }
    HRESULT LoadWithoutKey(const std::string& path, IDirect3DTexture8** texture) {
        // A colour key of 0 turns keying off, so nothing calls for alpha and the opaque formats
        // come first.
        return D3DXCreateTextureFromFileExA(device, path.c_str(), 0, 0, D3DX_DEFAULT, 0, D3DFMT_R8G8B8,
                                            D3DPOOL_DEFAULT, D3DX_FILTER_BOX, D3DX_FILTER_BOX, 0, nullptr,
                                            nullptr, texture);
    }
    // A failed load hands out nothing and leaves no texture alive.
    void ExpectNothingLeft(IDirect3DTexture8* texture) {
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 0);
        // The single reference left on each object is the test's own. A live texture would hold
        // another on the device, and GetDirect3D adds one to direct3d that the loader has to give
        // back even when a later step fails.
        EXPECT_EQ(fake::RefCount(device), 1u);
        EXPECT_EQ(fake::RefCount(direct3d), 1u);
    }
};

// Level n + 1 texel (x, y) from level n under the loader's rule for even sizes: the rounded mean of
// the 2 x 2 block, each channel on its own.
DWORD BoxOf(const fake::LevelContents& level, UINT x, UINT y) {
    DWORD result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        UINT sum = 0;
        for (UINT dy = 0; dy < 2; ++dy)
            for (UINT dx = 0; dx < 2; ++dx) sum += (TexelAt(level, 2 * x + dx, 2 * y + dy) >> shift) & 0xFF;
        // Adding 2 before dividing by 4 rounds to nearest: a sum of 510 gives 128. Four times 255
        // gives 255 again, so a channel cannot spill into the one above it.
        result |= static_cast<DWORD>((sum + 2) / 4) << shift;
    }
    return result;
}

TEST_F(TextureLoader, MakesTheCompleteChainInA8R8G8B8ForTheKeyedRequest) {
    fake::SetExtraPitch(12);  // rows of the locked levels are wider than their texels
    IDirect3DTexture8* texture = kUntouched;
    ASSERT_EQ(LoadAsTheScene(Fixture("gradient_256x128.jpg"), &texture), D3D_OK);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(fake::CallsNamed("CreateTexture"),
              DefaultPoolLoad("CreateTexture(256,128,9,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"));
    const std::vector<fake::LevelContents> levels = fake::TextureContents(texture);
    ASSERT_EQ(levels.size(), 9u);
    // One lock for each of the nine levels, although two textures are created: only the
    // system-memory one is locked.
    EXPECT_EQ(fake::CountCalls("LockRect"), 9);
    EXPECT_EQ(fake::CountCalls("UnlockRect"), 9);
    for (UINT i = 0; i < levels.size(); ++i) {
        // The height reaches 1 at level 7 and stays there: at level 8, 128 >> 8 would be 0.
        EXPECT_EQ(levels[i].width, std::max(1u, 256u >> i));
        EXPECT_EQ(levels[i].height, std::max(1u, 128u >> i));
    }
    // The gradient runs from yellow at the top to blue at the bottom.
    EXPECT_GT((TexelAt(levels[0], 0, 0) >> 16) & 0xFF, 240u);
    // The mask leaves red and green, so staying under 0x202000 means that red is at most 0x20.
    EXPECT_LT(TexelAt(levels[0], 0, 127) & 0xFFFF00, 0x202000u);
    // Each level is the box average of the one above, down to 1 x 1.
    EXPECT_EQ(TexelAt(levels[1], 0, 0), BoxOf(levels[0], 0, 0));
    // The last texel of the 128 x 64 level, which averages columns 254 and 255 of rows 126 and
    // 127: the far corner must not be left out or read from outside.
    EXPECT_EQ(TexelAt(levels[1], 127, 63), BoxOf(levels[0], 127, 63));
    EXPECT_EQ(TexelAt(levels[1], 40, 21), BoxOf(levels[0], 40, 21));
    EXPECT_EQ(TexelAt(levels[5], 3, 1), BoxOf(levels[4], 3, 1));
    // 2 x 1 -> 1 x 1: the one row is averaged alone.
    const DWORD left = TexelAt(levels[7], 0, 0), right = TexelAt(levels[7], 1, 0);
    for (int shift = 0; shift < 32; shift += 8) {
        // BoxOf would read a second row that a 2 x 1 level does not have, so the mean is taken
        // here over two texels, with 1 added to round a half upwards.
        const UINT mean = ((((left >> shift) & 0xFF) + ((right >> shift) & 0xFF) + 1) / 2);
        EXPECT_EQ((TexelAt(levels[8], 0, 0) >> shift) & 0xFF, mean);
    }
    texture->Release();
}

TEST_F(TextureLoader, OddSizesKeepTheirSizeAndGetThreeLevels) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(LoadAsTheScene(Fixture("colour_3x5.jpg"), &texture), D3D_OK);
    const std::vector<fake::LevelContents> levels = fake::TextureContents(texture);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(fake::CallsNamed("CreateTexture"),
              DefaultPoolLoad("CreateTexture(3,5,3,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"));
    EXPECT_EQ(levels[1].width, 1u);
    EXPECT_EQ(levels[1].height, 2u);
    EXPECT_EQ(levels[2].width, 1u);
    EXPECT_EQ(levels[2].height, 1u);
    // Level 1's first texel takes rows 0-1 of all three columns; its second rows 2-4.
    for (int shift = 0; shift < 32; shift += 8) {
        UINT top = 0, bottom = 0;
        for (UINT x = 0; x < 3; ++x) {
            for (UINT y = 0; y < 2; ++y) top += (TexelAt(levels[0], x, y) >> shift) & 0xFF;
            for (UINT y = 2; y < 5; ++y) bottom += (TexelAt(levels[0], x, y) >> shift) & 0xFF;
        }
        // Adding half the divisor rounds to nearest. The top block has 3 x 2 = 6 texels, the
        // bottom one 3 x 3 = 9; with 4 added, a remainder of 5 ninths goes up and one of 4 ninths
        // goes down.
        EXPECT_EQ((TexelAt(levels[1], 0, 0) >> shift) & 0xFF, (top + 3) / 6);
        EXPECT_EQ((TexelAt(levels[1], 0, 1) >> shift) & 0xFF, (bottom + 4) / 9);
    }
    texture->Release();
}

TEST_F(TextureLoader, TheColourKeyMakesOpaqueBlackTransparentBeforeTheChain) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(LoadAsTheScene(Fixture("black_beside_red_16x8.jpg"), &texture), D3D_OK);
    const std::vector<fake::LevelContents> levels = fake::TextureContents(texture);
    // 16 x 8 gives 8 x 4, 4 x 2, 2 x 1 and 1 x 1 below it. The border between black and red falls
    // between whole blocks down to the 2 x 1 level, so no texel mixes the halves before the last
    // level.
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_EQ(TexelAt(levels[0], 0, 0), 0x00000000u);
    EXPECT_EQ(TexelAt(levels[0], 7, 7), 0x00000000u);
    EXPECT_EQ(TexelAt(levels[0], 12, 4) >> 24, 0xFFu);
    EXPECT_GT((TexelAt(levels[0], 12, 4) >> 16) & 0xFF, 250u);
    // The keyed half stays transparent in the smaller levels; alpha is averaged with the rest.
    EXPECT_EQ(TexelAt(levels[1], 0, 0), 0x00000000u);
    EXPECT_EQ(TexelAt(levels[3], 0, 0), 0x00000000u);
    EXPECT_EQ(TexelAt(levels[3], 1, 0) >> 24, 0xFFu);
    // This is the value that shows the order of the steps. If the key were applied after
    // averaging, the black half would still count as opaque here, the mean of black and red would
    // not match the key, and alpha would be 0xFF.
    EXPECT_EQ(TexelAt(levels[4], 0, 0) >> 24, 0x80u);  // (0 + 255 + 1) / 2
    texture->Release();
}

TEST_F(TextureLoader, WithoutAKeyBlackStaysOpaqueInAnOpaqueFormat) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(LoadWithoutKey(Fixture("black_beside_red_16x8.jpg"), &texture), D3D_OK);
    // R8G8B8 is not among the fake's texture formats: X8R8G8B8 comes next.
    EXPECT_EQ(fake::CallsNamed("CreateTexture"),
              DefaultPoolLoad("CreateTexture(16,8,5,0,D3DFMT_X8R8G8B8,D3DPOOL_DEFAULT)"));
    EXPECT_EQ(TexelAt(fake::TextureContents(texture)[0], 0, 0), 0xFF000000u);
    texture->Release();
}

TEST_F(TextureLoader, FallsBackToTheAlphaFormatsTheDeviceHas) {
    struct Case {
        // What the device offers, not an order of preference: the second case lists R5G6B5 first
        // and still gets A4R4G4B4, because the loader goes by its own list, in which alpha formats
        // lead for a keyed request.
        std::vector<D3DFORMAT> formats;
        D3DFORMAT chosen;
        UINT bytes;
        // Opaque red is 0x8000 + 0x7C00 = 0xFC00 in A1R5G5B5, 0xF000 + 0x0F00 = 0xFF00 in A4R4G4B4
        // and 0xF800 in R5G6B5. Keyed black is 0 in all three; in R5G6B5 that is the same value as
        // plain black.
        DWORD black, red;  // texel (0, 0) and (12, 4) of level 0
    } cases[] = {
        {{D3DFMT_A1R5G5B5, D3DFMT_X8R8G8B8}, D3DFMT_A1R5G5B5, 2, 0x0000, 0xFC00},
        {{D3DFMT_R5G6B5, D3DFMT_A4R4G4B4}, D3DFMT_A4R4G4B4, 2, 0x0000, 0xFF00},
        {{D3DFMT_R5G6B5}, D3DFMT_R5G6B5, 2, 0x0000, 0xF800},  // no alpha anywhere: the key is lost
    };
    for (const Case& c : cases) {
        fake::SetTextureFormats(c.formats);
        // Each case judges the calls of its own load, so those of the load before are dropped.
        fake::ClearCalls();
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(LoadAsTheScene(Fixture("black_beside_red_16x8.jpg"), &texture), D3D_OK) << c.chosen;
        const std::vector<fake::LevelContents> levels = fake::TextureContents(texture);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels[0].format, c.chosen);
        EXPECT_EQ(TexelAt(levels[0], 0, 0, c.bytes), c.black) << c.chosen;
        EXPECT_EQ(TexelAt(levels[0], 12, 4, c.bytes), c.red) << c.chosen;
        texture->Release();
    }
}

TEST_F(TextureLoader, ADeviceWithNoUsableFormatGetsNoTexture) {
    // With no format on offer, every candidate is turned down. The result must be
    // D3DERR_NOTAVAILABLE, and the loader must find out by asking, without a trial CreateTexture.
    fake::SetTextureFormats({});
    IDirect3DTexture8* texture = kUntouched;
    EXPECT_EQ(LoadAsTheScene(Fixture("red_1x1.jpg"), &texture), D3DERR_NOTAVAILABLE);
    ExpectNothingLeft(texture);
    EXPECT_EQ(fake::CountCalls("CreateTexture"), 0);
}

TEST_F(TextureLoader, DevicesThatNeedPowersOfTwoGetThePictureScaled) {
    struct Case {
        DWORD caps;
        // Matters for the conditional caps: such a device takes a size that is no power of two
        // only for a texture with a single level. One level therefore keeps 3 x 5, while 0, the
        // whole chain, forces the scaling.
        UINT mipLevels;
        // Each side is raised to the next power of two, 3 to 4 and 5 to 8, never lowered; a
        // square-only device gets the larger of them for both. The level count follows the new
        // size: 8, 4, 2, 1 makes four.
        std::string created;
    } cases[] = {
        {0, D3DX_DEFAULT, "CreateTexture(3,5,3,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"},
        {D3DPTEXTURECAPS_POW2, D3DX_DEFAULT, "CreateTexture(4,8,4,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"},
        {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 1,
         "CreateTexture(3,5,1,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"},
        {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 0,
         "CreateTexture(4,8,4,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"},
        {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY, D3DX_DEFAULT,
         "CreateTexture(8,8,4,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"},
    };
    const DWORD usual = fake::Caps().TextureCaps;
    for (const Case& c : cases) {
        // Built from the saved caps each time, so the bits of one case do not stay on for the
        // next.
        fake::Caps().TextureCaps = usual | c.caps;
        fake::ClearCalls();
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileExA(device, Fixture("colour_3x5.jpg").c_str(), 0, 0, c.mipLevels,
                                               0, D3DFMT_R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_BOX,
                                               D3DX_FILTER_BOX, 0xFF000000, nullptr, nullptr, &texture),
                  D3D_OK)
            << c.created;
        EXPECT_EQ(fake::CallsNamed("CreateTexture"), DefaultPoolLoad(c.created));
        // The scaled picture still runs from orange at the top to blue at the bottom.
        const fake::LevelContents top = fake::TextureContents(texture)[0];
        EXPECT_GT((TexelAt(top, 0, 0) >> 16) & 0xFF, 200u) << c.created;
        // Uses the height of the texture, not of the file, since the scaled ones have 8 rows and
        // not 5.
        EXPECT_GT(TexelAt(top, 0, top.height - 1) & 0xFF, 200u) << c.created;
        texture->Release();
    }
}

TEST_F(TextureLoader, MipLevelsAndSizesAskedForAreHonoured) {
    struct Case {
        // Zero and D3DX_DEFAULT both mean the picture's own size. A level count above the complete
        // chain is cut down to it, so 20 becomes 9 for 256 x 128; 64 x 16 has 7 levels, from 64
        // down to 1.
        UINT width, height, mipLevels;
        std::string created;
    } cases[] = {
        {0, 0, 1, "CreateTexture(256,128,1,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"},
        {0, 0, 4, "CreateTexture(256,128,4,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"},
        {0, 0, 20, "CreateTexture(256,128,9,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"},
        {D3DX_DEFAULT, D3DX_DEFAULT, 0, "CreateTexture(256,128,9,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"},
        {64, 16, 0, "CreateTexture(64,16,7,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"},
    };
    for (const Case& c : cases) {
        fake::ClearCalls();
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(
            D3DXCreateTextureFromFileExA(device, Fixture("gradient_256x128.jpg").c_str(), c.width, c.height,
                                         c.mipLevels, 0, D3DFMT_R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_BOX,
                                         D3DX_FILTER_BOX, 0xFF000000, nullptr, nullptr, &texture),
            D3D_OK)
            << c.created;
        EXPECT_EQ(fake::CallsNamed("CreateTexture"), DefaultPoolLoad(c.created));
        EXPECT_EQ(fake::CountCalls("LockRect"), fake::CountCalls("UnlockRect"));
        // With fewer levels asked for, no more than those are written: one lock for each level the
        // texture has.
        EXPECT_EQ(static_cast<DWORD>(fake::CountCalls("LockRect")), texture->GetLevelCount());
        texture->Release();
    }
}

// The information describes the file and not the texture made from it. It gives one mip level
// although the texture gets a chain, and L8 for a grey file although the keyed request prefers a
// format with alpha.
TEST_F(TextureLoader, FillsTheImageInformationOnSuccess) {
    struct Case {
        const char* file;
        UINT width, height;
        D3DFORMAT format;
    } cases[] = {{"gradient_256x128.jpg", 256, 128, D3DFMT_X8R8G8B8},
                 {"grey_16x8.jpg", 16, 8, D3DFMT_L8},
                 {"progressive_40x24.jpg", 40, 24, D3DFMT_X8R8G8B8}};
    for (const Case& c : cases) {
        D3DXIMAGE_INFO info{};
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(LoadAsTheScene(Fixture(c.file), &texture, &info), D3D_OK) << c.file;
        EXPECT_EQ(info.Width, c.width);
        EXPECT_EQ(info.Height, c.height);
        EXPECT_EQ(info.Depth, 1u);
        EXPECT_EQ(info.MipLevels, 1u);
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);
        EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
        texture->Release();
    }
}

TEST_F(TextureLoader, BadFilesGiveNegativeResultsAndNoTexture) {
    struct Case {
        std::string path;
        // The code tells two kinds of failure apart: D3DERR_NOTFOUND when there is no file to read
        // at the path, D3DXERR_INVALIDDATA when there is one but it holds no usable picture.
        HRESULT result;
    } cases[] = {
        {Fixture("no_such_file.jpg"), D3DERR_NOTFOUND},
        {Fixture(""), D3DERR_NOTFOUND},  // a folder
        {Fixture("empty.jpg"), D3DXERR_INVALIDDATA},
        {Fixture("truncated.jpg"), D3DXERR_INVALIDDATA},
        {Fixture("random.bin"), D3DXERR_INVALIDDATA},
        {Fixture("claims_65535_square.jpg"), D3DXERR_INVALIDDATA},
        {Fixture("claims_9000_wide.jpg"), D3DXERR_INVALIDDATA},
        {Fixture("make_fixtures.sh"), D3DXERR_INVALIDDATA},
    };
    for (const Case& c : cases) {
        fake::ClearCalls();
        IDirect3DTexture8* texture = kUntouched;
        D3DXIMAGE_INFO info{};
        // A marker that no file would give as its width. Finding it unchanged afterwards shows
        // that a failed load leaves the caller's structure alone.
        info.Width = 0xdeadbeef;
        EXPECT_EQ(LoadAsTheScene(c.path, &texture, &info), c.result) << c.path;
        ExpectNothingLeft(texture);
        // The picture is decoded before the device is asked for a texture, so bad bytes never get
        // as far as a creation.
        EXPECT_EQ(fake::CountCalls("CreateTexture"), 0) << c.path;
        EXPECT_EQ(info.Width, 0xdeadbeefu) << c.path;
    }
}

// Only a regular file is a texture file: a FIFO nobody writes to, a device that never ends and a
// folder are no file at all, and none of them holds the caller.
TEST_F(TextureLoader, NonRegularFilesAreMissingWithoutWaiting) {
    std::string folder = ::testing::TempDir() + "lumaveth_texture_kind_XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs the string's own buffer, and folder
    // holds the real name from here on.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::vector<std::string> paths = {folder};
#ifndef _WIN32
    // Windows has neither FIFOs in a folder nor /dev; a folder is what can stand there.
    const std::string fifo = folder + "/Earth.JPG";
    // Opening a FIFO for reading normally waits until somebody opens it for writing, and nobody
    // does here. A loader that opened it in the plain way would hang the test instead of failing
    // it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    paths.push_back(fifo);
    // Opens at once but never reaches an end, so reading until the end of the file would not
    // return.
    paths.push_back("/dev/zero");
#endif
    for (const std::string& path : paths) {
        fake::ClearCalls();
        IDirect3DTexture8* texture = kUntouched;
        EXPECT_EQ(LoadAsTheScene(path, &texture), D3DERR_NOTFOUND) << path;
        ExpectNothingLeft(texture);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(TextureLoader, PicturesLargerThanTheDeviceTakesAreRefused) {
    // The first load leaves the size to the file, so a picture 256 wide makes the file unusable
    // for this device. The last one asks for 128 x 64 and succeeds with the same file, so the
    // limit applies to the texture and not to the picture once a size is given.
    fake::Caps().MaxTextureWidth = 128;
    IDirect3DTexture8* texture = kUntouched;
    EXPECT_EQ(LoadAsTheScene(Fixture("gradient_256x128.jpg"), &texture), D3DXERR_INVALIDDATA);
    ExpectNothingLeft(texture);
    EXPECT_EQ(fake::CountCalls("CreateTexture"), 0);
    // A size asked for beyond the device's limit is the caller's mistake.
    texture = kUntouched;
    EXPECT_EQ(D3DXCreateTextureFromFileExA(device, Fixture("red_1x1.jpg").c_str(), 256, 64, 1, 0,
                                           D3DFMT_R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_BOX, D3DX_FILTER_BOX,
                                           0, nullptr, nullptr, &texture),
              D3DERR_INVALIDCALL);
    ExpectNothingLeft(texture);
    // Scaled down to a size the device takes, the same picture loads.
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device, Fixture("gradient_256x128.jpg").c_str(), 128, 64, 1, 0,
                                           D3DFMT_R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_BOX, D3DX_FILTER_BOX,
                                           0, nullptr, nullptr, &texture),
              D3D_OK);
    texture->Release();
}

TEST_F(TextureLoader, FailingDeviceCallsLeaveNothingBehind) {
    struct Case {
        const char* call;
        // Which call of that name fails. Nine levels make nine locks, so 1, 5 and 9 are the first,
        // a middle and the last one. The first CreateTexture is the system-memory texture, and the
        // second is the one to be handed out, by which time the first is alive and has to be
        // released.
        int nth;
        bool leaveObject;
    } cases[] = {
        {"GetDeviceCaps", 1, false}, {"GetDirect3D", 1, false},  {"CreateTexture", 1, false},
        {"CreateTexture", 1, true},  {"LockRect", 1, false},     {"LockRect", 5, false},
        {"LockRect", 9, false},      {"UnlockRect", 1, false},   {"UnlockRect", 9, false},
        {"CreateTexture", 2, false}, {"CreateTexture", 2, true}, {"UpdateTexture", 1, false},
    };
    for (const Case& c : cases) {
        // Drops the failure planned by the case before, so that a load meets one failing call and
        // the result can be traced to it.
        fake::ClearFailures();
        fake::ClearCalls();
        fake::FailCall(c.call, c.nth, D3DERR_OUTOFVIDEOMEMORY, c.leaveObject);
        IDirect3DTexture8* texture = kUntouched;
        EXPECT_EQ(LoadAsTheScene(Fixture("gradient_256x128.jpg"), &texture), D3DERR_OUTOFVIDEOMEMORY)
            << c.call << " #" << c.nth;
        // In the comparison below, a LockRect that failed is in the record but has nothing to
        // unlock, hence the 1 taken off: if the fifth lock fails, five locks are recorded and four
        // unlocks must be.
        ExpectNothingLeft(texture);
        // Every level that was locked was unlocked again.
        EXPECT_EQ(fake::CountCalls("LockRect") - (std::string(c.call) == "LockRect" ? 1 : 0),
                  fake::CountCalls("UnlockRect"))
            << c.call << " #" << c.nth;
    }
}

TEST_F(TextureLoader, RefusesArgumentsItCannotHonour) {
    // A good file, so that the results below can only come from the arguments.
    const std::string file = Fixture("red_1x1.jpg");
    struct Case {
        const char* what;
        DWORD usage;
        D3DFORMAT format;
        DWORD filter, mipFilter;
        // A depth format gives E_NOTIMPL because there is no candidate format the loader could
        // write for it; the other cases are plain invalid calls.
        HRESULT result;
    } cases[] = {
        {"render target", D3DUSAGE_RENDERTARGET, D3DFMT_R8G8B8, D3DX_FILTER_BOX, D3DX_FILTER_BOX,
         D3DERR_INVALIDCALL},
        {"depth format", 0, D3DFMT_D16, D3DX_FILTER_BOX, D3DX_FILTER_BOX, E_NOTIMPL},
        {"filter 0", 0, D3DFMT_R8G8B8, 0, D3DX_FILTER_BOX, D3DERR_INVALIDCALL},
        {"mip filter 9", 0, D3DFMT_R8G8B8, D3DX_FILTER_BOX, 9, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        IDirect3DTexture8* texture = kUntouched;
        EXPECT_EQ(D3DXCreateTextureFromFileExA(device, file.c_str(), 0, 0, D3DX_DEFAULT, c.usage, c.format,
                                               D3DPOOL_DEFAULT, c.filter, c.mipFilter, 0xFF000000, nullptr,
                                               nullptr, &texture),
                  c.result)
            << c.what;
        ExpectNothingLeft(texture);
    }
    IDirect3DTexture8* texture = kUntouched;
    EXPECT_EQ(D3DXCreateTextureFromFileExA(nullptr, file.c_str(), 0, 0, D3DX_DEFAULT, 0, D3DFMT_R8G8B8,
                                           D3DPOOL_DEFAULT, D3DX_FILTER_BOX, D3DX_FILTER_BOX, 0, nullptr,
                                           nullptr, &texture),
              D3DERR_INVALIDCALL);
    // The out pointer is cleared even when the device is null, so the caller never keeps a stale
    // pointer after a failure, however early it comes.
    EXPECT_EQ(texture, nullptr);
    texture = kUntouched;
    EXPECT_EQ(
        D3DXCreateTextureFromFileExA(device, nullptr, 0, 0, D3DX_DEFAULT, 0, D3DFMT_R8G8B8, D3DPOOL_DEFAULT,
                                     D3DX_FILTER_BOX, D3DX_FILTER_BOX, 0, nullptr, nullptr, &texture),
        D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
    // With nowhere to put the texture the call must be refused outright: a texture made here could
    // never be released by the caller, which the count below would show.
    EXPECT_EQ(D3DXCreateTextureFromFileExA(device, file.c_str(), 0, 0, D3DX_DEFAULT, 0, D3DFMT_R8G8B8,
                                           D3DPOOL_DEFAULT, D3DX_FILTER_BOX, D3DX_FILTER_BOX, 0, nullptr,
                                           nullptr, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 0);
}

TEST_F(TextureLoader, TheEarthMapLoadsAsTheSceneAsksForIt) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(LoadAsTheScene(EarthMap(), &texture), D3D_OK);
    EXPECT_EQ(fake::CallsNamed("CreateTexture"),
              DefaultPoolLoad("CreateTexture(2048,1024,12,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"));
    // The longer side, 2048, is halved eleven times to reach 1, which makes twelve levels with the
    // first.
    EXPECT_EQ(texture->GetLevelCount(), 12u);
    texture->Release();
}

TEST_F(TextureLoader, LoadsFromMemoryAsFromAFile) {
    const std::vector<BYTE> bytes = texture_test::ReadFile(Fixture("progressive_40x24.jpg"));
    // Only format and key are set. The defaults for the rest must amount to the picture's own size
    // and a complete chain: 40, 20, 10, 5, 2, 1 are the six levels expected below.
    d3dx::TextureRequest request;
    request.format = D3DFMT_R8G8B8;
    request.colorKey = 0xFF000000;
    IDirect3DTexture8* texture = kUntouched;
    ASSERT_EQ(d3dx::LoadTextureFromMemory(device, bytes.data(), bytes.size(), request, nullptr, &texture),
              D3D_OK);
    EXPECT_EQ(fake::CallsNamed("CreateTexture"),
              DefaultPoolLoad("CreateTexture(40,24,6,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)"));
    texture->Release();
    texture = kUntouched;
    // The pointer is good but the length is 0: the loader must go by the length, report bad data
    // and clear the pointer that was set again just above.
    EXPECT_EQ(d3dx::LoadTextureFromMemory(device, bytes.data(), 0, request, nullptr, &texture),
              D3DXERR_INVALIDDATA);
    ExpectNothingLeft(texture);
}

// A default-pool texture is filled as on a real device: a system-memory texture of its shape is
// created, each of its levels locked and written once; only then is the texture handed out
// created (the picture's own buffers are gone by then), filled with UpdateTexture, and the copy
// released. The texture handed out is never locked and nothing else stays alive.
TEST_F(TextureLoader, TheDefaultPoolIsFilledThroughASystemMemoryTexture) {
    fake::ClearCalls();
    IDirect3DTexture8* texture = kUntouched;
    ASSERT_EQ(LoadAsTheScene(Fixture("colour_3x5.jpg"), &texture), D3D_OK);
    std::vector<std::string> sequence;
    for (const std::string& call : fake::Calls()) {
        // The name is the text before the parenthesis. Queries such as those for caps and formats
        // are left out, so the sequence depends only on the calls that create, fill or release a
        // texture.
        const std::string name = call.substr(0, call.find('('));
        if (name == "CreateTexture" || name == "LockRect" || name == "UnlockRect" ||
            name == "UpdateTexture" || call == "Release(texture)" || call == "AddRef(texture)") {
            sequence.push_back(call);
        }
    }
    // UpdateTexture has to come after the last UnlockRect, as it copies from the levels written
    // there, and the release has to come after UpdateTexture, as the system-memory texture is its
    // source. Any extra AddRef or Release on a texture would show up in this list.
    EXPECT_EQ(sequence, (std::vector<std::string>{"CreateTexture(3,5,3,0,D3DFMT_A8R8G8B8,D3DPOOL_SYSTEMMEM)",
                                                  "LockRect(0,null,0)", "UnlockRect(0)", "LockRect(1,null,0)",
                                                  "UnlockRect(1)", "LockRect(2,null,0)", "UnlockRect(2)",
                                                  "CreateTexture(3,5,3,0,D3DFMT_A8R8G8B8,D3DPOOL_DEFAULT)",
                                                  "UpdateTexture(texture,texture)", "Release(texture)"}));
    EXPECT_TRUE(fake::Errors().empty()) << fake::Errors().front();
    EXPECT_EQ(fake::CreatedObjects(fake::Kind::Texture), 2);
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Texture), 1) << "the system-memory texture is gone";
    // The caller gets exactly one reference, so one Release must destroy the texture.
    EXPECT_EQ(fake::RefCount(texture), 1u);
    EXPECT_EQ(fake::RefCount(device), 2u) << "the test's reference and the texture's";
    D3DSURFACE_DESC desc = {};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    // Release returns the references left. At 0 the texture is gone and gives up its hold on the
    // device, whose count falls from 2 to 1.
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(fake::RefCount(device), 1u);
}

}  // namespace
