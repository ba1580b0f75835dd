// Test nodes that write every call they receive into a shared log, with
// optional hooks to act (remove, delete, consume) from inside a walk.
#pragma once

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/xuiContainer.h"
#include "engine/xuiEvent.h"
#include "engine/xuiRenderContext.h"

namespace kel::test {

using CallLog = std::vector<std::string>;

// Gives "(x,y,w,h)", for example "(10,20,30,40)". The log entries and gtest's output share it, so
// both show a rectangle alike.
inline std::string rectText(const xuiRect& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h) + ")";
}

}  // namespace kel::test

namespace kel {
// How gtest prints a rectangle in a failed expectation.
inline void PrintTo(const xuiRect& r, std::ostream* os) { *os << test::rectText(r); }
}  // namespace kel

namespace kel::test {

// Writes the log entry before doing anything else, so the log's order is the order of the calls.
// The log must be non-null and outlive the probe for all calls; only the destructor accepts null.
template <class Base>
class Probe : public Base {
public:
    // The default type is asked of a temporary Base, so a probe reports the same type as the class
    // it wraps. Base must then be default-constructible.
    Probe(std::string name, CallLog* log, const xuiRect& r = {}, std::int32_t type = Base().getType())
        : Base(type), name(std::move(name)), log(log) {
        this->rect_ = r;
    }
    ~Probe() override {
        if (log != nullptr && logDestruction) log->push_back(name + ".deleted");
    }

    void update(float dt) override {
        log->push_back(name + ".update");
        // Whatever the base logs through its children comes after this node's own entry, and the
        // hook acts only once the base is done.
        Base::update(dt);
        if (onUpdate) onUpdate();
    }
    // Base::handleEvent is not called, so a container probe does not hand the event on from here.
    // When onEvent is set, its result replaces consume.
    bool handleEvent(const xuiEvent& e) override {
        std::string entry = name + ".event";
        if (e.type == xuiEventType::MouseMotion) entry += "(" + std::to_string(e.motion.x) + "," + std::to_string(e.motion.y) + ")";
        if (e.type == xuiEventType::MouseButtonDown || e.type == xuiEventType::MouseButtonUp)
            entry += "(" + std::to_string(e.button.x) + "," + std::to_string(e.button.y) + ")";
        log->push_back(entry);
        if (onEvent) return onEvent(e);
        return consume;
    }
    // The clip as it lies on the target, and the origin.
    void render(xuiRenderContext& c) override {
        // The clip is relative to the origin: origin (10,20) with a clip at (5,5) is logged at
        // (15,25), with width and height unchanged.
        const xuiRect clip(c.originX + c.clip.x, c.originY + c.clip.y, c.clip.w, c.clip.h);
        log->push_back(name + ".render@" + std::to_string(c.originX) + "," + std::to_string(c.originY) + " clip" +
                       rectText(clip));
        if (onRender) onRender(c);
    }

    std::string name;
    CallLog* log;
    bool consume = false;
    bool logDestruction = false;
    std::function<void()> onUpdate;
    std::function<bool(const xuiEvent&)> onEvent;
    std::function<void(xuiRenderContext&)> onRender;
};

using ProbeControl = Probe<xuiControl>;

class ProbeContainer : public Probe<xuiContainer> {
public:
    ProbeContainer(std::string name, CallLog* log, const xuiRect& r = {}, std::int32_t type = xuiNodeType::Container)
        : Probe<xuiContainer>(std::move(name), log, r, type) {
        for (int i = 0; i < 4; ++i) setAutoSize(i, 0);  // keep the given rectangle
        drawsOverlay();
    }
    void renderOverlay(xuiRenderContext& c) override {
        const xuiRect clip(c.originX + c.clip.x, c.originY + c.clip.y, c.clip.w, c.clip.h);
        log->push_back(name + ".overlay clip" + rectText(clip));
    }
};

template <class T, class Parent, class... Args>
T* addTo(Parent& parent, Args&&... args) {
    auto node = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, which leaves node empty. The parent owns the node afterwards, so the
    // pointer is valid only while the parent keeps it.
    T* raw = node.get();
    parent.addChild(std::move(node));
    return raw;
}

inline xuiEvent mouseDown(int x, int y) {
    xuiEvent e;
    e.type = xuiEventType::MouseButtonDown;
    e.button.button = 1;
    // The event stores unsigned 16-bit coordinates, so a negative argument wraps: -1 arrives as
    // 65535.
    e.button.x = static_cast<std::uint16_t>(x);
    e.button.y = static_cast<std::uint16_t>(y);
    return e;
}

inline xuiEvent keyDown(int sym) {
    xuiEvent e;
    e.type = xuiEventType::KeyDown;
    e.key.sym = sym;
    return e;
}

}  // namespace kel::test
