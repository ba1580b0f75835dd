/*
 * Draws one card of the board and keeps its pictures in step with the rules. The textures are
 * taken over once, when the card is read. Each update then advances the turn, and render paints
 * what faceUp and state say at that moment. Opening and judging happen elsewhere: the card reports
 * no press as handled.
 */
#include "src/kelMatchTwoGameTile.h"

#include "engine/xuiEvent.h"
#include "engine/xuiRenderContext.h"
#include "engine/xuiTexture.h"
#include "src/kelMatchTwoGameBoard.h"
#include "src/kelNodeTypes.h"
#include "src/kelNodeVisibility.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMatchTwoGameTile::kelMatchTwoGameTile() : kelNode<xuiControl>(kelNodeType::MatchTwoGameTile) {}

kelMatchTwoGameTile::~kelMatchTwoGameTile() = default;

kelMatchTwoGameTile* kelMatchTwoGameTile::fromNode(xuiNode* node) {
    return node && node->isA(kelNodeType::MatchTwoGameTile) ? dynamic_cast<kelMatchTwoGameTile*>(node) : nullptr;
}

// The backs and the shadow are the board's: a card is read inside its board.
void kelMatchTwoGameTile::readAttributes(kelXMLExtension&, xuiNode* parent, const xmlAttributeList& a,
                                         xuiXMLNodeCache& cache) {
    value = xuiGetIntAttribute(a, u"value");
    face = xuiGetReference<xuiTexture>(a, u"image", cache, xuiNodeType::Texture);
    const std::u16string_view groupName = xmlGetAttributeView(u"", a, u"group");
    static constexpr std::u16string_view kGroups[] = {u"first", u"second", u"third"};
    group = Group::None;
    // An unknown or missing name leaves None. The match adds its index to First, so the enum's
    // groups must follow one another in this order.
    for (std::int32_t i = 0; i < 3; ++i)
        if (groupName == kGroups[i]) group = Group::First + i;
    // The pointers are copied now, so the board must have read its own pictures before its cards.
    if (auto* board = dynamic_cast<kelMatchTwoGameBoard*>(parent)) {
        backs[State::Normal] = board->select;
        backs[State::Hovered] = board->highlight;
        backs[State::Pressed] = board->select;
        shadow = board->shadow;
    }
}

xuiTexture* kelMatchTwoGameTile::currentBack() const {
    const std::int32_t s = state();
    // A state outside the three gives null, which render skips.
    return s >= State::Normal && s <= State::Pressed ? backs[s] : nullptr;
}

void kelMatchTwoGameTile::update(float dt) {
    xuiControl::update(dt);
    stepTurn();
}

void kelMatchTwoGameTile::render(xuiRenderContext& context) {
    const xuiRect r = getRect(false);
    auto drawWhole = [&](xuiTexture* texture) {
        if (texture) context.blit(xuiRect(0, 0, texture->width(), texture->height()), texture, r.x, r.y);
    };
    // The face is painted even while the card is closed; the back drawn last covers it.
    if (face) {
        drawWhole(shadow);
        drawWhole(face);
    }
    if (!faceUp()) drawWhole(currentBack());
}

bool kelMatchTwoGameTile::handleEvent(const xuiEvent& event) {
    if (event.type == xuiEventType::MouseButtonDown && event.button.button == 1 &&
        getRect(false).contains(event.button.x, event.button.y) && state() == State::Hovered && faceUp())
        setState(State::Pressed);
    return false;
}

void kelMatchTwoGameTile::remove() { kelHideNode(this); }

}  // namespace kel
