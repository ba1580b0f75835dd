/*
 * Checks the rules of a word-search board: choosing words from a comma list, placing them, filling
 * the other cells, filtering out unwanted readings and reading a line between two cells. Each test
 * builds its own board around a source of random numbers, either rand01 after a fixed seed or a
 * Script of chosen draws, so a failure can be repeated. Most boards are then sized with reset,
 * which has to come before letters or words are put on them. Cells are numbered row by row, so a
 * cell's index is its row times the column count plus its column.
 */
#include "src/kelWordSearchRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/nblPath.h"

namespace kel {
namespace {

using D = kelWordSearchDirection;

// A source that hands out the given numbers, then 0.
struct Script {
    // Each call uses up the front value. Boards receive the script through std::ref, so they draw
    // from this very object, and it has to outlive the board.
    std::deque<float> values;
    float operator()() {
        if (values.empty()) return 0.0f;
        const float v = values.front();
        values.pop_front();
        return v;
    }
};

// Seeding comes before the board is built, so everything the board draws afterwards follows from
// the seed alone.
kelWordSearchBoard seeded(std::uint32_t seed) {
    crtSrand(seed);
    return kelWordSearchBoard(rand01);
}

// Folds only A to Z. Other characters pass through unchanged, which is enough here because the
// test words and fillers are plain Latin letters.
std::u16string lower(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

// Writes rows of letters into an empty board of their size.
void paint(kelWordSearchBoard& b, const std::vector<std::u16string>& rows) {
    // The width comes from the first row, so rows must not be empty and no later row may be longer
    // than it. A '.' leaves its cell as reset made it, which is how a test gets a cell without a
    // letter.
    b.reset(static_cast<std::int32_t>(rows[0].size()), static_cast<std::int32_t>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] != u'.') b.setCellLetter(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r), rows[r][c]);
}

TEST(kelWordSearchRules, DirectionCodeOfTheStepFromTheSecondCellToTheFirst) {
    // Each row gives column and row of the first cell, then of the second. Rows count downwards,
    // so {3, 1, 1, 3} steps two columns right and two rows up, which is NorthEast. {4, 3, 1, 1}
    // differs by 3 columns and 2 rows and so lies on no straight line.
    struct Case {
        std::int32_t ac, ar, bc, br, code;
    } cases[] = {
        {3, 1, 1, 3, D::NorthEast}, {1, 3, 3, 1, D::SouthWest}, {2, 2, 2, 2, D::Same}, {4, 3, 1, 1, D::NotStraight},
        {2, 0, 2, 5, D::North},     {2, 5, 2, 0, D::South},     {5, 1, 0, 1, D::East}, {0, 1, 5, 1, D::West},
        {4, 4, 1, 1, D::SouthEast}, {1, 1, 4, 4, D::NorthWest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kelWordSearchBoard::directionCode(c.ac, c.ar, c.bc, c.br), c.code) << c.ac << "," << c.ar;
    // Opposite directions are four codes apart, so adding 4 modulo 8 must flip the sign of both
    // steps. Renumbering the codes would break this.
    for (std::int32_t d = 0; d < 8; ++d) {
        EXPECT_EQ(kelWordSearchDirection::stepX((d + 4) % 8), -kelWordSearchDirection::stepX(d));
        EXPECT_EQ(kelWordSearchDirection::stepY((d + 4) % 8), -kelWordSearchDirection::stepY(d));
    }
}

TEST(kelWordSearchRules, ChoiceKeepsTenWordsAndDropsEmptyEntriesAndRepeats) {
    kelWordSearchBoard b = seeded(3);
    // The twelve entries are distinct and not empty, so only the limit of ten can shorten the
    // result.
    const auto twelve = b.chooseWords(u"AB,CD,EF,GH,IJ,KL,MN,OP,QR,ST,UV,WX");
    EXPECT_EQ(twelve.size(), 10u);
    EXPECT_EQ(b.chooseWords(u"AB,CD,EF"), (std::vector<std::u16string>{u"AB", u"CD", u"EF"}));
    // Repeats are found without regard to case, and the first spelling stays: ab and Cd are
    // dropped in favour of AB and CD.
    EXPECT_EQ(b.chooseWords(u"AB,,CD,ab,Cd,EF,"), (std::vector<std::u16string>{u"AB", u"CD", u"EF"}));
    EXPECT_TRUE(b.chooseWords(u"").empty());
    EXPECT_TRUE(b.chooseWords(u",,,").empty());
}

TEST(kelWordSearchRules, WordsAsLongAsTheGridOrPastTheSelectionLimitAreNotPlaced) {
    kelWordSearchBoard b = seeded(5);
    b.reset(10, 10);
    // Ten letters would just span the 10 by 10 grid, yet a word has to be shorter than the grid,
    // so nine is the longest that goes in.
    EXPECT_FALSE(b.placeWordAnywhere(u"ABCDEFGHIJ"));
    EXPECT_TRUE(b.placeWordAnywhere(u"ABCDEFGHI"));
    // On 25 by 25 the grid no longer decides. Twenty letters are refused by the selection limit of
    // 19, the same limit lineText keeps, since a longer word could not be selected.
    b.reset(25, 25);
    EXPECT_FALSE(b.placeWordAnywhere(std::u16string(20, u'Q')));
    EXPECT_TRUE(b.placeWordAnywhere(std::u16string(19, u'Q')));
    EXPECT_FALSE(b.placeWordAnywhere(u""));
    // One word is left because reset dropped the nine-letter word and refused words leave no
    // entry.
    EXPECT_EQ(b.words().size(), 1u);
}

TEST(kelWordSearchRules, TheRandomPhaseKeepsWordsInsideTheirRanges) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        kelWordSearchBoard b = seeded(seed);
        b.reset(10, 10);
        ASSERT_TRUE(b.placeWordAnywhere(u"LIGHTHOUS"));
        const auto& p = b.words().at(u"LIGHTHOUS");
        // Nine letters in ten columns could start in column 0 or 1, but an eastward word is
        // expected in column 0 only. The index modulo 10 is the column.
        if (p.direction == D::East) {
            EXPECT_EQ(p.cells.front() % 10, 0);
        }
        b.reset(12, 8);
        // With 8 rows, the 8-letter word is as long as a column and the 11-letter word is longer,
        // so neither may run straight up or down. Both are shorter than the 12 columns.
        for (const std::u16string word : {u"ABCDEFGH", u"ABCDEFGHIJK"}) {
            b.reset(12, 8);
            ASSERT_TRUE(b.placeWordAnywhere(word));
            const std::int32_t d = b.words().at(word).direction;
            EXPECT_NE(d, D::North);
            EXPECT_NE(d, D::South);
        }
    }
}

