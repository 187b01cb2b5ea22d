// The settings file data/init.txt and the values read from it.
#ifndef LUMAVETH_APP_SETTINGS_H
#define LUMAVETH_APP_SETTINGS_H

#include <windows.h>

#include <cstdint>
#include <cstdio>

struct SettingsValues {
    std::int32_t width = 800;
    std::int32_t height = 600;
    std::int32_t colorbit = 16;
    BYTE fullscreen = 1;
    std::int32_t synchronization = 0;
    std::int32_t multisample = 0;
};

// The process-wide settings; their initial values are the compiled-in defaults.
extern SettingsValues Settings;

// Reads data/init.txt (relative to the working directory) into Settings and useEnglish. Returns
// askFullscreen: true when the file cannot be opened or a fullscreen line asked for the question.
bool LoadSettings();

// LoadSettings for any file: the reader behind it, also used by the tests and the fuzz target.
bool LoadSettingsFrom(const char* path);

// Reads the next piece of file (at most size - 1 characters) into line and splits it into key and
// value (each at least size bytes). False at the end of the file or on a read error; line is then
// empty and key and value are untouched.
bool ReadSettingLine(char* line, FILE* file, char* key, char* value, int size);

#endif
