// The printed form of the frame rate: four significant digits, fixed or exponent form.
#ifndef LUMAVETH_DISPLAY_FPS_TEXT_H
#define LUMAVETH_DISPLAY_FPS_TEXT_H

#include <cstddef>

// Writes the text of value into text (size bytes, 104 in the scene); allocates nothing.
void FormatFps(float value, char* text, std::size_t size);

#endif
