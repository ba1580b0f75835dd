// An application that writes down what the play widgets report to it, in
// order, as short texts ("time up", "warning 3", "hidden found 1", ...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/kelApplication.h"

namespace kel::test {

// Turns each overridden callback into one text and appends it to events through note(), so a test
// can compare the reports and their order at once. The overrides do not call the base class, so
// its own handling of these reports does not run. Node pointers are dropped; the "special1" texts
// come from the Found and Target callbacks, the "special2" texts from Event and Click. Nothing
// here empties events between steps.
struct PlayRecorder : kelApplication {
    void onTimeWarning(std::int32_t level) override { note("warning " + std::to_string(level)); }
    void onTimeUp() override { note("time up"); }
    void awardHiddenItem(std::int32_t x, std::int32_t y) override {
        note("hidden award " + std::to_string(x) + "," + std::to_string(y));
    }
    void onHiddenItemFound(bool ended) override { note(std::string("hidden found ") + (ended ? "1" : "0")); }
    void onSpecialItemFound(std::int32_t ended, xuiNode*) override { note("special1 found " + std::to_string(ended)); }
    void onSpecialItemTarget(std::int32_t x, std::int32_t y, xuiNode*) override {
        note("special1 target " + std::to_string(x) + "," + std::to_string(y));
    }
    void onSpecialItemEvent(std::int32_t ended, xuiNode*) override { note("special2 found " + std::to_string(ended)); }
    void onSpecialItemClick(std::int32_t x, std::int32_t y, xuiNode*) override {
        note("special2 click " + std::to_string(x) + "," + std::to_string(y));
    }

    void note(const std::string& what) { events.push_back(what); }
    std::vector<std::string> events;
};

}  // namespace kel::test
