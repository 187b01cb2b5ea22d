// A fresh process: the host's windows go first, then every part's state.
#include "platform/win32/core/fresh_process.h"

#include "platform/win32/core/host.h"
#include "platform/win32/core/process_state.h"
#include "platform/win32/core/stand_in.h"

namespace win32 {

void ResetStandIn() {
    const Host& host = CurrentHost();
    for (auto& window : State().windows) {
        host.DestroyWindow(*window);
    }
    ResetProcessParts();
}

}  // namespace win32
