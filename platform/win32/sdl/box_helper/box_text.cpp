/*
 * Text is cut at its newlines, each line is wrapped into rows on its own, and the rows are then
 * thinned to the limit and joined again. Widths count UTF-8 code points, not bytes, and the limit
 * applies to wrapped rows, not to the lines of the input.
 */
#include "platform/win32/sdl/box_helper/box_text.h"

#include <vector>

namespace win32 {

namespace {

bool Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Appends the rows of one line of text (no newline in it).
void WrapLine(const std::string& line, std::size_t width, std::vector<std::string>* rows) {
    // Zero means no wrapping; without this exit the loop below would never advance.
    if (width == 0) {
        rows->push_back(line);
        return;
    }
    std::size_t start = 0;
    while (true) {
        // Walk width characters from start; remember the last place a break may follow.
        std::size_t position = start;
        std::size_t characters = 0;
        std::size_t breakAfter = std::string::npos;
        while (position < line.size() && characters < width) {
            const char byte = line[position];
            ++position;
            while (position < line.size() && Continuation(line[position])) {
                ++position;
            }
            ++characters;
            if (byte == ' ' || byte == '/') {
                breakAfter = position;
            }
        }
        if (position >= line.size()) {
            rows->push_back(line.substr(start));
            return;
        }
        // For "abcde fgh" at width 5 the walk stops on the blank, so the break goes after it: the
        // rows are "abcde" and "fgh".
        if (line[position] == ' ') {
            breakAfter = position + 1;  // the row ends just before a blank
        }
        // A break must lie beyond start, so each round consumes at least one character.
        const std::size_t end = breakAfter != std::string::npos && breakAfter > start ? breakAfter : position;
        std::size_t rowEnd = end;
        while (rowEnd > start && line[rowEnd - 1] == ' ') {
            --rowEnd;
        }
        rows->push_back(line.substr(start, rowEnd - start));
        start = end;
        while (start < line.size() && line[start] == ' ') {
            ++start;
        }
        // Only blanks were left, and they do not make an empty row.
        if (start >= line.size()) {
            return;
        }
    }
}

}  // namespace

std::string WrapBoxText(const std::string& text, std::size_t width, std::size_t maxLines) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        WrapLine(text.substr(start, newline == std::string::npos ? std::string::npos : newline - start),
                 width, &rows);
        if (newline == std::string::npos) {
            break;
        }
        start = newline + 1;
    }
    // For a limit of 24, 11 first rows, the mark and 12 last rows remain. Below 3 there is no room
    // for both ends and the mark, so nothing is cut.
    if (maxLines >= 3 && rows.size() > maxLines) {
        const std::size_t head = (maxLines - 1) / 2;
        const std::size_t tail = maxLines - 1 - head;
        std::vector<std::string> kept(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(head));
        kept.push_back("\xE2\x80\xA6");
        kept.insert(kept.end(), rows.end() - static_cast<std::ptrdiff_t>(tail), rows.end());
        rows = std::move(kept);
    }
    std::string wrapped;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        wrapped += (i == 0 ? "" : "\n") + rows[i];
    }
    return wrapped;
}

}  // namespace win32
