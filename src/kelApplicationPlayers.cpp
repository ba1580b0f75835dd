// Players: the current player's file, the player list and the high scores.
#include "src/kelApplication.h"

#include <algorithm>
#include <utility>

#include "src/kelApplicationInternal.h"
#include "src/kelClock.h"
#include "engine/Utf.h"
#include "engine/xuiControl.h"
#include "engine/xuiDocument.h"
#include "engine/xuiLabel.h"
#include "engine/xuiNode.h"
#include "engine/xuiNodeType.h"
#include "src/kelEditBox.h"
#include "src/kelEyeSpyArea.h"
#include "src/kelHScoreTable.h"
#include "src/kelHighScoreFile.h"
#include "src/kelHint.h"
#include "src/kelLeaveDialog.h"
#include "src/kelLevelSlot.h"
#include "src/kelListBox.h"
#include "src/kelMireluneMap.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"
#include "src/kelMireluneWinContainer.h"
#include "src/kelNodeIndex.h"
#include "src/kelNodeTypes.h"
#include "src/kelOptions.h"
#include "src/kelPda.h"
#include "src/kelPlayerFile.h"
#include "src/kelPlayerList.h"
#include "src/kelPlayerOnList.h"
#include "src/kelRadioButton.h"
#include "src/kelSavedDocument.h"
#include "src/kelScore.h"
#include "src/kelSpotDiffGame.h"

