#include "src/kelMatchTwoPairs.h"

#include <algorithm>
#include <map>

namespace kel {

bool kelMatchTwoPairs::isPair(const kelMatchTwoCard& a, const kelMatchTwoCard& b) {
    if (a.value != b.value) return false;
    return (a.group == kelMatchTwoCard::Group::None && b.group == kelMatchTwoCard::Group::None) || a.group != b.group;
}

std::int32_t kelMatchTwoPairs::mostPairs(const std::vector<const kelMatchTwoCard*>& cards) {
    // Cards of one value pair unless they share a group, so each value's
    // cards fall into parts that never pair inside: every card without a
    // group is a part of its own, every group one part. Such cards can all be
    // paired but for the excess of the largest part over the rest.
    std::map<std::int32_t, std::map<std::int32_t, std::int32_t>> groupsByValue;
    std::map<std::int32_t, std::int32_t> countByValue;
    for (const kelMatchTwoCard* card : cards) {
        if (!card) continue;
        ++countByValue[card->value];
        if (card->group != kelMatchTwoCard::Group::None) ++groupsByValue[card->value][card->group];
    }
    std::int32_t pairs = 0;
    for (const auto& [value, n] : countByValue) {
        std::int32_t largest = n > 0 ? 1 : 0;
        for (const auto& [group, size] : groupsByValue[value]) largest = std::max(largest, size);
        pairs += largest > n - largest ? n - largest : n / 2;
    }
    return pairs;
}

void kelMatchTwoPairs::reset(std::int32_t pairsCount, std::int32_t matchType) {
    pairsCount_ = pairsCount;
    matchType_ = matchType;
    pairsFound_ = 0;
    attempts_ = 0;
    waiting_ = compareDue_ = won_ = clearDue_ = false;
    hovered_ = first_ = second_ = nullptr;
    if (matchType >= 0 && matchType < kMatchTypes) board_.showLabel(matchType);
}

void kelMatchTwoPairs::stop() {
    waiting_ = compareDue_ = won_ = clearDue_ = false;
    hovered_ = first_ = second_ = nullptr;
}

void kelMatchTwoPairs::unhover() {
    if (hovered_) hovered_->setState(kelMatchTwoCard::State::Normal);
    hovered_ = nullptr;
}

void kelMatchTwoPairs::hover(kelMatchTwoCard* card) {
    if (!card) {
        unhover();
        return;
    }
    if (card == hovered_ || card == first_ || card == second_) return;
    unhover();
    // A card showing its face, or on its way, cannot be opened.
    if (card->faceUp() || card->turning()) return;
    card->setState(kelMatchTwoCard::State::Hovered);
    hovered_ = card;
}

void kelMatchTwoPairs::click(kelMatchTwoCard* card) {
    if (!card) return;
    // Work still pending is finished before the new card is opened.
    if (waiting_) {
        if (second_ && second_->turning()) second_->finishTurnFaceUp();
        compareOpenCards();
    }
    if (compareDue_) compareOpenCards();
    if (clearDue_) {
        first_ = second_ = nullptr;
        clearDue_ = false;
    }
    if (card != hovered_) return;
    if (!first_) {
        first_ = card;
        card->startTurn();
        board_.playSound(Sound::TileClicked);
        hovered_ = nullptr;
        // Until the first pair the level's type is shown again.
        if (pairsFound_ == 0 && matchType_ >= 0 && matchType_ < kMatchTypes) board_.showLabel(matchType_);
        return;
    }
    if (!second_ && card != first_) {
        second_ = card;
        card->startTurn();
        hovered_ = nullptr;
        board_.playSound(Sound::TileClicked);
        waiting_ = true;
    }
}

void kelMatchTwoPairs::compareOpenCards() {
    waiting_ = false;
    compareDue_ = false;
    ++attempts_;
    clearDue_ = true;
    if (!first_ || !second_) return;
    if (!isPair(*first_, *second_)) {
        board_.showLabel(Label::Miss);
        for (kelMatchTwoCard* card : {first_, second_}) {
            card->setState(kelMatchTwoCard::State::Normal);
            card->startTurn();
        }
        return;
    }
    board_.playSound(Sound::TilesMatched);
    first_->remove();
    second_->remove();
    ++pairsFound_;
    board_.pairFound();
    if (pairsFound_ == pairsCount_) {
        won_ = true;
        board_.won();
        board_.updateEndLabel(attempts_);
        board_.showLabel(Label::End);
        timer_ = kWinDelay;
    } else {
        board_.updateMatchLabel(pairsFound_);
        board_.showLabel(Label::Match);
    }
}

void kelMatchTwoPairs::update(float dt) {
    if (waiting_ && (!second_ || !second_->turning())) {
        waiting_ = false;
        timer_ = kCompareDelay;
        compareDue_ = true;
    }
    if (won_) {
        timer_ -= dt;
        if (timer_ < 0.0f) {
            timer_ = 0.0f;
            board_.playSound(Sound::LevelWin);
            won_ = false;
            board_.finished();
        }
    }
    if (compareDue_) {
        timer_ -= dt;
        if (timer_ < 0.0f) compareOpenCards();
    }
    if (clearDue_ && first_ && second_ && !first_->turning() && !second_->turning()) {
        first_ = second_ = nullptr;
        clearDue_ = false;
    }
}

}  // namespace kel
