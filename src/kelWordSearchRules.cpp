/*
 * Turns a comma list into a filled letter grid and reads straight lines back from it. reset sizes
 * the grid and has to come before build, which picks the words, places them, fills the gaps and
 * redraws fillers that spell something by chance. Placement works on exact letters, while the
 * filter compares without case. The steps share the row-major letter array, whose inWord flags
 * keep the filter off placed letters, and the word map, which holds each placed word's cells.
 */
#include "src/kelWordSearchRules.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "engine/nblPath.h"

namespace kel {

namespace {

// Words that must never turn up by chance, each spelled backwards so that the
// program's text does not hold them as they read.
constexpr char16_t kFilterWordsReversed[] = u"MUB,OOP,NMAD,PARC,TRAF,KCUS,TTUB,KNITS";

constexpr char16_t kFillerAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// These helpers know plain A to Z only; other characters, accented ones included, pass through
// unchanged and so match by exact value.
bool isLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool isUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
char16_t toLower(char16_t c) { return isUpper(c) ? static_cast<char16_t>(c - u'A' + u'a') : c; }
char16_t toUpper(char16_t c) { return isLower(c) ? static_cast<char16_t>(c - u'a' + u'A') : c; }

std::u16string lowered(const std::u16string& text) {
    std::u16string out = text;
    for (char16_t& c : out) c = toLower(c);
    return out;
}

// The eight neighbours in the order the spell test visits them.
constexpr std::int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Row steps, paired by index with the column steps and the direction codes: 0 is one row up, 3 is
// one right and one down.
constexpr std::int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

}  // namespace

// Codes 8 and 9 have no step; returning 0 keeps them from indexing past the tables.
std::int32_t kelWordSearchDirection::stepX(std::int32_t d) { return d >= 0 && d < 8 ? kStepX[d] : 0; }
std::int32_t kelWordSearchDirection::stepY(std::int32_t d) { return d >= 0 && d < 8 ? kStepY[d] : 0; }

kelWordSearchBoard::kelWordSearchBoard(Random random) : random_(std::move(random)) {}

// The result can equal range when the source gives exactly 1, so callers clamp it, wrap it or test
// the cell afterwards.
std::int32_t kelWordSearchBoard::draw(std::int32_t range) { return static_cast<std::int32_t>(random_() * static_cast<float>(range)); }

// Clears letters and inWord flags too. build empties just the word map, so a second build without
// a reset would work around the old letters.
void kelWordSearchBoard::reset(std::int32_t columns, std::int32_t rows) {
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    letters_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), kelWordSearchLetter{});
    words_.clear();
}

std::int32_t kelWordSearchBoard::directionCode(std::int32_t ac, std::int32_t ar, std::int32_t bc, std::int32_t br) {
    const std::int32_t dx = ac - bc;
    const std::int32_t dy = ar - br;
    using D = kelWordSearchDirection;
    // Has to come first: with both differences 0 the next test would answer South.
    if (dx == 0 && dy == 0) return D::Same;
    if (dx == 0) return dy < 0 ? D::North : D::South;
    if (dy == 0) return dx < 0 ? D::West : D::East;
    // Just exact diagonals count: from (3,4) to (5,2) is 2 right and 2 up, north-east, while 3
    // across and 2 down is not straight.
    if (std::abs(dx) == std::abs(dy)) {
        if (dy < 0) return dx < 0 ? D::NorthWest : D::NorthEast;
        return dx < 0 ? D::SouthWest : D::SouthEast;
    }
    return D::NotStraight;
}

