// Screenshots: the capture through the device is Scene::SaveScreenshot (screenshot.cpp); the
// conversion, the file layout, the name search and the writing are in bmp_file.h, the file that
// has no screenshot's name until it is whole in screenshot_file.h.
#ifndef LUMAVETH_DISPLAY_SCREENSHOT_H
#define LUMAVETH_DISPLAY_SCREENSHOT_H

#include "display/bmp_file.h"

#endif
