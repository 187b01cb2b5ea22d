// Window class registration and unregistration rules of the stand-in.
#include <gtest/gtest.h>

#include "platform/win32/headless/headless_host.h"
#include "recording_window.h"

namespace {

// Registers, uses and unregisters window classes through the Win32 calls, checking the results
// and, for some refusals, the code GetLastError leaves. The fixture installs the host afresh
// before each test, and the class table it keeps is the state the calls share. A class can be
// removed only once its windows are destroyed, so the tests order their calls by that.
constexpr DWORD errorClassAlreadyExists = 1410;
constexpr DWORD errorClassDoesNotExist = 1411;
constexpr DWORD errorClassHasWindows = 1412;

// Gives a structure that registers as it stands, so a test can change one field and know what
// caused a refusal. The structure holds the name's pointer, not a copy, so the name must outlive
// it; the callers pass literals.
WNDCLASSEXA ValidClass(const char* name) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_CLASSDC;
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name;
    return windowClass;
}

class ClassesTest : public ::testing::Test {
protected:
    // Install drops the classes of the test before, so several tests can register "DX" without
    // meeting errorClassAlreadyExists.
    void SetUp() override { headless::Install(); }
};

TEST_F(ClassesTest, RegistersOncePerNameAndInstanceWhateverTheCase) {
    WNDCLASSEXA windowClass = ValidClass("DX");
    ATOM atom = RegisterClassExA(&windowClass);
    EXPECT_NE(atom, 0);

    // Names are compared without regard to case, so "dx" collides with the "DX" registered above
    // under the same instance.
    WNDCLASSEXA sameName = ValidClass("dx");
    EXPECT_EQ(RegisterClassExA(&sameName), 0);
    EXPECT_EQ(GetLastError(), errorClassAlreadyExists);

    // Another module may register the same name.
    WNDCLASSEXA otherInstance = ValidClass("DX");
    // A made-up handle: it only has to differ from the program's own module, since the name and
    // the instance together identify a class.
    otherInstance.hInstance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x10000000));
    EXPECT_NE(RegisterClassExA(&otherInstance), 0);

    WNDCLASSEXA otherName = ValidClass("Other");
    ATOM otherAtom = RegisterClassExA(&otherName);
    EXPECT_NE(otherAtom, 0);
    EXPECT_NE(otherAtom, atom);
}

