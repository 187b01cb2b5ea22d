// One frame of the scene against the recording device, with a recording font in place of the
// D3DX one: the device calls in order, the world matrix, the meter's place in the frame, the
// per-frame keys and the rotation kept within one turn.
#include <cmath>
#include <filesystem>

#include "display/screen_font.h"
#include "display_fixture.h"
#include "recording_font.h"

namespace {

const BYTE keyH = 0x48, keyL = 0x4C, keyP = 0x50;
const std::string fpsCell = "0,0";

}  // namespace

class RenderTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_TRUE(Create(800, 600, 16, 0));
        scene->font->Release();
        delete scene->font;
        scene->font = new ScreenFont(&font);
        fake::ClearCalls();
    }

    void Frame() {
        font.entries.clear();
        fake::ClearCalls();
        scene->Render();
    }

    // The texts printed in the last frame, with their cells, between Begin and End.
    std::vector<std::string> Printed() const {
        std::vector<std::string> printed;
        for (const auto& entry : font.entries) {
            if (entry.call == "Begin" || entry.call == "End") {
                printed.push_back(entry.call);
            } else {
                EXPECT_EQ(entry.rect.right, 800);
                EXPECT_EQ(entry.rect.bottom, 600);
                EXPECT_EQ(entry.format, 0u);
                EXPECT_EQ(entry.color, 0xFFFFFFFFu);
                printed.push_back(std::to_string(entry.rect.left / 11) + "," +
                                  std::to_string(entry.rect.top / 20) + ":" + entry.call);
            }
        }
        return printed;
    }

    static std::vector<std::string> HelpPanel(bool english) {
        const std::string address = authorAddress;
        if (english) {
            return {"10,3:Program: Lumaveth (frames per second)", "13,4:Programmer: Quellorin - " + address,
                    "15,6:Controls:", "20,7:F12 - take screenshot", "20,8:H - help"};
        }
        return {"10,3:Program: Lumaveth (pocet obrazkov za sekundu)",
                "13,4:Naprogramoval: Quellorin - " + address,
                "15,6:Pouzivane klavesy:", "20,7:F12 - ulozi obrazovku do subora", "20,8:H - help"};
    }

    static std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    RecordingFont font;
};

TEST_F(RenderTest, OneFrameClearsDrawsTwentyStripsPrintsAndPresents) {
    rotationDegrees = 30.45f;  // the first frame turns by 0.005 s x 90 = 0.45 degrees
    Frame();
    std::vector<std::string> expected = {"Clear(0,null,D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER,0xff000000,1,0)",
                                         "BeginScene()",
                                         "SetRenderState(D3DRS_FILLMODE,D3DFILL_SOLID)",
                                         "SetTransform(D3DTS_WORLD)",
                                         "SetTexture(0,texture)",
                                         "SetStreamSource(0,vertexbuffer,20)",
                                         "SetVertexShader(D3DFVF_XYZ|D3DFVF_TEX1)"};
    for (int band = 0; band < 20; ++band)
        expected.push_back("DrawPrimitive(D3DPT_TRIANGLESTRIP," + std::to_string(band * 82) + ",80)");
    expected.push_back("EndScene()");
    expected.push_back("Present(null,null,null,null)");
    EXPECT_EQ(Calls(), expected);

    EXPECT_NEAR(rotationDegrees, 30.0f, 1e-4f);
    ASSERT_EQ(fake::Transforms().size(), 1u);
    const D3DMATRIX& world = fake::Transforms()[0].matrix;
    const float c = std::cos(30.0f * 3.14159265f / 180.0f), s = 0.5f;
    const float expectedWorld[4][4] = {{c, 0, s, 0}, {0, 1, 0, 0}, {s, 0, -c, 0}, {0, 0, 3, 1}};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(world.m[i / 4][i % 4], expectedWorld[i / 4][i % 4], 1e-5f) << i;

    // Text goes between the last strip and EndScene; nothing is printed but the rate.
    EXPECT_EQ(Printed(), (std::vector<std::string>{"Begin", "0,0:0.", "End"}));
    for (const auto& entry : font.entries) EXPECT_EQ(entry.deviceCalls, 27u) << entry.call;
    EXPECT_EQ(fake::Errors(), std::vector<std::string>{});
}

