// The choice of host: the SDL host serves unless a test installed the headless one.
#include "platform/win32/core/host.h"

namespace win32 {

namespace {

const Host* currentHost = nullptr;

}  // namespace

const Host& CurrentHost() { return currentHost != nullptr ? *currentHost : SdlHost(); }

void SetHost(const Host* host) { currentHost = host; }

}  // namespace win32
