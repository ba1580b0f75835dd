// One object of the object-placement game: an object of a picture, or a
// copy of one that waits in the tray to be carried to its place.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/xmlParser.h"
#include "engine/xuiImage.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"
#include "src/kelPlaceGameRules.h"

namespace kel {

class kelXMLExtension;
class xuiContainer;

class kelPlaceGameObject : public kelNode<xuiImage> {
public:
    kelPlaceGameObject();
    // A tray copy of an object: its picture and state; its place, slot and
    // flight start afresh.
    kelPlaceGameObject(const kelPlaceGameObject& other);
    kelPlaceGameObject& operator=(const kelPlaceGameObject&) = delete;

    // The node as an object, or null.
    static kelPlaceGameObject* fromNode(xuiNode* node);

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    // The flight back runs on top of the image's own update.
    void update(float dt) override;

    // Its place is where it stands now; it becomes the tray container's last
    // child. self is the copy itself when no container holds it yet.
    void moveToTray(std::unique_ptr<xuiControl> self);
    // Picked up: its own size, on top of the tray.
    void raise();
    // Dropped in the wrong place: back to its slot over half a second.
    void flyBack();
    // Dropped in the right place: the picture's object shows instead of it.
    // The copy leaves the tray container, which hands it back.
    [[nodiscard]] std::unique_ptr<xuiControl> placeOnTarget();

    // Sets the scale and rebuilds the scaled picture.
    void applyScale(float scale);

    bool placed = false;
    std::int32_t side = 0;  // 0 the left picture, 1 the right
    float trayScale = 1.0f;
    kelPlaceFlight flight;
    xuiRect target;
    xuiPoint traySlot;
    xuiContainer* trayContainer = nullptr;
    kelPlaceGameObject* missingObject = nullptr;
};

}  // namespace kel