TEST_F(RenderTest, MeterMeasuresFromOneFrameMiddleToTheNextAndPrintsItsOwnValue) {
    // The clock moves only while the frame draws: 1 ms per strip, 4 ms in Begin, 0.5 s per printed
    // text and 0.7 s in End. The meter sits after Begin and before the first text.
    fake::OnCall([](const std::string& call) {
        if (call.rfind("DrawPrimitive(", 0) == 0) headless::AdvanceCounter(1000);
    });
    font.onCall = [](const std::string& call) {
        headless::AdvanceCounter(call == "Begin" ? 4000 : call == "End" ? 700000 : 500000);
    };
    Frame();
    EXPECT_NEAR(scene->frameSeconds, 0.024f, 1e-6f);
    EXPECT_STREQ(scene->fpsText, "0.");

    const float before = rotationDegrees;
    Frame();
    EXPECT_NEAR(before - rotationDegrees, 0.024f * 90.0f, 1e-4f);
    // 0.5 s text + 0.7 s End of the first frame, 20 ms strips + 4 ms Begin of this one: a slow frame
    // shows its own rate at once, in the frame that measured it.
    EXPECT_NEAR(scene->frameSeconds, 1.224f, 1e-5f);
    EXPECT_NEAR(scene->displayedFps, 1.0f / 1.224f, 1e-5f);
    EXPECT_EQ(Printed(), (std::vector<std::string>{"Begin", "0,0:0.817", "End"}));
}

TEST_F(RenderTest, FillModeFollowsPInEveryFrame) {
    for (BYTE p : {1, 1, 0, 1, 0}) {
        keyDown[keyP] = p;
        Frame();
        EXPECT_EQ(fake::CallsNamed("SetRenderState"),
                  std::vector<std::string>{p ? "SetRenderState(D3DRS_FILLMODE,D3DFILL_WIREFRAME)"
                                             : "SetRenderState(D3DRS_FILLMODE,D3DFILL_SOLID)"});
    }
}

TEST_F(RenderTest, HelpPanelOnlyWhileHIsDown) {
    Frame();
    EXPECT_EQ(Printed(), (std::vector<std::string>{"Begin", "0,0:0.", "End"}));
    keyDown[keyH] = 1;
    Frame();
    EXPECT_EQ(Printed(), Concat(Concat({"Begin", "0,0:0."}, HelpPanel(true)), {"End"}));
    useEnglish = 0;
    Frame();
    EXPECT_EQ(Printed(), Concat(Concat({"Begin", "0,0:0."}, HelpPanel(false)), {"End"}));
    keyDown[keyH] = 0;
    Frame();
    EXPECT_EQ(Printed(), (std::vector<std::string>{"Begin", "0,0:0.", "End"}));
}

