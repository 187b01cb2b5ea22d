// Message boxes of the headless host (recorded, answered from a queue or by their default button),
// the button rules shared with the SDL host, and ShowCursor's display counter.
#include <gtest/gtest.h>

#include "platform/win32/headless/headless_host.h"
#include "platform/win32/core/message_box_style.h"
#include "recording_window.h"

namespace {

// Each test starts from a fresh Install, so the answer queue, the recorded boxes and the cursor
// counter do not depend on test order. Boxes are raised through the plain MessageBoxA call and
// then inspected through the headless functions. The style tests also call ButtonsOf and IconOf
// directly, and compare the default button with what an unanswered box returns.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { headless::Install(); }
};

TEST_F(MessageBoxTest, BoxesAreRecordedInOrder) {
    // The class must be registered first, because CreateRecorderWindow finds it by name.
    ASSERT_NE(RegisterRecorder(), 0);
    HWND owner = CreateRecorderWindow();
    MessageBoxA(nullptr, "Run fullscreen?", "Lumaveth", MB_YESNO | MB_ICONQUESTION);
    MessageBoxA(owner, "Texture missing", "Error", MB_OK | MB_ICONERROR);
    const std::vector<headless::MessageBoxShown>& boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, "Run fullscreen?");
    EXPECT_EQ(boxes[0].caption, "Lumaveth");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[1].owner, owner);
    EXPECT_EQ(boxes[1].caption, "Error");
    headless::ClearMessageBoxes();
    EXPECT_TRUE(headless::MessageBoxes().empty());
    headless::Install();
    // A null caption is recorded as the text "Error", so a reader of the record gets a string in
    // either case.
    MessageBoxA(nullptr, "x", nullptr, MB_OK);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].caption, "Error") << "Win32's caption for a null one";
}

TEST_F(MessageBoxTest, QueuedAnswersComeFirstInFirstOut) {
    headless::AnswerNextMessageBox(IDNO);
    headless::AnswerNextMessageBox(IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_YESNOCANCEL), IDCANCEL);
    // Both queued answers are used up by now, so the box falls back to its default, the first
    // button Yes.
    EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_YESNO), IDYES);
}

TEST_F(MessageBoxTest, ButtonsDefaultAndEscapeAnswersOfEachStyle) {
    struct Case {
        UINT type;
        std::vector<int> buttons;
        // The id given by the default button, which is also what an unanswered headless box
        // returns.
        int returnAnswer;
        // The id given by Escape. It is Cancel where the box has one, No for a Yes/No box, and OK
        // when that is the sole button.
        int escapeAnswer;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, IDNO},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
        {MB_OK | MB_DEFBUTTON3, {IDOK}, IDOK, IDOK},
    };
    for (const Case& c : cases) {
        win32::BoxButtons buttons = win32::ButtonsOf(c.type);
        std::vector<int> ids;
        // Just the first count entries are compared, in display order.
        for (int i = 0; i < buttons.count; ++i) {
            ids.push_back(buttons.buttons[i].id);
        }
        EXPECT_EQ(ids, c.buttons) << std::hex << c.type;
        // The default must be an index that exists: MB_OK with MB_DEFBUTTON3 asks for a third
        // button of a one-button box and gets index 0, OK.
        EXPECT_EQ(buttons.buttons[buttons.defaultIndex].id, c.returnAnswer) << std::hex << c.type;
        EXPECT_EQ(buttons.escapeId, c.escapeAnswer) << std::hex << c.type;
        // A box nobody answers returns its default button.
        EXPECT_EQ(MessageBoxA(nullptr, "t", "c", c.type), c.returnAnswer) << std::hex << c.type;
    }
}

TEST_F(MessageBoxTest, IconFlags) {
    EXPECT_EQ(win32::IconOf(MB_OK), win32::BoxIcon::None);
    EXPECT_EQ(win32::IconOf(MB_ICONERROR), win32::BoxIcon::Error);
    EXPECT_EQ(win32::IconOf(MB_ICONWARNING), win32::BoxIcon::Warning);
    EXPECT_EQ(win32::IconOf(MB_ICONINFORMATION), win32::BoxIcon::Information);
    // The button bits in the same value must not disturb the icon, and a question shares the
    // information icon.
    EXPECT_EQ(win32::IconOf(MB_YESNO | MB_ICONQUESTION), win32::BoxIcon::Information);
}

// ShowCursor returns the count after the change, so from 0 two hides give -1 and -2, and three
// shows give -1, 0 and 1. The count may go above zero, which means a later single hide would not
// hide the cursor.
TEST_F(MessageBoxTest, ShowCursorKeepsWin32sDisplayCounter) {
    EXPECT_EQ(headless::CursorDisplayCount(), 0);
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(headless::CursorDisplayCount(), 1);
    // Install puts the counter back to 0 from 1, so a test cannot leave the cursor state to the
    // next one.
    headless::Install();
    EXPECT_EQ(headless::CursorDisplayCount(), 0);
}

}  // namespace
