// The current player's progress, as the player file stores it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/xmlParser.h"
#include "engine/xuiControl.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

using kelTextList = std::vector<std::u16string>;

class kelXMLExtension;

class kelPlayerProfile : public kelNode<xuiControl> {
public:
    explicit kelPlayerProfile(std::int32_t type);

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // True while the player plays unlimited play.
    bool unlimitedPlay = false;
    std::int32_t minigamescore = 0;
    float mglevelstarttime = 0.0f;
    bool isminigame = false;

    // What the search scene reads and keeps.
    std::int32_t gamesplayed = 0;
    std::int32_t levels = 1;
    std::int32_t level = 1;
    std::int32_t objects = 0;
    std::int32_t totalpickeditems = 0;
    // Picked lists, per side (unlimited true: unlimited play).
    bool isSceneCompleted(const std::u16string& scene, bool unlimited) const;
    // The scene's own list, created empty when it has none.
    kelTextList& pickedList(const std::u16string& scene, bool unlimited);
    // Empty scene keys are ignored; else the list replaces the scene's and
    // the scene counts as completed.
    void storePickedList(const std::u16string& scene, const kelTextList& list, bool unlimited);

private:
    std::map<std::u16string, kelTextList> picked_[2];
};

}  // namespace kel