TEST_F(RenderTest, CtrlLSwitchesTheLanguageBeforeAnythingIsPrinted) {
    struct Case {
        int before;
        BYTE control, l;
        int after;
    };
    for (const Case& c :
         {Case{1, 1, 1, 0}, Case{0, 1, 1, 1}, Case{7, 1, 1, 0}, Case{1, 0, 1, 1}, Case{1, 1, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.before << " ctrl " << int(c.control) << " L " << int(c.l));
        useEnglish = c.before;
        keyDown[VK_CONTROL] = c.control;
        keyDown[keyL] = c.l;
        keyDown[keyH] = 1;
        Frame();
        EXPECT_EQ(useEnglish, c.after);
        // The L entry is cleared only when the switch happens; Ctrl stays down.
        EXPECT_EQ(keyDown[keyL], c.control ? 0 : c.l);
        EXPECT_EQ(keyDown[VK_CONTROL], c.control);
        EXPECT_EQ(Printed(), Concat(Concat({"Begin", "0,0:0."}, HelpPanel(c.after != 0)), {"End"}));
    }
    // Ctrl still held, L not repeated: no further switch.
    useEnglish = 1;
    keyDown[VK_CONTROL] = 1;
    keyDown[keyL] = 1;
    Frame();
    Frame();
    EXPECT_EQ(useEnglish, 0);
}

TEST_F(RenderTest, F12WritesAScreenshotAfterTheRateAndBeforeTheHelpPanel) {
    EmptyWorkingDirectory empty;
    ASSERT_TRUE(empty.Ready());
    keyDown[VK_F12] = 1;
    keyDown[keyH] = 1;
    Frame();
    Frame();
    EXPECT_EQ(keyDown[VK_F12], 1);
    EXPECT_TRUE(std::filesystem::exists("screen000.bmp"));
    EXPECT_TRUE(std::filesystem::exists("screen001.bmp"));
    const int capture = IndexOf("GetFrontBuffer(surface)");
    ASSERT_GE(capture, 0);
    const int released = IndexOf("Release(surface)", capture);
    ASSERT_GT(released, capture);
    ASSERT_GE(font.entries.size(), 3u);
    EXPECT_LE(font.entries[1].deviceCalls, size_t(IndexOfPrefix("CreateImageSurface(")));  // the rate
    EXPECT_GT(font.entries[2].deviceCalls, size_t(released));                              // the help panel
    EXPECT_LT(released, IndexOf("EndScene()"));
    EXPECT_EQ(fake::LiveObjects(fake::Kind::Surface), 0);
}

TEST_F(RenderTest, NoBandsDrawNothingAndNoDeviceMeansNoFrame) {
    scene->rings = 0;
    Frame();
    EXPECT_EQ(fake::CountCalls("DrawPrimitive"), 0);
    EXPECT_EQ(fake::CountCalls("Present"), 1);

    IDirect3DDevice8* kept = device;
    device = nullptr;
    keyDown[VK_CONTROL] = keyDown[keyL] = 1;
    Frame();
    device = kept;
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(font.entries.empty());
    EXPECT_EQ(useEnglish, 1);
}

TEST_F(RenderTest, RotationKeepsTurningNinetyDegreesPerSecondAfterHoursOfRunning) {
    // -2097152 degrees is 6.5 hours of running: there a 1 ms turn of 0.09 degrees is below half the
    // spacing of single-precision values, so an angle that is never wrapped stops changing.
    for (float start : {-972000.25f, -2097152.0f, -1.0e9f}) {
        SCOPED_TRACE(start);
        rotationDegrees = start;
        scene->frameSeconds = 0.001f;
        headless::AdvanceCounter(1000);
        Frame();
        EXPECT_LE(std::fabs(rotationDegrees), 360.0f);
        // The orientation drawn is the one of the unwrapped angle.
        const double unwrapped = std::fmod(double(start) - 0.09, 360.0) * 3.14159265358979 / 180.0;
        EXPECT_NEAR(fake::Transforms().back().matrix._11, std::cos(unwrapped), 2e-3);
        EXPECT_NEAR(fake::Transforms().back().matrix._13, std::sin(unwrapped), 2e-3);

        double turned = 0.0;
        for (int frame = 0; frame < 1000; ++frame) {
            headless::AdvanceCounter(1000);  // every frame takes 1 ms
            const float before = rotationDegrees;
            Frame();
            double step = double(rotationDegrees) - double(before);
            if (step > 180.0) step -= 360.0;
            if (step < -180.0) step += 360.0;
            ASSERT_NEAR(step, -0.09, 1e-4) << "frame " << frame;
            ASSERT_LE(std::fabs(rotationDegrees), 360.0f);
            turned += step;
        }
        EXPECT_NEAR(turned, -90.0, 0.05);
    }
}

TEST_F(RenderTest, WithTheRealFontTextIsDrawnInsideTheScene) {
    delete scene;
    scene = new Scene;  // its own D3DX font this time
    ASSERT_EQ(sceneFailed, 0);
    keyDown[keyH] = 1;
    fake::ClearCalls();
    scene->Render();
    const int begin = IndexOf("BeginScene()");
    const int end = IndexOf("EndScene()");
    const int text = IndexOfPrefix("DrawPrimitiveUP(");
    EXPECT_GT(text, IndexOf("DrawPrimitive(D3DPT_TRIANGLESTRIP,1558,80)"));
    EXPECT_GT(text, begin);
    EXPECT_LT(text, end);
    EXPECT_EQ(IndexOf("Present(null,null,null,null)"), end + 1);
    EXPECT_EQ(fake::Errors(), std::vector<std::string>{});
}
