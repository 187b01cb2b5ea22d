// The choice of host: the program's default host serves unless a test installed another.
#include "platform/win32/core/host.h"

namespace win32 {

namespace {

const Host* currentHost = nullptr;

}  // namespace

const Host& CurrentHost() { return currentHost != nullptr ? *currentHost : DefaultHost(); }

void SetHost(const Host* host) { currentHost = host; }

}  // namespace win32
