#include "src/kelMatchThreeGame.h"

#include <gtest/gtest.h>

#include "engine/Utf.h"
#include "tests/support/TestSupport.h"

using namespace kel;

namespace {

TEST(kelMatchThreeGame, TuningKeepsWhatTheFileLacks) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "match3.xml";
    test::writeFile(file, "<match3><kDropInVel>2.5</kDropInVel><kBombAnimFrameDuration>x</kBombAnimFrameDuration>"
                          "<kDropDownVel>7</kDropDownVel></match3>");
    kelMatchThreeGame game;
    game.tuning.kDropVelIncr = 4.0f;
    game.tuning.kBombAnimFrameDuration = 9.0f;
    game.loadTuning(fromUtf8(file.string()));
    EXPECT_FLOAT_EQ(game.tuning.kDropInVel, 2.5f);
    EXPECT_FLOAT_EQ(game.tuning.kDropDownVel, 7.0f);
    EXPECT_FLOAT_EQ(game.tuning.kDropVelIncr, 4.0f);
    EXPECT_FLOAT_EQ(game.tuning.kBombAnimFrameDuration, 0.0f);  // present but not a number

    kelMatchThreeGame untouched;
    untouched.tuning.kDropInVel = 1.5f;
    untouched.loadTuning(u"");
    untouched.loadTuning(fromUtf8((folder.path() / "missing.xml").string()));
    test::writeFile(file, "<match3><kDropInVel>3</kDropInVel>");
    untouched.loadTuning(fromUtf8(file.string()));
    EXPECT_FLOAT_EQ(untouched.tuning.kDropInVel, 1.5f);
}

}  // namespace
