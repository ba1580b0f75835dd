// The timed events of the application: the screen fade, the dialog fade and
// the delay. One of each lives in the application and is reused.
#pragma once

#include <cstdint>

namespace kel {

class kelApplication;

// What a fade runs on the application when it ends; null for nothing.
using kelFadeCallback = void (kelApplication::*)();

class kelEvent {
public:
    explicit kelEvent(std::int32_t type) : type(type) {}
    kelEvent(const kelEvent&) = delete;
    kelEvent& operator=(const kelEvent&) = delete;
    virtual ~kelEvent() = default;

    // Hands the event's pictures back to the display library.
    virtual void release() {}

    std::int32_t type;
};

}  // namespace kel
