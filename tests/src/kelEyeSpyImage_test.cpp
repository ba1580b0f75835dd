// A found piece's animation: two pulses to 1.4 times its size, then it
// shrinks away in 0.85 s and only then goes home and starts its set's strike-through.
#include "src/kelEyeSpyImage.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/SearchSceneTree.h"

using namespace kel;
using kel::test::SearchSceneTree;

namespace {

TEST(kelEyeSpyImage, PulsesTwiceThenVanishesAndGoesHome) {
    SearchSceneTree tree;
    kelEyeSpyImage* piece = tree.addPiece(u"obj", 40, 50, 20, 20);
    kelEyeSpySet* set = tree.addSet(u"s", {piece});
    piece->setAlpha(0.5f);
    piece->onFound(&tree.area);
    EXPECT_EQ(piece->getParent(), &tree.area);
    EXPECT_FLOAT_EQ(piece->getAlpha(), 0.5f);

    constexpr float frame = 0.0625f;
    std::vector<int> framesPerPhase;
    std::vector<float> firstGrowth;
    std::int32_t phase = piece->phase;
    int frames = 0;
    for (int i = 0; i < 200 && !piece->done; ++i) {
        piece->update(frame);
        ++frames;
        if (framesPerPhase.empty()) firstGrowth.push_back(piece->scale);
        if (piece->phase != phase || piece->done) {
            framesPerPhase.push_back(frames);
            frames = 0;
            phase = piece->phase;
        }
    }
    ASSERT_GE(firstGrowth.size(), 3u);
    EXPECT_NEAR(firstGrowth[0], 1.08f, 1e-5);
    EXPECT_NEAR(firstGrowth[1], 1.161f, 1e-5);
    EXPECT_NEAR(firstGrowth[2], 1.243f, 1e-5);
    // Grow, shrink, grow, shrink (five frames each), then 0.85 s of vanishing.
    EXPECT_EQ(framesPerPhase, (std::vector<int>{5, 5, 5, 5, 14}));
    EXPECT_TRUE(piece->done);
    EXPECT_EQ(piece->getParent(), tree.holder);
    EXPECT_FALSE(piece->hasFlags(xuiNodeFlags::Render));
    EXPECT_EQ(set->listState, kelListState::Dimming);

    // Reset, it is findable again in its place.
    piece->resetToUnfound();
    EXPECT_FALSE(piece->found);
    EXPECT_EQ(piece->getRect(false).x, 40);
    EXPECT_EQ(piece->getRect(false).y, 50);
    EXPECT_TRUE(piece->hasFlags(xuiNodeFlags::Render));
}

}  // namespace
