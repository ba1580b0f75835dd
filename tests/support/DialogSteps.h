// What the tests that play the sample game by the pointer share about the
// dialogs on their way: when one takes clicks, the notices each answers, and
// frames run until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include "src/kelApplication.h"
#include "src/kelLeaveDialog.h"
#include "tests/support/GameKit.h"

namespace kel::test {

// A notice and the button that closes it.
struct NoticeAnswer {
    kelLeaveDialog* kelApplication::*dialog;
    const char16_t* button;
};

// The dialog is up, at once or by a fade that is over: its buttons take clicks.
inline bool dialogStanding(const kelApplication& app, kelLeaveDialog* kelApplication::*dialog) {
    return GameKit::dialogState(app.*dialog) == kelDialogOpenState::Open &&
           (app.dialogState == 1 || app.dialogState == 2) && !app.fadeInProgress;
}

// Steps until the predicate holds, at most limit of them; false at once on a
// fatal failure inside a step.
template <class Step, class Done>
bool stepUntil(Step&& step, Done&& done, int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) {
        step();
        if (::testing::Test::HasFatalFailure()) return false;
    }
    return done();
}

}  // namespace kel::test
