/*
 * Tests how a slider reads its volume kind from the document and, when live volume is on, writes
 * its value to the matching global volume of the BASS library.
 */
#include "src/kelSlider.h"

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "tests/support/GameDocument.h"

using namespace kel;

namespace {

TEST(kelSlider, ReadsItsVolumeTypeAfterTheToolkitsAttributes) {
    std::unique_ptr<xuiDocument> doc = test::loadGameDocument(
        "<mir:slider id=\"music\" typevalue=\"1\" min=\"0\" max=\"100\"/><mir:slider id=\"other\" typevalue=\"3\"/>"
        "<mir:slider id=\"plain\"/>");
    ASSERT_NE(doc, nullptr);
    auto* music = test::findGameNode<kelSlider>(doc.get(), kelNodeType::Slider, u"music");
    auto* other = test::findGameNode<kelSlider>(doc.get(), kelNodeType::Slider, u"other");
    auto* plain = test::findGameNode<kelSlider>(doc.get(), kelNodeType::Slider, u"plain");
    ASSERT_TRUE(music && other && plain);
    EXPECT_EQ(music->volumeType, 1);
    EXPECT_EQ(music->getMaximum(), 100);
    EXPECT_EQ(other->volumeType, 3);
    // Without a typevalue attribute the kind stays 0.
    EXPECT_EQ(plain->volumeType, 0);
    EXPECT_TRUE(music->isA(xuiNodeType::Slider));
}

TEST(kelSlider, LiveVolumeAppliesTheValueToItsKind) {
    // These settings are global to the library, so both get known values first; the later checks
    // can then tell an untouched volume from a written one.
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 90);
    BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, 80);
    kelSlider music, effects;
    music.volumeType = 1;
    effects.volumeType = 3;
    music.value = 40;
    effects.value = 25;
    music.onValueChanged();  // live volume is off: nothing
    effects.onValueChanged();
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_STREAM), 90u);
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_SAMPLE), 80u);
    EXPECT_EQ(effects.volumeType, 3);

    // From here a change writes the value as it is, 40 to streams and 25 to samples. Kind 3 is
    // turned into 2 only now, as the check before this still finds 3.
    music.liveVolume = effects.liveVolume = true;
    music.onValueChanged();
    effects.onValueChanged();
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_STREAM), 40u);
    EXPECT_EQ(BASS_GetConfig(BASS_CONFIG_GVOL_SAMPLE), 25u);
    EXPECT_EQ(effects.volumeType, 2);  // any other kind counts as sound effects
}

}  // namespace
