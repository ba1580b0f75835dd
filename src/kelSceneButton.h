// A button of the map that enters one location and shows how many objects
// are left there: a number and a title in three looks (normal or disabled,
// hover, pushed), centred together, and a delayed fade-in.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xmlParser.h"
#include "engine/xuiButton.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelApplicationLink.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;
class xuiImage;
class xuiLabel;

// The three looks of the number and title labels.
struct kelSceneButtonLook {
    enum : std::int32_t { Normal = 0, Hover = 1, Pushed = 2, Count = 3 };
};

class kelSceneButton : public kelNode<xuiButton>, public kelApplicationLink {
public:
    static constexpr std::int32_t kNoShownState = 5;

    explicit kelSceneButton(std::int32_t type);

    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);

    void update(float dt) override;
    // Enters the button's location through the application.
    void onClick() override;

    virtual bool hasName(const std::u16string& text) const { return name == text; }
    // Stored always; written into the number labels only while the button is shown.
    virtual void setNumber(std::int32_t n);
    virtual void showAll(bool) {}
    virtual void showAndMeasure(bool, bool) {}
    virtual void disableIf(bool flag);
    virtual void setAlpha(float a) { xuiButton::setAlpha(a); }
    // From transparent to opaque over the duration, after the delay.
    virtual void fadeIn(float duration, float delay);
    virtual void setStateImage(std::int32_t, xuiImage*) {}
    // The labels of the look of state s shown, the others hidden.
    virtual void setVisualState(std::int32_t s);

    xuiLabel* numberLabels[kelSceneButtonLook::Count] = {};  // not owned
    xuiLabel* titleLabels[kelSceneButtonLook::Count] = {};   // not owned
    std::int32_t homeX = 0;
    std::int32_t homeY = 0;
    std::int32_t iconOffsetX = 0;
    std::int32_t iconOffsetY = 0;
    std::int32_t shownState = kNoShownState;
    std::u16string name;
    std::int32_t number = 10;
};

}  // namespace kel
