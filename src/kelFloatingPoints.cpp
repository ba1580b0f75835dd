/*
 * Shows short lines of text that drift and fade out, such as a score at the place where it was
 * won. One node serves as the template: the caller's lines are set on it, and spawn adds an active
 * copy to the template's parent. The first render shifts the copy into the visible area, each
 * update moves and fades it, and at the end the copy leaves its parent. Its ownership then passes
 * to the template, which destroys it at its next spawn or update.
 */
#include "src/kelFloatingPoints.h"

#include <algorithm>

#include "engine/xuiContainer.h"
#include "engine/xuiFont.h"
#include "engine/xuiGroup.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

// Raised by spawn and lowered by end or by the destructor; end clears active, so a copy isn't
// subtracted twice.
std::int32_t kelFloatingPoints::liveClones = 0;

kelFloatingPoints::kelFloatingPoints() : kelNode<xuiControl>(kelNodeType::FloatingPoints) {
    for (xuiLabel& l : lines) {
        l.hAlign = xuiHAlign::Left;
        l.vAlign = xuiVAlign::Middle;
    }
}

// Members missing from the list, such as template_ and spent_, start out fresh: a copy doesn't
// take over the template's ended copies.
kelFloatingPoints::kelFloatingPoints(const kelFloatingPoints& other)
    : kelNode<xuiControl>(other),
      remaining(other.remaining),
      mode(other.mode),
      active(other.active),
      lineCount(other.lineCount),
      positioned(other.positioned),
      offsetX(other.offsetX),
      offsetY(other.offsetY) {
    for (std::int32_t i = 0; i < kMaxLines; ++i) lines[i] = other.lines[i];
    // Detached first, so that setting it up dirties nothing on the screen.
    setParent(nullptr);
    // Flags set on the original, such as a suspension, must not carry over to the copy.
    setFlagWord(xuiNodeFlags::Default);
}

// Covers a copy that is destroyed together with its parent before its time has run out.
kelFloatingPoints::~kelFloatingPoints() {
    if (active) --liveClones;
}

void kelFloatingPoints::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                       xuiXMLNodeCache& cache) {
    setFont(xuiGetReference<xuiFont>(attributes, u"font", cache, xuiNodeType::Font));
}

void kelFloatingPoints::setFont(xuiFont* font) {
    for (xuiLabel& l : lines) l.setFont(font);
}

// The height is taken from the first line's font, which fits the others because setFont gives them
// the same one. An index outside the array is ignored.
void kelFloatingPoints::placeLine(std::int32_t index, std::int32_t x, std::int32_t y, std::int32_t width) {
    if (index < 0 || index >= kMaxLines) return;
    const xuiFont* font = lines[0].getFont();
    lines[index].setRect(x, y, width, font ? font->textureHeight() : 0, true);
}

// Returns null if the parent is neither a container nor a group. Otherwise the parent owns the
// copy, and the pointer is good only until the copy has ended and been cleared away.
kelFloatingPoints* kelFloatingPoints::spawn(float duration, std::int32_t count) {
    reapSpent();
    xuiNode* parent = getParent();
    xuiContainer* container = xuiContainer::fromNode(parent);
    xuiGroup* group = container ? nullptr : xuiGroup::fromNode(parent);
    if (!container && !group) return nullptr;

    auto copy = std::make_unique<kelFloatingPoints>(*this);
    kelFloatingPoints* raw = copy.get();
    raw->remaining = duration;
    raw->mode = 1;
    // A count of 0 or less still gives one line, and one that is too large is cut to the array's
    // size.
    raw->lineCount = std::clamp(count, 1, kMaxLines);
    for (std::int32_t i = 0; i < raw->lineCount; ++i) {
        raw->lines[i].alpha = 1.0f;
        raw->lines[i].setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, true);
    }
    // These bounds are the area into which keepOnScreen moves the text.
    raw->setRect(0, 0, 1024, 768, false);
    raw->active = true;
    raw->positioned = false;
    // Lets end find out whether the template still exists, since the copy can outlive it.
    raw->template_.watch(this);
    if (copiesStartHidden && copiesStartHidden()) raw->setSuspended(true, false);
    ++liveClones;
    if (container)
        container->addChild(std::move(copy));
    else
        group->addChild(std::move(copy));
    return raw;
}

// Works on the node and its lines together. With updateOnly the text freezes but stays drawn;
// otherwise it is hidden. Resuming is ignored on an inactive node, so a template or an ended copy
// isn't switched on.
void kelFloatingPoints::setSuspended(bool on, bool updateOnly) {
    if (!on && !active) return;
    const std::uint32_t flag = updateOnly ? xuiNodeFlags::Update : xuiNodeFlags::Render;
    for (xuiLabel& l : lines) l.setFlags(flag, !on);
    setFlags(flag, !on);
}

