// A recording application that counts the levels completed instead of
// running the completion's flow, for tests of one mini-game on its own.
#pragma once

#include "tests/support/RecordingApplication.h"

namespace kel::test {

struct CountingApplication : RecordingApplication {
    void onLevelComplete() override { ++completions; }
    int completions = 0;
};

}  // namespace kel::test