TEST(kelWordSearchRules, CrossingWordsShareOnlyEqualLetters) {
    kelWordSearchBoard b = seeded(1);
    b.reset(6, 6);
    b.placeWord(u"CAT", 0, 0, D::East);
    EXPECT_TRUE(b.wordFits(2, 0, u"TOP", D::South));
    // Letters are compared with their case here, so a small t does not match the T of CAT, unlike
    // the spelling search, which ignores case.
    EXPECT_FALSE(b.wordFits(2, 0, u"top", D::South));
    EXPECT_FALSE(b.wordFits(1, 0, u"TOP", D::South));
    EXPECT_FALSE(b.wordFits(4, 0, u"TOP", D::East));  // off the grid
    b.placeWord(u"TOP", 2, 0, D::South);
    // With 6 columns, going down adds 6 to the index: 2, 8, 14. Cell 2 is listed by both words, so
    // a shared cell belongs to each of them.
    EXPECT_EQ(b.words().at(u"TOP").cells, (std::vector<std::int32_t>{2, 8, 14}));
    EXPECT_EQ(b.words().at(u"CAT").cells, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(b.letter(2).real, u'T');
}

TEST(kelWordSearchRules, LettersChangeCaseOnTheDrawAndFillersAreLatinLetters) {
    // A draw of 0.5 or 0.9 swaps the case and 0.4 keeps it. The hyphen must not take a draw, or Q
    // would no longer get the 0.9 it needs.
    Script script{{0.5f, 0.4f, 0.9f}};
    kelWordSearchBoard b(std::ref(script));
    EXPECT_EQ(b.randomLetterCase(u'a'), u'A');
    EXPECT_EQ(b.randomLetterCase(u'a'), u'a');
    EXPECT_EQ(b.randomLetterCase(u'-'), u'-');  // no draw for it
    EXPECT_EQ(b.randomLetterCase(u'Q'), u'q');
    // 91 .. 96 are drawn again; 1.0 gives 'z'.
    Script codes{{(92.0f - 65.0f) / 57.0f, (70.0f - 65.0f) / 57.0f + 0.001f, 1.0f}};
    kelWordSearchBoard f(std::ref(codes));
    // The draw is scaled by 57 and added to 65. The first gives about 92, between the two
    // alphabets, and is rejected; the second gives 70.057, which truncates to 70, F. The added
    // 0.001 keeps rounding from ending at 69.
    EXPECT_EQ(f.randomFillerLetter(), u'F');
    EXPECT_EQ(f.randomFillerLetter(), u'z');
}

TEST(kelWordSearchRules, SpellingFollowsTurningChainsInEitherCase) {
    kelWordSearchBoard b = seeded(1);
    paint(b, {u"c..", u".A.", u"tx."});
    EXPECT_TRUE(b.canSpellFrom(u"CAT", 0, 0, 0));   // turns at the A
    // The grid has a single A, so the last letter has to reuse the first cell: a chain may visit a
    // cell twice.
    EXPECT_TRUE(b.canSpellFrom(u"ACA", 1, 1, 0));   // comes back to the A's neighbour
    EXPECT_FALSE(b.canSpellFrom(u"CAT", 2, 2, 0));  // no letter there
    EXPECT_TRUE(b.canSpellFrom(u"CAX", 0, 0, 0));
    EXPECT_TRUE(b.canSpellFrom(u"AXT", 1, 1, 0));
    // The c and the t are two rows apart, and each step of a chain must go to a neighbouring cell.
    EXPECT_FALSE(b.canSpellFrom(u"CT", 0, 0, 0));
    // Cell 5, 5 is off this 3 by 3 grid. The finished word has to be recognised before the
    // position is checked.
    EXPECT_TRUE(b.canSpellFrom(u"CAT", 5, 5, 3));  // nothing left to spell
}

TEST(kelWordSearchRules, ALongRepeatedWordIsSpelledWithoutWalkingEveryPath) {
    kelWordSearchBoard b = seeded(1);
    b.reset(20, 20);
    for (std::int32_t r = 0; r < 20; ++r)
        for (std::int32_t c = 0; c < 20; ++c) b.setCellLetter(c, r, u'a');
    // There is no B, so every path fails at the last letter. Trying up to eight neighbours per
    // letter would never finish, whereas 400 cells times 61 letter positions are only 24400
    // different states.
    EXPECT_FALSE(b.canSpellFrom(std::u16string(60, u'A') + u"B", 0, 0, 0));
    EXPECT_TRUE(b.canSpellFrom(std::u16string(60, u'A'), 0, 0, 0));
}

// The grid a seeded set-up leaves: placements on their cells, every other
// cell a Latin filler from which no listed word can be read, and no straight
// line reading a listed word anywhere but on its own cells.
TEST(kelWordSearchRules, NoListedWordCanBeReadButWhereItWasPlaced) {
    const std::u16string lists[] = {
        u"ANCHOR,LANTERN,SHELL,BOTTLE,COMPASS,ROPE,SAIL,MAST,WAVE,GULL,TIDE,KEEL",
        u"Book,Candle,Feather,Hourglass,Key,Ink,Quill,Scroll",
        u"SEA,SUN,SAND,STAR,SHIP,SALT",
        u"OWL,MOON,NIGHT,DUSK,DAWN,MIST,LAMP",
    };
    const std::u16string filler = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int placed = 0;
    for (const std::u16string& list : lists)
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            kelWordSearchBoard b = seeded(seed);
            // Odd seeds use 12 by 10 and even seeds 9 by 9, where Hourglass is as long as the grid
            // and cannot be placed.
            b.reset(seed % 2 ? 12 : 9, seed % 2 ? 10 : 9);
            const std::vector<std::u16string> chosen = b.build(list);
            EXPECT_TRUE(std::is_sorted(chosen.begin(), chosen.end()));
            for (const auto& [word, p] : b.words()) {
                ++placed;
                ASSERT_EQ(p.cells.size(), word.size());
                for (std::size_t i = 0; i < word.size(); ++i) {
                    const kelWordSearchLetter& cell = b.letter(p.cells[i]);
                    EXPECT_EQ(cell.real, word[i]);
                    // The shown letter may differ from the real one in case, so both are folded
                    // before the comparison.
                    EXPECT_EQ(lower(std::u16string(1, cell.shown)), lower(word.substr(i, 1)));
                    EXPECT_TRUE(cell.inWord);
                    if (i > 0) {
                        const std::int32_t step = p.cells[i] - p.cells[i - 1];
                        // Neighbouring letters differ by a constant index step: SouthEast on 12
                        // columns is 1 + 12 = 13.
                        EXPECT_EQ(step, kelWordSearchDirection::stepX(p.direction) +
                                            kelWordSearchDirection::stepY(p.direction) * b.columns());
                    }
                }
                EXPECT_TRUE(b.strayReadings(word).empty()) << "seed " << seed;
            }
            // No filtered word can be read in a line that holds a filler letter.
            for (const std::u16string& word : b.filterList())
                for (const std::vector<std::int32_t>& cells : b.strayReadings(word))
                    EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [&](std::int32_t i) { return b.letter(i).inWord; }))
                        << "seed " << seed;
            for (std::int32_t r = 0; r < b.rows(); ++r)
                for (std::int32_t c = 0; c < b.columns(); ++c) {
                    const kelWordSearchLetter& cell = b.letter(b.index(c, r));
                    if (cell.inWord) continue;
                    EXPECT_NE(filler.find(cell.real), std::u16string::npos);
                    EXPECT_FALSE(b.spellsPlacedWordFrom(c, r)) << "seed " << seed << " at " << c << "," << r;
                    EXPECT_FALSE(b.spellsFilteredWordFrom(c, r));
                }
        }
    // Guards against a pass with hardly any word placed. The lists yield 10, 8, 6 and 7 words, so
    // forty seeds offer 1240.
    EXPECT_GT(placed, 500);
}

