// The list of the parts' resets. Registered at each part's first use, never per frame.
#include "platform/win32/core/process_state.h"

#include <cstddef>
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
    // By index: a part first used while another is put back registers itself at the end.
    std::vector<void (*)()>& resets = Resets();
    for (std::size_t i = 0; i < resets.size(); ++i) {
        resets[i]();
    }
}

}  // namespace win32
