// Failures on demand for the headless host: the next call of a kind fails as Win32 reports it.
#ifndef LUMAVETH_PLATFORM_WIN32_FAILURES_H
#define LUMAVETH_PLATFORM_WIN32_FAILURES_H

#include "platform/win32/headless/headless_host.h"

namespace win32 {

// True once when a failure of that kind was asked for (and forgets it).
bool TakeFailure(headless::Failure failure);
void ClearFailures();

}  // namespace win32

#endif
