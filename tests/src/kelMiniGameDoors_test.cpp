/*
 * Exercises a pair of sliding doors in two parts: first the pure function that turns elapsed time
 * into a pixel offset, then doors loaded from a small document and driven by open and repeated
 * update calls. The fixture mounts an archive, starts audio and loads the document in that order,
 * because the sfx element refers to a sample in the archive. Results are read from the rectangles
 * of the four pictures, the doors' state and flags, and the channel the sound last used.
 */
#include "src/kelMiniGameDoors.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/audio.h"
#include "engine/xuiImage.h"
#include "engine/xuiSFX.h"
#include "tests/support/GameDocument.h"
#include "tests/support/TestSupport.h"

using namespace kel;

TEST(DoorOffset, IsTheFloorOfTheTravelShareAndStopsAtTheEnd) {
    const struct {
        double elapsed;
        float duration;
        std::int32_t offset;
    } rows[] = {
        {0.0, 5.0f, 0},      {0.1f, 5.0f, 10},  {2.5, 5.0f, 256}, {4.99, 5.0f, 510},
        {5.0, 5.0f, 512},    {9.0, 5.0f, 512},  {0.5, 1.0f, 256}, {0.0, 0.0f, 512},
    };
    for (const auto& r : rows) EXPECT_EQ(kelDoorOffset(r.elapsed, r.duration), r.offset) << r.elapsed << " of " << r.duration;
}

namespace {

// The doors of the main document with their four pictures, placed anywhere
// before they open, and an open sound that is a real sample.
class Doors : public ::testing::Test {
protected:
    void SetUp() override {
        test::mountTestArchive({{u"open.wav", test::wav(100), false}}, folder.path() / "doors.z");
        // A fatal assertion inside a helper leaves just that helper, so the wrapper is needed to
        // stop the set-up as well.
        ASSERT_NO_FATAL_FAILURE(test::startAudio(100, 100));
        // The flags attribute names traverse alone. The doors therefore begin without Update and
        // Render, and the tests can see open add them and the end of the slide remove them.
        document = test::loadGameDocument(
            "<sfx id=\"open\" uri=\"open.wav\"/>"
            "<mir:minigamedoors id=\"doors\" flags=\"traverse\" doorsopensfx=\"open\" doorleft=\"l\" "
            "doorleftshadow=\"ls\" doorright=\"r\" doorrightshadow=\"rs\">"
            "<image id=\"l\" x=\"3\" y=\"4\" w=\"364\" h=\"400\"/><image id=\"ls\" x=\"0\" y=\"0\" w=\"20\" h=\"400\"/>"
            "<image id=\"r\" x=\"9\" y=\"9\" w=\"364\" h=\"400\"/><image id=\"rs\" x=\"1\" y=\"1\" w=\"20\" h=\"400\"/>"
            "</mir:minigamedoors>");
        ASSERT_TRUE(document);
        doors = test::findGameNode<kelMiniGameDoors>(document.get(), kelNodeType::MiniGameDoors, u"doors");
        sound = test::findGameNode<xuiSFX>(document.get(), xuiNodeType::SFX, u"open");
        ASSERT_TRUE(doors && sound);
        // The sound tests depend on a loaded sample. A missing one stops here and not later as a
        // puzzling channel mismatch.
        ASSERT_NE(sound->getSample(), 0u);
    }
    void TearDown() override {
        // The document goes first, while audio is still running, because its sfx node holds a
        // sample; the archive is unmounted last.
        document.reset();
        shutdownAudio();
        test::clearMounts();
    }

    // The x of the four pictures: left door, its shadow, right door, its shadow.
    std::array<std::int32_t, 4> xs() const {
        std::array<std::int32_t, 4> out{};
        for (int i = 0; i < 4; ++i) out[i] = doors->pictures[i]->getRect(false).x;
        return out;
    }
    // Updates of dt seconds until the doors' clock reaches t.
    void runTo(double t, float dt) {
        while (doors->elapsed + 1e-6 < t) doors->update(dt);
    }
    // A play shows up as a changed channel number, so the caller has to take the number before the
    // action it checks.
    bool soundPlayedSince(std::uint32_t channel) const { return sound->getLastChannel() != channel; }

    test::TempFolder folder;  // the archive of its own, as tests run side by side
    std::unique_ptr<xuiDocument> document;
    // Both pointers lead to nodes of the document and must not be used after it is reset.
    kelMiniGameDoors* doors = nullptr;
    xuiSFX* sound = nullptr;
};

using Xs = std::array<std::int32_t, 4>;

}  // namespace

TEST_F(Doors, ReadTheirPicturesAndSoundAndStartNew) {
    for (xuiImage* picture : doors->pictures) EXPECT_NE(picture, nullptr);
    EXPECT_EQ(doors->openSound, sound);
    EXPECT_EQ(doors->state, kelMiniGameDoorsState::New);
    EXPECT_TRUE(doors->isA(2) && doors->isA(5) && doors->isA(208));
}