TEST_F(ClassesTest, RefusesInvalidStructures) {
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
    struct Case {
        const char* what;
        void (*spoil)(WNDCLASSEXA&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case. Each
    // spoils a fresh valid structure, so no fault carries over into the next case.
    const Case cases[] = {
        {"zero size", [](WNDCLASSEXA& c) { c.cbSize = 0; }},
        {"size one short", [](WNDCLASSEXA& c) { c.cbSize = sizeof(WNDCLASSEXA) - 1; }},
        {"size of WNDCLASSA", [](WNDCLASSEXA& c) { c.cbSize = 40; }},
        {"no name", [](WNDCLASSEXA& c) { c.lpszClassName = nullptr; }},
        {"empty name", [](WNDCLASSEXA& c) { c.lpszClassName = ""; }},
        {"no procedure", [](WNDCLASSEXA& c) { c.lpfnWndProc = nullptr; }},
        {"negative extra bytes", [](WNDCLASSEXA& c) { c.cbWndExtra = -1; }},
    };
    for (const Case& c : cases) {
        WNDCLASSEXA windowClass = ValidClass("DX");
        c.spoil(windowClass);
        EXPECT_EQ(RegisterClassExA(&windowClass), 0) << c.what;
    }
    // None of them left a class behind.
    WNDCLASSEXA windowClass = ValidClass("DX");
    // This would fail with a zero atom if a refused call had still taken the name.
    EXPECT_NE(RegisterClassExA(&windowClass), 0);
}

TEST_F(ClassesTest, AcceptsTheSizeOfThe32BitLayout) {
    WNDCLASSEXA windowClass = ValidClass("DX");
    // Twelve fields of 4 bytes each make 48. With 8-byte pointers sizeof gives 80, so this size
    // must be accepted beside the native one.
    windowClass.cbSize = 48;
    EXPECT_NE(RegisterClassExA(&windowClass), 0);
}

TEST_F(ClassesTest, FailNextFailsOnlyTheNextRegistration) {
    // The failure is armed for one call: the first registration uses it up and the second, with
    // the same structure, succeeds.
    headless::FailNext(headless::Failure::RegisterClassEx);
    WNDCLASSEXA windowClass = ValidClass("DX");
    EXPECT_EQ(RegisterClassExA(&windowClass), 0);
    // FALSE here shows that the failed registration left no class to remove.
    EXPECT_EQ(UnregisterClassA("DX", GetModuleHandleA(nullptr)), FALSE);
    EXPECT_NE(RegisterClassExA(&windowClass), 0);
}

TEST_F(ClassesTest, UnregisterFailsForUnknownClassesAndClassesWithWindows) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    EXPECT_EQ(UnregisterClassA("DX", module), FALSE);
    EXPECT_EQ(GetLastError(), errorClassDoesNotExist);

    ASSERT_NE(RegisterRecorder(), 0);
    HWND window = CreateRecorderWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(UnregisterClassA("Recorder", module), FALSE);
    EXPECT_EQ(GetLastError(), errorClassHasWindows);

    // The window has to go first: while it exists, unregistering its class is refused.
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(UnregisterClassA("RECORDER", module), TRUE);
    EXPECT_EQ(UnregisterClassA("Recorder", module), FALSE);
    // Gone for good: no window of it can be made any more.
    EXPECT_EQ(CreateRecorderWindow(), nullptr);
}

TEST_F(ClassesTest, UnregisterLooksAtTheInstance) {
    ASSERT_NE(RegisterRecorder(), 0);
    HINSTANCE other = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x10000000));
    // The name matches but the instance does not. The refusal must leave the class in place, or
    // the next call would have nothing to remove.
    EXPECT_EQ(UnregisterClassA("Recorder", other), FALSE);
    // A null instance is the program's own module.
    EXPECT_EQ(UnregisterClassA("Recorder", nullptr), TRUE);
}

TEST_F(ClassesTest, FailNextFailsTheNextUnregistrationAndKeepsTheClass) {
    ASSERT_NE(RegisterRecorder(), 0);
    headless::FailNext(headless::Failure::UnregisterClass);
    EXPECT_EQ(UnregisterClassA("Recorder", GetModuleHandleA(nullptr)), FALSE);
    // Creating a window proves that the class survived the failed call. It is destroyed again so
    // that the last unregistration is not refused for an open window.
    HWND window = CreateRecorderWindow();
    EXPECT_NE(window, nullptr);
    DestroyWindow(window);
    EXPECT_EQ(UnregisterClassA("Recorder", GetModuleHandleA(nullptr)), TRUE);
}

TEST_F(ClassesTest, WindowsAreMadeByClassNameOrAtom) {
    ATOM atom = RegisterRecorder();
    ASSERT_NE(atom, 0);
    // MAKEINTRESOURCEA puts the atom in the low word of the name pointer, which is how
    // CreateWindowExA tells an atom from a string.
    HWND byAtom = CreateWindowExA(0, MAKEINTRESOURCEA(atom), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(byAtom, nullptr);
    // Lower case on purpose: creation looks names up without regard to case, as registration does.
    HWND byName = CreateWindowExA(0, "recorder", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(byName, nullptr);
    EXPECT_EQ(CreateWindowExA(0, "Unknown", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr),
              nullptr);
}

TEST_F(ClassesTest, InstallForgetsEveryClass) {
    ASSERT_NE(RegisterRecorder(), 0);
    // A second Install within the test: the class is then unknown to UnregisterClassA, and its
    // name is free to register again.
    headless::Install();
    EXPECT_EQ(UnregisterClassA("Recorder", GetModuleHandleA(nullptr)), FALSE);
    EXPECT_NE(RegisterRecorder(), 0);
}

}  // namespace
