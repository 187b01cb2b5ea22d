// winmm's timer, declared with the rest of the stand-in in windows.h.
#ifndef LUMAVETH_MMSYSTEM_H
#define LUMAVETH_MMSYSTEM_H
#include <windows.h>
#endif
