// SIGTERM, SIGINT and SIGHUP become a request the message pump can take, instead of ending the
// process: the handler records it and makes its descriptor readable, once per burst of signals.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include "platform/win32/sdl/termination_signals.h"

namespace {

bool Readable(int descriptor) {
    pollfd wait = {descriptor, POLLIN, 0};
    return poll(&wait, 1, 0) == 1 && (wait.revents & POLLIN) != 0;
}

TEST(Termination, EachSignalBecomesOneRequest) {
    win32::termination::Watch();
    win32::termination::Watch();  // a second call installs nothing twice
    const int descriptor = win32::termination::WakeDescriptor();
    ASSERT_GE(descriptor, 0);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        EXPECT_FALSE(win32::termination::Pending());
        EXPECT_FALSE(Readable(descriptor));
        ASSERT_EQ(raise(signalNumber), 0);  // the process lives on
        raise(signalNumber);
        EXPECT_TRUE(win32::termination::Pending());
        EXPECT_TRUE(Readable(descriptor));
        EXPECT_TRUE(win32::termination::Take());
        EXPECT_FALSE(win32::termination::Take()) << "two signals before the take are one request";
        EXPECT_FALSE(Readable(descriptor));
    }
}

}  // namespace
