/*
 * Follows the clue dialog through its reveal: prepare() picks the picture and hides the parts,
 * show() makes the dialog live, and each update then moves one step, first frame and picture, then
 * labels and button. The test drives this with update traversals of 0.05 s over the whole
 * document, checking flags after each step and alpha once the fades have had time to end. A second
 * dialog with no children takes the same path.
 */
#include "src/kelCluesFoundContainer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/xuiImage.h"
#include "engine/xuiLabel.h"
#include "engine/xuiSFX.h"
#include "engine/xuiUpdateTraversal.h"
#include "src/kelAllButton.h"
#include "tests/support/GameDocument.h"

using namespace kel;

namespace {

// The second dialog names the image cluedlg as its sound, to show that an id of the wrong type is
// not accepted.
const char* const kDialog =
    "<sfx id=\"reveal\"/>"
    "<mir:cluesfoundcontainer id=\"clues\" x=\"0\" y=\"0\" w=\"400\" h=\"300\" sfx=\"reveal\">"
    "<image id=\"cluedlg\"/>"
    "<container id=\"cluefoundclues\"><image id=\"clue01\"/><image id=\"clue02\"/><image id=\"clue03\"/>"
    "<label id=\"cluenote\"/></container>"
    "<label id=\"cluefoundlabel1\"/><label id=\"cluefoundlabel2\"/>"
    "<mir:allbutton id=\"cluefoundokbutton\" value=\"clueFoundOkBtn\"/>"
    "</mir:cluesfoundcontainer><mir:cluesfoundcontainer id=\"bare\" sfx=\"cluedlg\"/>";

constexpr std::uint32_t kLive = xuiNodeFlags::Update | xuiNodeFlags::Render | xuiNodeFlags::Events;

TEST(kelCluesFoundContainer, RevealsTheClueOneStepAFrame) {
    auto doc = test::loadGameDocument(kDialog);
    ASSERT_NE(doc, nullptr);
    auto* dialog = test::findGameNode<kelCluesFoundContainer>(doc.get(), kelNodeType::CluesFoundContainer, u"clues");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->revealSound, nullptr);
    auto node = [&](const char16_t* id) { return xuiNodeSearchTraversal::findById(doc.get(), xuiNodeType::Control, id); };

    dialog->prepare(3);
    EXPECT_FALSE(dialog->hasFlags(xuiNodeFlags::Render));
    ASSERT_EQ(dialog->cluePicture, node(u"clue03"));
    // The failure message copies six characters, the length of the shortest id here, so a longer
    // one such as cluedlg is printed cut.
    for (const char16_t* id : {u"clue01", u"clue02", u"clue03", u"cluedlg", u"cluefoundlabel1", u"cluefoundokbutton"})
        EXPECT_FALSE(node(id)->hasFlags(xuiNodeFlags::Render)) << "hidden: " << std::string(id, id + 6);
    EXPECT_TRUE(node(u"cluenote")->hasFlags(xuiNodeFlags::Render)) << "only images are clue pictures";

    dialog->show();
    EXPECT_TRUE(dialog->hasFlags(kLive));
    xuiUpdateTraversal(0.05f).traverse(doc.get());
    EXPECT_EQ(dialog->reveal, kelClueReveal::Texts);
    EXPECT_TRUE(dialog->frame->hasFlags(kLive));
    EXPECT_TRUE(dialog->cluePicture->hasFlags(kLive));
    EXPECT_FALSE(node(u"clue01")->hasFlags(xuiNodeFlags::Render));
    EXPECT_FALSE(dialog->firstLabel->hasFlags(xuiNodeFlags::Render)) << "the texts come a frame later";
    xuiUpdateTraversal(0.05f).traverse(doc.get());
    EXPECT_EQ(dialog->reveal, kelClueReveal::Shown);
    EXPECT_TRUE(dialog->firstLabel->hasFlags(kLive));
    EXPECT_TRUE(dialog->okButton->hasFlags(kLive));
    // Six more frames add 0.3 s, enough for the 0.25 s fades. The frame has had at most 8 x 0.05 =
    // 0.4 s of its second by then.
    for (int i = 0; i < 6; ++i) xuiUpdateTraversal(0.05f).traverse(doc.get());
    EXPECT_FLOAT_EQ(dialog->cluePicture->getAlpha(), 1.0f) << "over 0.25 s";
    EXPECT_FLOAT_EQ(dialog->secondLabel->getAlpha(), 1.0f);
    EXPECT_LT(dialog->frame->getAlpha(), 1.0f) << "the frame takes a whole second";
    // This makes 22 traversals in all. Leaving out the one that turned the frame live, 21 x 0.05 =
    // 1.05 s have passed, just over its second.
    for (int i = 0; i < 14; ++i) xuiUpdateTraversal(0.05f).traverse(doc.get());
    EXPECT_FLOAT_EQ(dialog->frame->getAlpha(), 1.0f);

    // Missing parts are skipped.
    auto* bare = test::findGameNode<kelCluesFoundContainer>(doc.get(), kelNodeType::CluesFoundContainer, u"bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->revealSound, nullptr) << "an image is no sound";
    // The dialog has no picture for this clue, nor a frame, labels or button, yet its reveal must
    // still run to the end.
    bare->prepare(12);
    bare->show();
    // Two updates reach Shown, as above; the third checks that the state then stays there.
    for (int i = 0; i < 3; ++i) bare->update(0.05f);
    EXPECT_EQ(bare->reveal, kelClueReveal::Shown);
}

}  // namespace