std::vector<std::u16string> kelWordSearchBoard::chooseWords(const std::u16string& wordList) {
    std::vector<std::u16string> pieces;
    splitOnComma(wordList, pieces);
    // An empty word could never be found and would stall the filter; a word
    // twice (in any case) would be two words the player cannot tell apart.
    std::vector<std::u16string> words;
    std::set<std::u16string> seen;
    for (std::u16string& piece : pieces)
        if (!piece.empty() && seen.insert(lowered(piece)).second) words.push_back(std::move(piece));
    // Drops random words until ten are left; the survivors keep their list order.
    while (words.size() > kMaxChosenWords) {
        const std::size_t count = words.size();
        // The clamp covers a draw equal to count, which would erase past the end.
        const auto at = std::min(static_cast<std::size_t>(std::max(draw(static_cast<std::int32_t>(count)), 0)), count - 1);
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return words;
}

// build calls this, so a list given through setFilterList lasts only while the steps are run
// singly.
void kelWordSearchBoard::loadFilterList() {
    filter_.clear();
    splitOnComma(kFilterWordsReversed, filter_);
    for (std::u16string& word : filter_) std::reverse(word.begin(), word.end());
}

// A cell may be shared when it holds the very same letter in the same case, which is how words
// cross. Each cell is tested for being inside, so callers may pass a start off the grid.
bool kelWordSearchBoard::wordFits(std::int32_t c, std::int32_t r, const std::u16string& word, std::int32_t d) const {
    const std::int32_t sx = kelWordSearchDirection::stepX(d);
    const std::int32_t sy = kelWordSearchDirection::stepY(d);
    for (char16_t ch : word) {
        if (!inside(c, r)) return false;
        const char16_t real = letters_[static_cast<std::size_t>(index(c, r))].real;
        if (real != 0 && real != ch) return false;
        c += sx;
        r += sy;
    }
    return true;
}

// Overwrites whatever the cells hold, so wordFits has to approve the same start and direction
// first. Otherwise a crossing word could be damaged, or this one cut off at the edge and still
// recorded.
void kelWordSearchBoard::placeWord(const std::u16string& word, std::int32_t c, std::int32_t r, std::int32_t d) {
    if (!inside(c, r)) return;
    const std::int32_t sx = kelWordSearchDirection::stepX(d);
    const std::int32_t sy = kelWordSearchDirection::stepY(d);
    kelWordSearchWordPlacement placement;
    placement.direction = d;
    placement.cells.reserve(20);
    for (char16_t ch : word) {
        if (!inside(c, r)) break;
        kelWordSearchLetter& cell = letters_[static_cast<std::size_t>(index(c, r))];
        cell.inWord = true;
        cell.real = ch;
        cell.shown = randomLetterCase(ch);
        placement.cells.push_back(index(c, r));
        c += sx;
        r += sy;
    }
    words_[word] = std::move(placement);
}

bool kelWordSearchBoard::placeWordAnywhere(const std::u16string& word) {
    const auto length = static_cast<std::int32_t>(word.size());
    const std::int32_t maxdim = std::max(rows_, columns_);
    // A word as long as the longer side is refused as well: 8 letters do not go on an 8 by 8 grid.
    if (word.empty() || length >= maxdim || word.size() > kMaxWordLength) return false;
    std::int32_t d = 0;
    for (std::int32_t attempt = 0;;) {
        do {
            d = draw(8) % 8;
        } while (length >= rows_ && (d == kelWordSearchDirection::North || d == kelWordSearchDirection::South));
        lastDirection_ = d;
        const std::int32_t sx = kelWordSearchDirection::stepX(d);
        const std::int32_t sy = kelWordSearchDirection::stepY(d);
        const std::int32_t cmin = sx < 0 ? length : 0;
        // Starts leave room for the word: 4 letters on 10 columns start at columns 0 to 5 going
        // right and 4 to 9 going left. A draw of exactly 1 adds one more, which wordFits checks.
        const std::int32_t crange = sx == 0 ? columns_ : columns_ - length;
        const std::int32_t rmin = sy < 0 ? length : 0;
        const std::int32_t rrange = sy == 0 ? rows_ : rows_ - length;
        const std::int32_t c = cmin + draw(crange);
        const std::int32_t r = rmin + draw(rrange);
        if (++attempt >= kRandomAttempts) break;
        if (wordFits(c, r, word, d)) {
            placeWord(word, c, r, d);
            return true;
        }
    }
    // The scan begins with the last drawn direction and tries every start in all eight, so false
    // means that the word fits nowhere.
    for (std::int32_t k = 0; k < 8; ++k) {
        const std::int32_t dd = (d + k) % 8;
        for (std::int32_t r = 0; r < rows_; ++r)
            for (std::int32_t c = 0; c < columns_; ++c)
                if (wordFits(c, r, word, dd)) {
                    placeWord(word, c, r, dd);
                    return true;
                }
    }
    return false;
}

// Changes the look only: placeWord stores the result as shown and keeps real as the word spells
// it. Other characters use up no random number.
char16_t kelWordSearchBoard::randomLetterCase(char16_t letter) {
    if (isLower(letter)) return random_() >= 0.5f ? toUpper(letter) : letter;
    if (isUpper(letter)) return random_() >= 0.5f ? toLower(letter) : letter;
    return letter;
}

char16_t kelWordSearchBoard::randomFillerLetter() {
    const std::u16string_view alphabet(kFillerAlphabet);
    for (;;) {
        // Codes run from 65 to 122, both ends included; the alphabet test rejects 91 to 96, the
        // signs between Z and a.
        const auto code = static_cast<std::int32_t>(random_() * 57.0f + 65.0f);
        if (code >= 32 && alphabet.find(static_cast<char16_t>(code)) != std::u16string_view::npos)
            return static_cast<char16_t>(code);
    }
}

// Leaves inWord as it is, so a filler cell stays open to later redraws.
void kelWordSearchBoard::setCellLetter(std::int32_t c, std::int32_t r, char16_t letter) {
    if (!inside(c, r)) return;
    kelWordSearchLetter& cell = letters_[static_cast<std::size_t>(index(c, r))];
    cell.real = letter;
    cell.shown = letter;
}

bool kelWordSearchBoard::cellMatches(std::int32_t c, std::int32_t r, char16_t letter) const {
    if (!inside(c, r)) return false;
    const char16_t real = letters_[static_cast<std::size_t>(index(c, r))].real;
    // An empty cell matches nothing, whatever letter is asked for.
    return real != 0 && toLower(real) == toLower(letter);
}

// Depth-first search over neighbours in which a cell may be used again, so ABA can be read from
// two adjacent cells. The answer therefore depends on cell and position alone, not on the path
// taken, and that pair is a sufficient memo key.
bool kelWordSearchBoard::spellsAt(const std::u16string& word, std::int32_t cell, std::size_t position) const {
    if (position >= word.size()) return true;
    // With a 5-letter word, cell 12 at position 3 has key 12 * 5 + 3 = 63.
    const std::size_t key = static_cast<std::size_t>(cell) * memoStride_ + position;
    if (memoStamp_[key] == stamp_) return memoValue_[key] != 0;
    const std::int32_t c = cell % columns_;
    const std::int32_t r = cell / columns_;
    bool result = false;
    if (cellMatches(c, r, word[position])) {
        if (position + 1 == word.size()) result = true;
        for (std::int32_t k = 0; k < 8 && !result; ++k) {
            const std::int32_t nc = c + kStepX[k];
            const std::int32_t nr = r + kStepY[k];
            if (inside(nc, nr) && spellsAt(word, index(nc, nr), position + 1)) result = true;
        }
    }
    memoStamp_[key] = stamp_;
    memoValue_[key] = result ? 1 : 0;
    return result;
}

bool kelWordSearchBoard::canSpellFrom(const std::u16string& word, std::int32_t c, std::int32_t r,
                                      std::size_t position) const {
    if (position >= word.size()) return true;
    if (!inside(c, r)) return false;
    // Paths may turn and come back, so the same (cell, letter) question comes
    // up again and again: each answer is kept for this one test.
    memoStride_ = word.size();
    const std::size_t size = letters_.size() * memoStride_;
    if (memoStamp_.size() < size) {
        memoStamp_.assign(size, 0);
        memoValue_.assign(size, 0);
        stamp_ = 0;
    }
    // A new stamp outdates all earlier answers without clearing the arrays, which matters because
    // the grid and the word change between calls. Stamp 0 marks unused entries, so on wrap-around
    // the stamps are wiped and counting restarts at 1. The memo is written even though the method
    // is const, so one board must not be tested from two threads at once.
    if (++stamp_ == 0) {
        std::fill(memoStamp_.begin(), memoStamp_.end(), 0);
        stamp_ = 1;
    }
    return spellsAt(word, index(c, r), position);
}

bool kelWordSearchBoard::spellsPlacedWordFrom(std::int32_t c, std::int32_t r) const {
    for (const auto& [word, placement] : words_)
        if (canSpellFrom(word, c, r, 0)) return true;
    return false;
}

bool kelWordSearchBoard::spellsFilteredWordFrom(std::int32_t c, std::int32_t r) const {
    for (const std::u16string& word : filter_)
        if (canSpellFrom(word, c, r, 0)) return true;
    return false;
}

void kelWordSearchBoard::fill() {
    for (std::int32_t r = 0; r < rows_; ++r)
        for (std::int32_t c = 0; c < columns_; ++c)
            if (letters_[static_cast<std::size_t>(index(c, r))].real == 0) setCellLetter(c, r, randomFillerLetter());
}

// Walks from every cell in every direction. The placement's own cells are excluded in both orders,
// since a palindrome such as ANNA also reads backwards over them.
std::vector<std::vector<std::int32_t>> kelWordSearchBoard::strayReadings(const std::u16string& word) const {
    std::vector<std::vector<std::int32_t>> found;
    if (word.empty()) return found;
    const auto placed = words_.find(word);
    std::vector<std::int32_t> own, ownReversed;
    if (placed != words_.end()) {
        own = placed->second.cells;
        ownReversed.assign(own.rbegin(), own.rend());
    }
    // A single letter reads the same cell in all directions, so one is enough to avoid eight
    // copies.
    const std::int32_t directions = word.size() == 1 ? 1 : 8;
    std::vector<std::int32_t> cells;
    for (std::int32_t r = 0; r < rows_; ++r)
        for (std::int32_t c = 0; c < columns_; ++c)
            for (std::int32_t d = 0; d < directions; ++d) {
                cells.clear();
                std::int32_t x = c, y = r;
                for (char16_t ch : word) {
                    if (!cellMatches(x, y, ch)) break;
                    cells.push_back(index(x, y));
                    x += kStepX[d];
                    y += kStepY[d];
                }
                // A walk stopped by a mismatch or the grid's edge leaves fewer cells than letters
                // and is dropped here.
                if (cells.size() != word.size() || cells == own || cells == ownReversed) continue;
                found.push_back(cells);
            }
    return found;
}

std::int32_t kelWordSearchBoard::filter() {
    std::int32_t passes = 0;
    while (passes < kMaxFilterPasses) {
        ++passes;
        bool changed = false;
        for (std::int32_t r = 0; r < rows_; ++r)
            for (std::int32_t c = 0; c < columns_; ++c) {
                if (letters_[static_cast<std::size_t>(index(c, r))].inWord) continue;
                // The test runs before each redraw, so a harmless cell keeps its letter. After 64
                // redraws the last letter stays, and a further pass may try again.
                for (std::int32_t redraw = 0;
                     redraw < kMaxRedraws && (spellsPlacedWordFrom(c, r) || spellsFilteredWordFrom(c, r)); ++redraw) {
                    setCellLetter(c, r, randomFillerLetter());
                    changed = true;
                }
            }
        // A line that begins on a placed word's letter can still run on
        // through filler letters; the first filler cell of it is redrawn.
        auto breakStrayLines = [&](const std::u16string& word) {
            for (const std::vector<std::int32_t>& cells : strayReadings(word))
                for (std::int32_t cell : cells)
                    if (!letters_[static_cast<std::size_t>(cell)].inWord) {
                        setCellLetter(cell % columns_, cell / columns_, randomFillerLetter());
                        changed = true;
                        break;
                    }
        };
        // Redraws touch letters but not the word map, so iterating over it here is sound. A stray
        // line made wholly of placed letters is left standing and does not count as a change.
        for (const auto& [word, placement] : words_) breakStrayLines(word);
        for (const std::u16string& word : filter_) breakStrayLines(word);
        // A redraw can complete a word from a cell already visited, so a pass that changed
        // something is followed by another until the cap.
        if (!changed) break;
    }
    return passes;
}

std::u16string kelWordSearchBoard::lineText(std::int32_t fc, std::int32_t fr, std::int32_t tc, std::int32_t tr,
                                            std::vector<std::int32_t>* cells) const {
    // Cleared before the checks, so a refused line leaves no cells of an earlier call behind.
    if (cells) cells->clear();
    if (!inside(fc, fr) || !inside(tc, tr)) return {};
    const std::int32_t d = directionCode(tc, tr, fc, fr);
    if (d == kelWordSearchDirection::NotStraight) return {};
    // From (1,5) to (4,2), n is 3 and the step is +1, -1, giving the four cells (1,5), (2,4),
    // (3,3) and (4,2). Equal ends give one letter, and a drag from a word's end to its start gives
    // it backwards.
    const std::int32_t n = std::max(std::abs(tc - fc), std::abs(tr - fr));
    if (static_cast<std::size_t>(n) + 1 > kMaxWordLength) return {};
    const std::int32_t sx = (tc > fc) - (tc < fc);
    const std::int32_t sy = (tr > fr) - (tr < fr);
    std::u16string text;
    for (std::int32_t i = 0; i <= n; ++i) {
        const std::int32_t cell = index(fc + i * sx, fr + i * sy);
        text.push_back(letters_[static_cast<std::size_t>(cell)].real);
        if (cells) cells->push_back(cell);
    }
    return text;
}

std::vector<std::u16string> kelWordSearchBoard::build(const std::u16string& wordList) {
    std::vector<std::u16string> chosen = chooseWords(wordList);
    loadFilterList();
    // Long words have the fewest possible places, so they go in while the grid is emptiest; the
    // stable sort keeps list order among equal lengths.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const std::u16string& a, const std::u16string& b) { return a.size() > b.size(); });
    words_.clear();
    // The result is ignored, so a word without room still appears in the returned list; words()
    // tells which were placed.
    for (const std::u16string& word : chosen) placeWordAnywhere(word);
    // Has to follow placement, because afterwards no cell is empty and a word would fit only where
    // the fillers happened to agree.
    fill();
    filter();
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

}  // namespace kel