namespace kel {

using namespace applicationDetail;

// ---- players and high scores ---------------------------------------------------

kelPlayerFileHeader kelApplication::playerFileHeader() const { return {versionText, options.comment}; }

void kelApplication::tellPlayer(const std::u16string& message) {
    // The screens hold no notice for these yet: the console says it.
    std::fprintf(stderr, "%s\n", toUtf8(message).c_str());
}

kelRunningGame kelApplication::runningGame(bool update) {
    kelRunningGame game;
    game.creatingPlayer = creatingPlayer;
    game.quitting = quit;
    // A scene whose level has just ended hands over nothing: its lists were
    // emptied for the next level.
    if (!creatingPlayer && activeScene == Scene::SearchScene && searchArea && !skipPickedListStore) game.search = takeSearchProgress();
    // A round with differences to find goes with the player; a finished one
    // was forgotten when it ended.
    if (!creatingPlayer && activeScene == Scene::SpotDifference && spotDiffGame && spotDiffGame->differencesLeft() > 0)
        game.spotDifference =
            kelRunningGame::SpotDifference{spotDiffGame->levelKey, spotDiffGame->savedObjects(), spotDiffGame->layoutSide};
    // An ended level's points and time wait in the profile for its summary.
    const bool levelEnded = profile && profile->islevelsummary;
    if (update && activeScene != Scene::MainMenu && pda && pda->clock && score && !levelEnded)
        game.clock = kelRunningGame::Clock{score->total, pda->clock->elapsed, isMiniGameScene(activeScene)};
    return game;
}

void kelApplication::saveCurrentPlayer(bool update) {
    if (!profile) return;
    kelPlayerFile::foldRunningGame(*profile, runningGame(update));
    // The search area's find logs go with the player, so a scene left half
    // done comes back as it was after a restart.
    kelFindLogs logs{};
    if (searchArea) logs = {&searchArea->findLog(false), &searchArea->findLog(true)};
    if (!kelPlayerFile::save(*profile, kelSavePath(options.dataFolder(), profile->filename), playerFileHeader(), logs))
        tellPlayer(u"Your progress could not be saved; the game goes on.");
}

void kelApplication::attachPlayerProfile() {
    if (!map || !profile || profile->getParent() == map) return;
    // The map is where the current profile lives: one profile node, this one.
    for (std::int32_t i = 0; i < map->childCount(); ++i) {
        if (map->childAt(i) && map->childAt(i)->isA(kelNodeType::MirelunePlayerProfile)) {
            (void)map->removeChildAt(i);
            break;
        }
    }
    std::unique_ptr<xuiNode> node = kelDetachNode(profile);
    if (node) map->addChild(std::unique_ptr<xuiControl>(static_cast<xuiControl*>(node.release())));
    map->setProfile(profile);
    if (pda) {
        pda->profile = profile;
        // The captions are the formats: keep them before the first values overwrite them.
        if (!pdaFormatsSaved) {
            pdaFormatsSaved = true;
            pda->saveValueLabelCaptions();
        }
        pda->updateValueLabel(kelPdaValueLabel::All);
    }
    // The level summaries settle the level's points into this player's score.
    for (kelMireluneWinContainer* panel : {winContainer, winContainer2}) {
        if (!panel) continue;
        panel->profile = profile;
        panel->map = map;
    }
    if (hintButton) hintButton->reset();
    if (searchArea) searchArea->resetFeedback();
}

void kelApplication::releasePlayerProfile() {
    // Attached, the map holds the profile; otherwise its document does.
    if (profile && map && profile->getParent() == map) (void)kelDetachNode(profile);
    // Nothing may keep pointing at the profile once it is gone.
    if (pda && pda->profile == profile) pda->profile = nullptr;
    if (searchArea && searchArea->profile == profile) searchArea->profile = nullptr;
    if (map && map->profile == profile) map->setProfile(nullptr);
    for (kelMireluneWinContainer* panel : {winContainer, winContainer2})
        if (panel && panel->profile == profile) panel->profile = nullptr;
    profileDocument.reset();
    profile = nullptr;
}

void kelApplication::takePlayerFile(kelPlayerFileContents contents) {
    if (!contents.profile) return;
    if (searchArea) {
        for (bool unlimited : {false, true}) {
            searchArea->clearFindLog(unlimited);
            if (contents.findLogs[unlimited]) searchArea->findLog(unlimited) = *contents.findLogs[unlimited];
        }
    }
    profileDocument = std::move(contents.document);
    profile = contents.profile;
    if (!map) return;
    attachPlayerProfile();
    showPlayerNameOnMainMenu();
}

void kelApplication::loadPlayerFile(const std::u16string& fileName) {
    releasePlayerProfile();
    // Only a player file of the save folder, whatever the name says.
    if (!kelIsSavedPlayerFileName(fileName)) return;
    takePlayerFile(kelPlayerFile::load(kelSavePath(options.dataFolder(), fileName)));
}

void kelApplication::raiseSaveNumberPastFiles(const std::u16string& folder) {
    std::int32_t pastFiles = 0;
    scanSavedPlayerFiles(folder, pastFiles);
    nextSaveNumber = std::max(nextSaveNumber, pastFiles);
}

void kelApplication::loadPlayerList() {
    const std::u16string& folder = options.dataFolder();
    raiseSaveNumberPastFiles(folder);
    const kelPlayerList::Loaded loaded = players.load(folder, playerFileHeader(), nextSaveNumber);
    if (loaded.rebuilt) tellPlayer(u"The list of players was damaged; it was made again from the players' files.");
    if (loaded.unsaved) tellPlayer(u"The list of players could not be saved; the game goes on.");
    if (listBox) {
        // Row r is player r - 1 whether or not the dialog names the first row.
        auto* label = nodeAs<xuiLabel>(
            kelFindNodeByNameAndType(u"clicktocreateplayerlabel", xuiNodeType::Label, panelOf(selectPlayerDlg)));
        players.fillRows(*listBox, label ? label->getText() : std::u16string());
        listBox->selectRow(loaded.defaultIndex + 1);
    }
    releasePlayerProfile();
    if (const kelPlayerOnList* chosen = loaded.defaultIndex >= 0 ? players.at(loaded.defaultIndex) : nullptr) {
        loadPlayerFile(chosen->file);
        if (!profile) tellPlayer(u"The last player's file could not be read; choose a player.");
    }
}

void kelApplication::savePlayerList() {
    if (!players.save(options.dataFolder(), playerFileHeader()))
        tellPlayer(u"The list of players could not be saved; the game goes on.");
}

void kelApplication::selectPlayerFromList() {
    const std::int32_t row = listBox ? listBox->getSelected() : 0;
    if (row <= 0) {
        updateSelectPlayerLabels(false);
        return;
    }
    // The player in play stays until the chosen one has been read.
    kelPlayerFileContents chosen = players.choose(row - 1, options.dataFolder(), playerFileHeader());
    if (!chosen.profile) {
        tellPlayer(u"This player's file could not be read; choose another player.");
        return;
    }
    releasePlayerProfile();
    takePlayerFile(std::move(chosen));
    // Through the application, so that no dialog is left standing for it.
    if (selectPlayerDlg) hideDialog(selectPlayerDlg, 0.0f);
    showPlayerNameOnMainMenu();
}

void kelApplication::deleteSelectedPlayer() {
    const std::int32_t row = listBox ? listBox->getSelected() : 0;
    if (const kelPlayerOnList* entry = row > 0 ? players.at(row - 1) : nullptr) {
        const std::u16string file = entry->file;
        // The file is renamed aside, the list written, then the file removed:
        // a stop between them leaves the player listed with the file, or gone.
        if (!players.remove(row - 1, options.dataFolder(), playerFileHeader())) {
            tellPlayer(u"The player could not be deleted; nothing was changed.");
        } else {
            if (highScoreTable) {
                highScoreTable->removePlayerRows(file);
                saveHighScores();
            }
            if (profile && profile->filename == file) releasePlayerProfile();
            listBox->removeRow(row);
            listBox->scroll(kelListMove::Up);
        }
    }
    refreshMainMenu();
}

bool kelApplication::offerNewPlayerName(const std::u16string& typed) {
    const bool blank = isBlankName(typed);
    const bool accepted = !blank && isPlayerNameFree(typed);
    xuiControl* panel = panelOf(newPlayerDlg);
    auto say = [&](const char16_t* id, bool shown) {
        if (xuiNode* label = kelFindNodeByNameAndType(id, xuiNodeType::Label, panel))
            label->setFlags(xuiNodeFlags::Render, shown);
    };
    say(u"playernamemsg1", !accepted && !blank);
    say(u"playernamemsg2", !accepted && blank);
    return accepted;
}

void kelApplication::createPlayer() {
    // The match-three game carries no bonus series for new players.
    makePlayer(std::nullopt);
}

void kelApplication::makePlayer(std::optional<std::int32_t> bonusLevels) {
    const std::u16string typed = nameEditBox ? nameEditBox->getText() : std::u16string();
    if (!offerNewPlayerName(typed)) return;
    creatingPlayer = true;
    const std::u16string name = kelTrimBlanks(typed);
    releasePlayerProfile();
    // A created profile is its document's only node.
    auto created = std::make_unique<kelMirelunePlayerProfile>();
    profile = created.get();
    profileDocument = std::make_unique<xuiDocument>();
    profileDocument->addChild(std::move(created));
    profile->username = name;
    // A file that appeared since the start is never written over, nor one
    // whose number is at the top of the range.
    raiseSaveNumberPastFiles(options.dataFolder());
    profile->filename = players.nextFileName(kelDiskFolder(options.dataFolder()), nextSaveNumber);
    attachPlayerProfile();
    if (bonusLevels) profile->maxbonusgamelevel = *bonusLevels;
    if (auto* gender = nodeAs<kelRadioButton>(kelFindNodeByType(kelNodeType::RadioButton, panelOf(newPlayerDlg))))
        profile->gender = gender->getSelected();
    // A new player starts with no finds of the one before.
    if (searchArea) {
        searchArea->clearFindLog(false);
        searchArea->clearFindLog(true);
    }
    // Kept without a list box too: a saved player is always on the list.
    const kelPlayerOnList& entry = players.add(name, profile->filename, profile->gender);
    if (listBox) {
        listBox->addRow(entry.name, static_cast<std::int32_t>(players.size()), entry.gender);
        listBox->selectRow(std::max(0, listBox->findRow(name)));
    }
    // The file before the list that names it: a save cut short between the
    // two never leaves a listed player without a file, and the next start
    // lists a file no list names.
    saveCurrentPlayer(true);
    savePlayerList();
    creatingPlayer = false;
    updateMainMenuPlayerButtons();
}

void kelApplication::loadHighScores() {
    if (!highScoreTable) return;
    const kelHighScoreFile::Loaded loaded =
        kelHighScoreFile::load(*highScoreTable, kelSavePath(options.dataFolder(), kelHighScoreFile::kFileName),
                               resolveDataPath(kelHighScoreFile::kFileName, true), versionText);
    if (loaded.movedAside)
        tellPlayer(u"The high scores were damaged; they are kept as \"highscore.vke.bad\" and the first table is shown.");
    if (!loaded.saved) tellPlayer(u"The high scores could not be saved; the game goes on.");
}

void kelApplication::saveHighScores() {
    if (!highScoreTable) return;
    if (!kelHighScoreFile::save(highScoreTable, kelSavePath(options.dataFolder(), kelHighScoreFile::kFileName),
                                versionText))
        tellPlayer(u"The high scores could not be saved; the game goes on.");
}

void kelApplication::recordHighScore() {
    if (!kelHighScoreFile::record(profile, highScoreTable,
                                  kelSavePath(options.dataFolder(), kelHighScoreFile::kFileName), versionText))
        tellPlayer(u"The high scores could not be saved; the game goes on.");
}

}  // namespace kel
