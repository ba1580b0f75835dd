// The texts of the sample dialogs, measured with their own fonts in the real
// main document: each line stays inside its label, so nothing runs past a
// panel's edge, and a notice of one line sits on a panel sized to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Utf.h"
#include "engine/xuiContainer.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNode.h"
#include "engine/xuiNodeType.h"
#include "engine/xuiRenderContext.h"
#include "src/kelAllButton.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "tests/support/GameKit.h"

using namespace kel;
using kel::test::GameKit;

namespace {

class DialogTexts : public kel::test::SampleDisplayTest {};

// A label's lines: the engine breaks at the escapes "\\n" and "\\hNN".
std::vector<std::u16string> linesOf(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && (text[i + 1] == u'n' || text[i + 1] == u'h')) {
            i += text[i + 1] == u'n' ? 1 : 3;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

bool endsWith(const std::u16string& s, std::u16string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(DialogTexts, EveryLineOfADialogFitsItsLabelAndOneLineNoticesAreNotTall) {
    GameKit game;
    toMainMenu(game);
    std::vector<xuiNode*> panels;
    kelFindAllNodesOfType(xuiNodeType::Container, game.app.mainDocument, panels);
    xuiRenderContext measure(nullptr);
    int bodies = 0;
    for (xuiNode* node : panels) {
        auto* panel = xuiContainer::fromNode(node);
        if (!panel || !endsWith(panel->getId(), u"_panel")) continue;
        std::vector<xuiNode*> labels;
        kelFindAllNodesOfType(xuiNodeType::Label, panel, labels);
        for (xuiNode* l : labels) {
            auto* label = dynamic_cast<xuiLabel*>(l);
            // A label that only holds a text for the game to read is never drawn.
            if (!label || !label->getFont() || label->getText().empty() || !label->hasFlags(xuiNodeFlags::Render))
                continue;
            const xuiRect r = label->getRect(false);
            if (r.w <= 0) continue;
            measure.setFont(label->getFont());
            const std::vector<std::u16string> lines = linesOf(label->getText());
            for (const std::u16string& line : lines)
                EXPECT_LE(measure.textWidth(line), r.w) << toUtf8(label->getId()) << ": " << toUtf8(line);
            if (!endsWith(label->getId(), u"_body")) continue;
            ++bodies;
            // A notice of its title, one line and its buttons.
            if (lines.size() == 1 && labels.size() == 2)
                EXPECT_LE(panel->getRect(false).h, 240) << toUtf8(panel->getId()) << " holds one line";
        }
    }
    EXPECT_GT(bodies, 20);
}

// Paging through how to play or the help, each of Back, Next and Done stays
// under the pointer from page to page.
TEST_F(DialogTexts, ThePagingButtonsStandInOnePlaceOnEveryPage) {
    GameKit game;
    toMainMenu(game);
    std::vector<xuiNode*> buttons;
    kelFindAllNodesOfType(kelNodeType::AllButton, game.app.mainDocument, buttons);
    const std::u16string families[] = {u"prevInstructionsBtn", u"nextInstructionsBtn", u"mainOverlayDoneBtn",
                                       u"prevHelpBtn", u"nextHelpBtn", u"helpDoneBtn"};
    for (const std::u16string& family : families) {
        int seen = 0;
        xuiRect first;
        for (xuiNode* node : buttons) {
            auto* button = dynamic_cast<kelAllButton*>(node);
            if (!button || button->value.compare(0, family.size(), family) != 0) continue;
            const xuiRect r = button->getRect(true);
            if (seen++ == 0) first = r;
            EXPECT_TRUE(r.x == first.x && r.y == first.y) << toUtf8(button->value) << " moved";
        }
        EXPECT_GE(seen, 2) << toUtf8(family);
    }
}

}  // namespace
