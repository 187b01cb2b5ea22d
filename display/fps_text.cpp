// The frame rate as printed: four significant digits, cut from a 17-digit rendering of the value
// and rounded half away from zero; fixed form for 0.1 <= |value| < 10000 (and for 0), exponent form
// ("d.ddde+XXX") otherwise; zeros at the end of the fraction go, the point stays.
#include "display/fps_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int keptDigits = 4;

// Copies source into text, cut to size - 1 characters; nothing when size is 0.
void CopyOut(const char* source, char* text, std::size_t size) {
    if (size == 0) return;
    std::size_t length = std::strlen(source);
    if (length >= size) length = size - 1;
    std::memcpy(text, source, length);
    text[length] = '\0';
}

}  // namespace

void FormatFps(float value, char* text, std::size_t size) {
    const double wide = value;
    char rendered[40];
    if (!std::isfinite(wide)) {
        std::snprintf(rendered, sizeof rendered, "%f", wide);
        CopyOut(rendered, text, size);
        return;
    }
    // "[-]d.dddddddddddddddde[+-]XX": 17 significant digits and the exponent of the first.
    std::snprintf(rendered, sizeof rendered, "%.16e", wide);
    const char* cursor = rendered;
    const bool negative = *cursor == '-';
    if (negative) ++cursor;
    char digits[17];
    int count = 0;
    bool allZero = true;
    for (; *cursor != 'e' && *cursor != '\0'; ++cursor) {
        if (*cursor < '0' || *cursor > '9') continue;
        if (count < 17) digits[count++] = *cursor;
        if (*cursor != '0') allZero = false;
    }
    while (count < 17) digits[count++] = '0';
    const int exponent = *cursor == 'e' ? std::atoi(cursor + 1) : 0;
    const int m = allZero ? -1 : exponent;

    // The kept digits, rounded with carry; a carry out of the first digit adds a leading 1.
    char kept[keptDigits + 1];
    int keptCount = keptDigits;
    std::memcpy(kept, digits, keptDigits);
    bool carryOut = false;
    if (digits[keptDigits] >= '5') {
        int i = keptDigits - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            carryOut = true;
        }
    }

    char out[40];
    int length = 0;
    if (negative) out[length++] = '-';
    if (m < -1 || m > 3) {
        // Exponent form: the carry moves the exponent instead of adding a digit ("1.000e+005").
        if (carryOut) kept[0] = '1';
        out[length++] = kept[0];
        out[length++] = '.';
        for (int i = 1; i < keptDigits; ++i) out[length++] = kept[i];
        while (out[length - 1] == '0') --length;
        const int shown = carryOut ? m + 1 : m;
        length += std::snprintf(out + length, sizeof out - length, "e%c%03d", shown < 0 ? '-' : '+',
                                shown < 0 ? -shown : shown);
    } else {
        // Fixed form with 3 - m digits after the point: the kept digits stand for kept x 10^-(3 - m).
        if (carryOut) {
            std::memmove(kept + 1, kept, keptDigits);
            kept[0] = '1';
            keptCount = keptDigits + 1;
        }
        const int fraction = 3 - m;
        const int whole = keptCount - fraction;  // m + 1 digits, one more after a carry; 0 for m = -1
        if (whole == 0) out[length++] = '0';
        for (int i = 0; i < whole; ++i) out[length++] = kept[i];
        if (fraction > 0) {
            out[length++] = '.';
            for (int i = whole; i < keptCount; ++i) out[length++] = kept[i];
            while (out[length - 1] == '0') --length;
        }
        out[length] = '\0';
    }
    CopyOut(out, text, size);
}
