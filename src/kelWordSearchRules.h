// The rules of the word search without any node: the letter grid, the
// placement of the words in eight directions, the filler letters and their
// filter, and the reading of a straight selection. The game's nodes draw
// what this holds. Random numbers come from the injected source (0 .. 1,
// both ends possible), the game's being the runtime's generator.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kel {

// One placed word: its direction and its cells (grid indices) in reading order.
struct kelWordSearchWordPlacement {
    std::int32_t direction = 9;
    std::vector<std::int32_t> cells;
};

struct kelWordSearchLetter {
    char16_t real = 0;   // 0: no letter yet
    char16_t shown = 0;  // the real letter, possibly in the other case
    bool inWord = false;
};

// Direction codes: 0 north, 1 north-east, ... 7 north-west; 8 off a straight
// line, 9 the same cell.
struct kelWordSearchDirection {
    enum : std::int32_t { North = 0, NorthEast, East, SouthEast, South, SouthWest, West, NorthWest, NotStraight, Same };
    static std::int32_t stepX(std::int32_t d);
    static std::int32_t stepY(std::int32_t d);
};

class kelWordSearchBoard {
public:
    using Random = std::function<float()>;

    static constexpr std::size_t kMaxChosenWords = 10;
    // The longest selection the game reads; a longer word could never be found.
    static constexpr std::size_t kMaxWordLength = 19;
    static constexpr std::int32_t kRandomAttempts = 50000;
    // Bounds of the filler: redraws of one cell in one pass, and passes.
    static constexpr std::int32_t kMaxRedraws = 64;
    static constexpr std::int32_t kMaxFilterPasses = 12;

    explicit kelWordSearchBoard(Random random);

    // An empty grid of that size (negative sizes count as 0); the word map emptied.
    void reset(std::int32_t columns, std::int32_t rows);
    std::int32_t columns() const { return columns_; }
    std::int32_t rows() const { return rows_; }
    bool inside(std::int32_t c, std::int32_t r) const { return c >= 0 && r >= 0 && c < columns_ && r < rows_; }
    std::int32_t index(std::int32_t c, std::int32_t r) const { return r * columns_ + c; }
    const kelWordSearchLetter& letter(std::int32_t index) const { return letters_[static_cast<std::size_t>(index)]; }
    const std::vector<kelWordSearchLetter>& letters() const { return letters_; }

    // The code of the step from b to a.
    static std::int32_t directionCode(std::int32_t ac, std::int32_t ar, std::int32_t bc, std::int32_t br);

    // The whole set-up of the words on an empty grid: chooses at most ten of
    // the comma list (empty entries and case-blind duplicates dropped first),
    // places them longest first, fills and filters the other cells. Returns
    // the chosen words in ascending text order, placed or not.
    std::vector<std::u16string> build(const std::u16string& wordList);

    // The steps of build, each usable alone.
    std::vector<std::u16string> chooseWords(const std::u16string& wordList);
    void loadFilterList();
    bool wordFits(std::int32_t c, std::int32_t r, const std::u16string& word, std::int32_t d) const;
    void placeWord(const std::u16string& word, std::int32_t c, std::int32_t r, std::int32_t d);
    // Random phase, then the exhaustive scan; false when the word was left out.
    bool placeWordAnywhere(const std::u16string& word);
    char16_t randomLetterCase(char16_t letter);
    char16_t randomFillerLetter();
    void setCellLetter(std::int32_t c, std::int32_t r, char16_t letter);
    bool cellMatches(std::int32_t c, std::int32_t r, char16_t letter) const;
    bool canSpellFrom(const std::u16string& word, std::int32_t c, std::int32_t r, std::size_t position) const;
    bool spellsPlacedWordFrom(std::int32_t c, std::int32_t r) const;
    bool spellsFilteredWordFrom(std::int32_t c, std::int32_t r) const;
    // Every cell without a letter gets a random one.
    void fill();
    // Filter passes until one changes nothing (at most kMaxFilterPasses):
    // a filler cell from which a placed or filtered word can be read along
    // neighbours is redrawn, and so is a filler cell of a straight line that
    // reads a placed word anywhere but on its own cells, or a filtered word.
    // Returns the passes run.
    std::int32_t filter();
    // Straight readings (case-blind) of word other than its placement's cells,
    // each as its cells; the checks of the filter and of the tests.
    std::vector<std::vector<std::int32_t>> strayReadings(const std::u16string& word) const;

    // The real letters of the straight line from (fc, fr) to (tc, tr) in
    // direction d and its cells; empty when it is longer than the limit or
    // leaves the grid.
    std::u16string lineText(std::int32_t fc, std::int32_t fr, std::int32_t tc, std::int32_t tr,
                            std::vector<std::int32_t>* cells) const;

    std::map<std::u16string, kelWordSearchWordPlacement>& words() { return words_; }
    const std::map<std::u16string, kelWordSearchWordPlacement>& words() const { return words_; }
    const std::vector<std::u16string>& filterList() const { return filter_; }
    void setFilterList(std::vector<std::u16string> list) { filter_ = std::move(list); }
    // The last direction the random phase drew.
    std::int32_t lastDirection() const { return lastDirection_; }

private:
    bool spellsAt(const std::u16string& word, std::int32_t cell, std::size_t position) const;
    std::int32_t draw(std::int32_t range);

    Random random_;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::vector<kelWordSearchLetter> letters_;
    std::map<std::u16string, kelWordSearchWordPlacement> words_;
    std::vector<std::u16string> filter_;
    std::int32_t lastDirection_ = 0;
    // The spell test's memory of (cell, position) answers, valid for one stamp.
    mutable std::vector<std::uint32_t> memoStamp_;
    mutable std::vector<std::uint8_t> memoValue_;
    mutable std::uint32_t stamp_ = 0;
    mutable std::size_t memoStride_ = 0;
};

}  // namespace kel
