// The helper's breaking of long box texts into rows that fit on the screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/sdl/box_helper/box_text.h"

namespace {

// Feeds texts to WrapBoxText and compares the rows it returns. The first test gives a limit of 100
// rows, so only the width decides the breaks; the second makes the row limit bite. Widths count
// characters: "Spustiť na" fills a row of 10 although it takes 11 bytes.
TEST(BoxText, LongLinesBreakAtBlanksOrSlashesAndCharactersStayWhole) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t width;
        std::string wrapped;
    };
    const Case cases[] = {
        {"short lines stay", "Run in fullscreen mode?\nYes or no", 30, "Run in fullscreen mode?\nYes or no"},
        {"at the last blank that fits", "cannot create its working folder", 12,
         "cannot\ncreate its\nworking\nfolder"},
        {"a blank right at the width", "abcde fgh", 5, "abcde\nfgh"},
        {"after a slash in a path", "/home/someone/.local/share", 12, "/home/\nsomeone/\n.local/share"},
        {"a word longer than a row", "abcdefghij", 4, "abcd\nefgh\nij"},
        {"blanks at a break go", "ab    cd", 3, "ab\ncd"},
        {"two-byte characters count once", "Spustiť na celú obrazovku?", 10, "Spustiť na\ncelú\nobrazovku?"},
        {"a character is not split", "ťťťťť", 2, "ťť\nťť\nť"},
        {"empty lines stay", "a\n\nb", 5, "a\n\nb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win32::WrapBoxText(c.text, c.width, 100), c.wrapped) << c.name;
    }
}

// Seven rows with a limit of five become two, the ellipsis and two, so the ellipsis counts as a
// row. Exactly five rows stay as they are.
TEST(BoxText, TooManyRowsKeepTheFirstAndLastAroundAnEllipsis) {
    EXPECT_EQ(win32::WrapBoxText("1\n2\n3\n4\n5\n6\n7", 10, 5), "1\n2\n…\n6\n7");
    EXPECT_EQ(win32::WrapBoxText("1\n2\n3\n4\n5", 10, 5), "1\n2\n3\n4\n5");
    // Without a blank or slash, the path is cut every 72 characters: 69 full rows, then 32 letters
    // sharing the last row with the 20 characters of the reason.
    const std::string path(5000, 'h');
    const std::string wrapped = win32::WrapBoxText("cannot create " + path + ": File name too long", 72, 24);
    int rows = 1;
    for (char c : wrapped) {
        rows += c == '\n';
    }
    EXPECT_EQ(rows, 24);
    EXPECT_EQ(wrapped.substr(0, 14), "cannot create\n");
    EXPECT_NE(wrapped.find("\n…\n"), std::string::npos);
    EXPECT_EQ(wrapped.substr(wrapped.size() - 20), ": File name too long");
}

}  // namespace