TEST(kelWordSearchRules, TheFilterEndsWhenNoLetterCanAvoidEveryWord) {
    kelWordSearchBoard b = seeded(9);
    b.reset(8, 8);
    b.placeWord(u"KEY", 0, 0, D::East);
    b.fill();
    std::vector<std::u16string> everyLetter;
    // With every letter listed as a word of its own, any filler spells one, so redrawing never
    // settles and only the pass limit ends the filter.
    for (char16_t c = u'A'; c <= u'Z'; ++c) everyLetter.emplace_back(1, c);
    b.setFilterList(everyLetter);
    EXPECT_EQ(b.filter(), kelWordSearchBoard::kMaxFilterPasses);
    b.setFilterList({});
    EXPECT_LE(b.filter(), kelWordSearchBoard::kMaxFilterPasses);
}

TEST(kelWordSearchRules, TheBuiltInFilterListReadsForwardsAndHasNoEmptyWord) {
    kelWordSearchBoard b = seeded(1);
    b.loadFilterList();
    ASSERT_FALSE(b.filterList().empty());
    // canSpellFrom succeeds as soon as nothing is left to spell, so an empty entry would count as
    // found at once.
    for (const std::u16string& word : b.filterList()) EXPECT_FALSE(word.empty());
    EXPECT_NE(std::find(b.filterList().begin(), b.filterList().end(), u"DAMN"), b.filterList().end());
}

