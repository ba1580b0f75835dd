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

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The scene's object list, set by the scene loader (not owned).
    kelEyeSpyPlaylist* objectList = nullptr;
    // Set by the main-document binder (not owned).
    kelHint* hintButton = nullptr;
    // The loaded scene's name.
    std::u16string sceneKey;
    bool unlimitedScene = false;

    // Finds the feedback animations of the area and its object list.
    void bindFeedbackAnimations();
    // The lookup from piece id to set.
    void buildPieceIndex();
    void setSceneKey(const std::u16string& name, bool unlimited);
    // Every set shown in the object list has been found.
    bool allListedSetsFound() const;
};

}  // namespace kel
