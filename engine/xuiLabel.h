// A caption drawn with a bitmap font, aligned in the label's rectangle, with
// a timed fade of its text alpha.
#pragma once

#include <cstdint>
#include <string>

#include "engine/xuiControl.h"
#include "engine/xuiTextPicture.h"

namespace kel {

class xuiFont;

struct xuiHAlign {
    enum : std::int32_t { Left = 0, Center = 1, Right = 2 };
};
struct xuiVAlign {
    enum : std::int32_t { Top = 0, Middle = 1, Bottom = 2 };
};

class xuiLabel : public xuiControl {
public:
    xuiLabel();  // type 9
    explicit xuiLabel(std::int32_t type);
    // Copies the control part and every label field; the copy has no parent.
    xuiLabel(const xuiLabel& other);
    // Copies the control part and every label field (type and id stay).
    xuiLabel& operator=(const xuiLabel& other);
    ~xuiLabel() override;

    void update(float dt) override;
    void render(xuiRenderContext& context) override;

    void setText(const std::u16string& text);  // invalidates
    const std::u16string& getText() const { return caption; }
    // Nothing when equal; else clamped to 0..1, stored, invalidated.
    void setAlpha(float a);
    float getAlpha() const { return alpha; }
    // Nothing when the target equals the alpha.
    void fadeTo(float target, float duration, float delay);
    bool isFadeFinished() const { return fadeFinished; }

    void setFont(xuiFont* f);  // not owned; invalidates
    xuiFont* getFont() const { return font; }
    void setHAlign(std::int32_t align);  // invalidates
    std::int32_t getHAlign() const { return hAlign; }
    void setVAlign(std::int32_t align);  // invalidates
    std::int32_t getVAlign() const { return vAlign; }

    // The text anchor render uses for a rectangle in the parent's space, and
    // the font's vertical mode for the alignment.
    static xuiPoint textAnchor(const xuiRect& r, std::int32_t hAlign, std::int32_t vAlign);
    static std::int32_t textMode(std::int32_t vAlign);

    // What the caption drew last, drawn again while it is still the same.
    const xuiTextPicture& textPicture() const { return picture_; }

    std::u16string caption;
    xuiFont* font = nullptr;  // not owned
    std::int32_t hAlign = xuiHAlign::Left;
    std::int32_t vAlign = xuiVAlign::Middle;  // the reader sets it from "valign"
    float alpha = 1.0f;
    float targetAlpha = 1.0f;
    float fadeDuration = 0.0f;
    float fadeDelay = 0.0f;
    float fadeElapsed = 0.0f;
    bool fadeFinished = true;

private:
    xuiTextPicture picture_;
};

}  // namespace kel