TEST_F(Doors, OpenAtTheClosedPlacesAndSlideApartAtTheOffsetLaw) {
    doors->open(5.0f);
    // The places in the document, such as 3 and 4 for the left door, are replaced by open itself,
    // before the first update; the size stays as loaded.
    EXPECT_EQ(xs(), (Xs{187, 565, 551, 551}));
    EXPECT_EQ(doors->pictures[0]->getRect(false).y, 132);
    EXPECT_EQ(doors->pictures[0]->getRect(false).w, 364);
    EXPECT_TRUE(doors->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
    EXPECT_EQ(doors->state, kelMiniGameDoorsState::Opening);

    // Frames of 0.1 s, as the game's longest frame.
    const struct {
        double at;
        Xs x;
    } rows[] = {{0.1, {177, 555, 561, 561}}, {2.5, {-69, 309, 807, 807}}, {4.9, {-314, 64, 1052, 1052}},
                {5.0, {-325, 53, 1063, 1063}}};
    for (const auto& row : rows) {
        // The clock runs on from the previous row, so the rows must be in rising order. The small
        // tolerance in runTo keeps a rounding error in the summed frames from costing an extra
        // update.
        runTo(row.at, 0.1f);
        EXPECT_EQ(xs(), row.x) << "at " << row.at << " s";
        EXPECT_EQ(doors->pictures[2]->getRect(false).y, 132);
    }
    // Reaching the full offset ends the slide in the same update and leaves the flags as they were
    // loaded.
    EXPECT_EQ(doors->state, kelMiniGameDoorsState::Open);
    EXPECT_EQ(doors->getFlags(), xuiNodeFlags::Traverse);
}

TEST_F(Doors, PlayTheSoundOnceOnTheFirstUpdateAtOrAfterATenthOfASecond) {
    const std::uint32_t before = sound->getLastChannel();
    doors->open(5.0f);
    doors->update(0.05f);
    EXPECT_FALSE(soundPlayedSince(before));
    // Two frames of 0.05 s bring the clock to a tenth of a second, and reaching that mark already
    // counts.
    doors->update(0.05f);
    EXPECT_TRUE(soundPlayedSince(before));
    const std::uint32_t first = sound->getLastChannel();
    runTo(5.0, 0.1f);
    EXPECT_EQ(sound->getLastChannel(), first);
    doors->update(0.1f);  // open: still nothing
    EXPECT_EQ(sound->getLastChannel(), first);
}

// One frame of 0.1 s passes both the end of the opening at 0.05 s and the moment for the sound. An
// update that finished the slide and returned before looking at the sound would leave short
// openings silent.
TEST_F(Doors, AFrameLongerThanTheOpeningOpensThemAtOnceWithTheSound) {
    const std::uint32_t before = sound->getLastChannel();
    doors->open(0.05f);
    doors->update(0.1f);
    EXPECT_TRUE(soundPlayedSince(before));
    EXPECT_EQ(xs(), (Xs{187 - 512, 565 - 512, 551 + 512, 551 + 512}));
    EXPECT_EQ(doors->state, kelMiniGameDoorsState::Open);
    EXPECT_FALSE(doors->hasFlags(xuiNodeFlags::Render));
}

TEST_F(Doors, OpeningAgainStartsOverClosedMidSlideOrAfter) {
    doors->open(5.0f);
    runTo(1.0, 0.1f);
    doors->open(5.0f);
    EXPECT_EQ(xs(), (Xs{187, 565, 551, 551}));
    // After 1.0 of 5 s the offset had been 102; a second open must clear it together with the
    // picture places.
    EXPECT_EQ(doors->offset, 0);
    runTo(5.0, 0.1f);
    const std::uint32_t played = sound->getLastChannel();
    doors->open(2.0f);
    EXPECT_EQ(xs(), (Xs{187, 565, 551, 551}));
    EXPECT_TRUE(doors->hasFlags(xuiNodeFlags::Update | xuiNodeFlags::Render));
    // Half of the new duration of 2 s gives half the travel, 256, which shows that the clock
    // restarted and the new duration is used.
    runTo(1.0, 0.1f);
    EXPECT_EQ(xs()[0], 187 - 256);
    // The sound is armed again by open, so a second opening takes a new channel.
    EXPECT_NE(sound->getLastChannel(), played);
}

TEST_F(Doors, MissingPicturesAndSoundAreSkipped) {
    // The links are cleared by hand to stand for attributes that found nothing. The remaining two
    // pictures still have to travel the full 512.
    doors->pictures[1] = doors->pictures[3] = nullptr;
    doors->openSound = nullptr;
    doors->open(5.0f);
    runTo(5.0, 0.1f);
    EXPECT_EQ(doors->pictures[0]->getRect(false).x, -325);
    EXPECT_EQ(doors->pictures[2]->getRect(false).x, 1063);
    EXPECT_EQ(doors->state, kelMiniGameDoorsState::Open);
}
