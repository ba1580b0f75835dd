/*
 * Reads a level's first sequence length, gathers its buttons and decides whether the level can be
 * played. buttons() searches the tree anew on every call and keeps no list, so checkLevel judges
 * the children as they are at that moment.
 */
#include "src/kelSimonSaysGameObjects.h"

#include "engine/Exception.h"
#include "src/kelErrorSites.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "src/kelNodeTypes.h"
#include "src/kelSimonSaysGameObject.h"
#include "src/kelSimonSaysRounds.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelSimonSaysGameObjects::kelSimonSaysGameObjects() : kelNode<xuiContainer>(kelNodeType::SimonSaysGameObjects) {}

void kelSimonSaysGameObjects::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    startingSequenceLength = xuiGetIntAttribute(a, u"startingsequencelength", u"0");
}

std::vector<kelSimonSaysGameObject*> kelSimonSaysGameObjects::buttons() const {
    std::vector<kelSimonSaysGameObject*> out;
    auto* self = const_cast<kelSimonSaysGameObjects*>(this);
    auto* objects = xuiContainer::fromNode(xuiNodeSearchTraversal::findById(self, xuiNodeType::Container, u"objects"));
    // Without the container the list is empty, which checkLevel then reports as too few buttons.
    if (!objects) return out;
    for (std::int32_t i = 0; i < objects->childCount(); ++i) {
        xuiControl* child = objects->childAt(i);
        if (child && child->isA(kelNodeType::SimonSaysGameObject))
            if (auto* button = dynamic_cast<kelSimonSaysGameObject*>(child)) out.push_back(button);
    }
    return out;
}

void kelSimonSaysGameObjects::checkLevel(const xuiNode* level) {
    // The cast gives null both for a null level and for a node of another type, so the two share
    // one error.
    auto* objects = dynamic_cast<const kelSimonSaysGameObjects*>(level);
    if (!objects) throw ArgumentException(site::SimonSaysNoLevel);
    if (objects->buttons().size() < static_cast<std::size_t>(kelSimonSaysRounds::kLeastButtons))
        throw ArgumentException(site::SimonSaysFewButtons);
    // The limit itself is allowed: 1000 steps pass, 1001 throw.
    if (objects->startingSequenceLength > kelSimonSaysRounds::kMostFirstSteps)
        throw ArgumentException(site::SimonSaysFirstSequence);
}

}  // namespace kel