// Needs the render context to measure the text, so it runs at the first render and not in spawn.
// Text starting at x 1000 and 100 wide in an area ending at 1024 is shifted by -76.
void kelFloatingPoints::keepOnScreen(xuiRenderContext& context) {
    const xuiRect first = lines[0].getRect(false);
    const xuiFont* font = lines[0].getFont();
    const std::int32_t lineHeight = font ? font->textureHeight() : 0;
    std::int32_t width = 0;
    std::int32_t bottom = first.y + lineHeight;
    for (std::int32_t i = 0; i < lineCount; ++i) {
        const xuiRect r = lines[i].getRect(false);
        context.setFont(lines[i].getFont());
        const std::int32_t textWidth = context.textWidth(lines[i].getText());
        // A later line may be indented, so its end is measured from the first line's left edge.
        width = std::max(width, i == 0 ? textWidth : r.x + textWidth - first.x);
        bottom = std::max(bottom, r.y + lineHeight);
    }
    const xuiRect area = getRect(false);
    offsetX = 0;
    offsetY = 0;
    // The right edge is tested first, so text wider than the area keeps its end visible and not
    // its beginning.
    if (first.x + width > area.x + area.w)
        offsetX = area.x + area.w - (first.x + width);
    else if (first.x < area.x)
        offsetX = area.x - first.x;
    if (first.y < area.y)
        offsetY = area.y - first.y;
    else if (bottom > area.y + area.h)
        offsetY = area.y + area.h - bottom;
    // One shift for the whole block keeps the distances between the lines.
    for (std::int32_t i = 0; i < lineCount; ++i) {
        const xuiRect r = lines[i].getRect(false);
        lines[i].setRect(r.x + offsetX, r.y + offsetY, r.w, r.h, false);
    }
    positioned = true;
}

void kelFloatingPoints::render(xuiRenderContext& context) {
    // The template is inactive and therefore draws nothing.
    if (!active) return;
    if (!positioned) keepOnScreen(context);
    for (std::int32_t i = 0; i < lineCount; ++i) {
        xuiLabel& l = lines[i];
        if (!l.hasFlags(xuiNodeFlags::Render)) continue;
        l.addPaintRegion(xuiRectList::fromRect(l.getRect(false)));
        l.paint(context);
    }
}

void kelFloatingPoints::update(float dt) {
    reapSpent();
    if (!active) return;
    for (std::int32_t i = 0; i < lineCount; ++i) {
        xuiRect r = lines[i].getRect(false);
        if (positioned) {
            // The drift waits for the first render, so the text is measured at the place it was
            // given. The step is per update and doesn't depend on dt.
            r.y += mode == 1 ? -kDriftStep : mode == 2 ? kDriftStep : 0;
            lines[i].setRect(r.x, r.y, r.w, r.h, false);
        }
        // The ten extra rows reach below the new place, where a line drifting up has just been.
        invalidateRect(xuiRect(r.x, r.y, r.w, r.h + 10));
    }
    remaining -= dt;
    if (remaining < 0.0f) {
        end();
        return;
    }
    for (std::int32_t i = 0; i < lineCount; ++i) {
        xuiLabel& l = lines[i];
        // remaining is already reduced by dt here: with 0.5 left and a dt of 0.1 the alpha is
        // multiplied by 0.8. The test keeps a remaining time of exactly zero out of the division.
        l.setAlpha(remaining > 0.0f ? l.getAlpha() * (1.0f - dt / remaining) : 0.0f);
    }
}

// Runs inside the copy's own update, so the copy can't be destroyed here. It is handed to the
// template instead, and update returns right after the call.
void kelFloatingPoints::end() {
    --liveClones;
    active = false;
    for (xuiLabel& l : lines) {
        l.setAlpha(0.0f);
        l.setFlags(xuiNodeFlags::Update | xuiNodeFlags::Render, false);
    }
    // The cast relies on spawn, which sets template_ to a kelFloatingPoints.
    auto* origin = static_cast<kelFloatingPoints*>(template_.get());
    xuiNode* parent = getParent();
    // Without its template the copy stays, inert, until its parent goes.
    if (!origin || !parent) {
        setFlags(xuiNodeFlags::Visible, false);
        return;
    }
    // Its lines were invalidated this frame; leaving must not dirty the whole screen.
    invalidationEnabled_ = false;
    std::unique_ptr<xuiNode> self;
    if (xuiContainer* container = xuiContainer::fromNode(parent))
        self = container->removeChild(this);
    else if (xuiGroup* group = xuiGroup::fromNode(parent))
        self = group->removeChild(this);
    if (self) origin->spent_.push_back(std::move(self));
}

// Called on the template from spawn and update, outside the call in which a copy ended, so no
// running object is destroyed.
void kelFloatingPoints::reapSpent() { spent_.clear(); }

}  // namespace kel
