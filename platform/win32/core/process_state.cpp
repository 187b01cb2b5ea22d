// The list of the parts' resets. Registered at each part's first use, never per frame.
#include "platform/win32/core/process_state.h"

#include <vector>

namespace win32 {

namespace {

std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

void RegisterPartReset(void (*reset)()) { Resets().push_back(reset); }

void ResetProcessParts() {
    for (void (*reset)() : Resets()) {
        reset();
    }
}

}  // namespace win32