TEST(kelWordSearchRules, ALineReadsItsRealLettersUpToTheSelectionLimit) {
    kelWordSearchBoard b = seeded(1);
    paint(b, {u"ABC", u"DEF", u"GHI"});
    std::vector<std::int32_t> cells;
    EXPECT_EQ(b.lineText(2, 2, 0, 0, &cells), u"IEA");
    EXPECT_EQ(cells, (std::vector<std::int32_t>{8, 4, 0}));
    EXPECT_EQ(b.lineText(0, 0, 0, 0, &cells), u"A");
    // A line that is not straight, or that ends off the grid, reads as empty text.
    EXPECT_EQ(b.lineText(0, 0, 1, 2, &cells), u"");
    EXPECT_EQ(b.lineText(0, 0, 3, 0, &cells), u"");
    b.reset(25, 1);
    for (std::int32_t c = 0; c < 25; ++c) b.setCellLetter(c, 0, u'x');
    // Columns 0 to 18 make 19 letters, the longest readable line. One more gives empty text
    // instead of a shortened word. The cell list may be null.
    EXPECT_EQ(b.lineText(0, 0, 18, 0, nullptr).size(), 19u);
    EXPECT_EQ(b.lineText(0, 0, 19, 0, nullptr), u"");
}

}  // namespace
}  // namespace kel

namespace kel {
namespace {

// Words of one letter over and over on the largest grid: every bound holds
// and the set-up ends with the words placed.
TEST(kelWordSearchRules, TheLargestGridWithRepeatedLettersIsSetUp) {
    kelWordSearchBoard b = seeded(4);
    b.reset(64, 64);
    const std::vector<std::u16string> chosen =
        b.build(u"AAAAAAAAAAAAAAAAAAA,A,AA,AAA,AAAAA,ABABABABABABABABABA,BBBBBBBBBBBBBBBBBBB,E,S,T,ZZZZZZZ,POOO");
    EXPECT_EQ(chosen.size(), 10u);
    // Twelve entries are cut to ten, and up to two of those may stay unplaced. Stray readings are
    // not checked, because A can be read inside a placed AA.
    EXPECT_GE(b.words().size(), 8u);
    for (const auto& [word, p] : b.words()) EXPECT_EQ(p.cells.size(), word.size());
}

}  // namespace
}  // namespace kel
