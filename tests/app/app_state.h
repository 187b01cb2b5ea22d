// Test helpers: the shell's process-wide state back to its start values, and a fixture that does
// that together with a fresh headless host.
#ifndef LUMAVETH_TESTS_APP_APP_STATE_H
#define LUMAVETH_TESTS_APP_APP_STATE_H

#include <gtest/gtest.h>

// Settings to the compiled-in values, useEnglish 1, keyDown and keyPressed all 0, windowActive 1.
void ResetAppState();

class AppStateTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

#endif
