// The process state of the stand-in's parts (windows and classes, the message queue, the keys, the
// cursor counter, the fonts), each part's in an object of its own that ProcessPart gives, and the
// one reset that forgets all of them: a part cannot be left out of the reset, since the object that
// holds its state is what registers it.
#ifndef LUMAVETH_PLATFORM_WIN32_CORE_PROCESS_STATE_H
#define LUMAVETH_PLATFORM_WIN32_CORE_PROCESS_STATE_H

#include <memory>

namespace win32 {

// Registers a function that puts one part's state back as a fresh process has it.
void RegisterPartReset(void (*reset)());
// Puts every registered part back (ResetStandIn calls it once the host's windows are gone).
void ResetProcessParts();

// The state of one part, T, value-initialised at first use: a fresh process. Registered for the
// reset at that first use; a part never used has nothing to forget.
template <typename T>
T& ProcessPart() {
    static T part{};
    static const bool registered = (RegisterPartReset([] {
                                        std::destroy_at(&part);
                                        std::construct_at(&part);
                                    }),
                                    true);
    (void)registered;
    return part;
}

}  // namespace win32

#endif
