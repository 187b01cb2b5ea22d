// The program's process as the system sees it: its id, the processor time it used, and whether
// anything it started outlives it (the test makes itself a subreaper, so orphans become its own).
#ifndef LUMAVETH_TESTS_E2E_PROCESS_WATCH_H
#define LUMAVETH_TESTS_E2E_PROCESS_WATCH_H

#include <sys/types.h>

#include <string>

// Orphans of the processes this test starts are handed to this test from now on.
void BecomeSubreaper();
// The child of this test that runs the program's binary, once it has started it; -1 after the
// timeout.
pid_t ProgramPid(double timeoutSeconds);
// User plus system processor time of a live process, in seconds; negative when it is gone.
double CpuSeconds(pid_t pid);
// True once every child of this test has ended (and is reaped); false with the survivors named
// when one still lives after the timeout.
bool NoProcessOutlives(double timeoutSeconds, std::string* survivors);

#endif
