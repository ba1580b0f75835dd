// The search area of a hidden-object scene: takes the player's clicks and tests them against the listed pieces.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiContainer.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelEyeSpyPlaylist;
class kelHint;
class kelXMLExtension;

class kelEyeSpyArea : public kelNode<xuiContainer>, public kelApplicationLink {
public:
    kelEyeSpyArea();

    // The scene's key in the player's progress: the scene name, with
    // "unlimited_" before it in unlimited play.
    void setSceneKey(const std::u16string& name, bool unlimited) { sceneKey = (unlimited ? u"unlimited_" : u"") + name; }

    kelEyeSpyPlaylist* objectList = nullptr;  // the scene's play list, or the main document's placeholder
    kelHint* hintButton = nullptr;
    std::u16string sceneKey;

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // Finds the feedback animations of the area and its object list.
    void bindFeedbackAnimations();
    // The lookup from piece id to set.
    void buildPieceIndex();
    // Every set shown in the object list has been found.
    bool allListedSetsFound() const;
};

}  // namespace kel
