/*
 * Drives a fader node with pointer motion and checks how it steers an image and a caption label.
 * Motion into or out of the hot spot sets the fader's own target alpha, which later update() calls
 * step the image towards, and starts a timed fade on the label itself. The fixture loads a small
 * document for a given hot spot shape, so a test calls load() before it touches the node pointers.
 */
#include "src/kelImageFader.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "tests/support/GameDocument.h"
#include "tests/support/PointerEvents.h"

using namespace kel;

namespace {

struct Fader : ::testing::Test {
    // The node pointers belong to doc, so loading again, as the table test does, replaces the
    // earlier nodes and the pointers to them together.
    void load(const std::string& shape) {
        doc = test::loadGameDocument(
            "<image id=\"pic\" x=\"100\" y=\"50\" w=\"40\" h=\"40\"/><label id=\"cap\"/>"
            "<mir:imagefader id=\"f\" image=\"pic\" label=\"cap\" " + shape +
            " hotspotalpha=\"1\" outeralpha=\"0.5\" speed=\"0.25\"/>");
        ASSERT_NE(doc, nullptr);
        fader = test::findGameNode<kelImageFader>(doc.get(), kelNodeType::ImageFader, u"f");
        image = test::findGameNode<xuiImage>(doc.get(), xuiNodeType::Image, u"pic");
        label = test::findGameNode<xuiLabel>(doc.get(), xuiNodeType::Label, u"cap");
        ASSERT_TRUE(fader && image && label);
    }
    std::unique_ptr<xuiDocument> doc;
    kelImageFader* fader = nullptr;
    xuiImage* image = nullptr;
    xuiLabel* label = nullptr;
};

TEST_F(Fader, HotSpotsLieRelativeToTheImage) {
    // With the image at (100, 50), offsets of 10 put the spot at (110, 60): x 114 is 4 from the
    // centre and inside radius 5, x 115 is 5 away and outside. The rectangle takes its left edge
    // 110 and leaves out 115. Without a hotspot attribute the spot acts as a circle.
    struct Case {
        const char* shape;
        int x, y;
        bool inside;
    } cases[] = {
        {"hotspotx=\"10\" hotspoty=\"10\" radius=\"5\"", 114, 60, true},
        {"hotspotx=\"10\" hotspoty=\"10\" radius=\"5\"", 115, 60, false},  // on the circle is outside
        {"hotspot=\"rect\" hotspotx=\"10\" hotspoty=\"10\" hotspotw=\"5\" hotspoth=\"5\"", 110, 60, true},
        {"hotspot=\"rect\" hotspotx=\"10\" hotspoty=\"10\" hotspotw=\"5\" hotspoth=\"5\"", 115, 64, false},
        {"hotspot=\"circle\" hotspotx=\"0\" hotspoty=\"0\" radius=\"3\"", 101, 51, true},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(load(c.shape));
        EXPECT_FALSE(fader->handleEvent(test::motion(c.x, c.y))) << "motion is never consumed";
        EXPECT_EQ(fader->inside, c.inside) << c.shape << " at " << c.x << "," << c.y;
        EXPECT_EQ(fader->targetAlpha, c.inside ? 1.0f : 0.0f) << "outer alpha 0.5 reads as 0";
    }
}

TEST_F(Fader, EnteringFadesTheCaptionInAndLeavingFadesItOut) {
    ASSERT_NO_FATAL_FAILURE(load("hotspot=\"rect\" hotspotx=\"0\" hotspoty=\"0\" hotspotw=\"40\" hotspoth=\"40\""));
    label->setFlags(xuiNodeFlags::Visible, false);
    fader->handleEvent(test::motion(120, 70));
    EXPECT_TRUE(label->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
    EXPECT_EQ(label->getAlpha(), 0.0f);
    EXPECT_EQ(label->targetAlpha, 1.0f);
    EXPECT_FLOAT_EQ(label->fadeDuration, 0.4f);
    // The image's alpha steps a quarter per frame, whatever the frame's length.
    const float steps[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    // The fifth value repeats 1.0: once the target is reached, further frames hold it.
    for (float a : steps) {
        fader->update(5.0f);
        EXPECT_FLOAT_EQ(image->getAlpha(), a);
    }
    // The label gets no update here, so its alpha is set by hand; a restarted fade would put it
    // back to 0.
    label->setAlpha(1.0f);
    fader->handleEvent(test::motion(120, 70));  // still inside: the caption's fade is not restarted
    EXPECT_EQ(label->getAlpha(), 1.0f);
    fader->handleEvent(test::motion(300, 300));
    EXPECT_FALSE(fader->inside);
    EXPECT_EQ(label->targetAlpha, 0.0f);
    fader->update(0.0f);
    EXPECT_FLOAT_EQ(image->getAlpha(), 0.75f);
    fader->speed = 0.0f;
    fader->update(0.0f);
    EXPECT_FLOAT_EQ(image->getAlpha(), 0.0f) << "no speed: at once";
    EXPECT_FALSE(fader->handleEvent(test::down(120, 70)));
}

}  // namespace
