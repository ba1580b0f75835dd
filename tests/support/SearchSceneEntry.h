// What the application's search-scene entry does once a scene is loaded,
// for the tests and benchmarks that drive a scene on the sample data: the
// piece index and feedback binding, the player and panel linked, the scene
// state set, then the area's own entry.
#pragma once

#include <string>

#include "src/kelEyeSpyArea.h"
#include "src/kelMirelune.h"
#include "src/kelMirelunePda.h"
#include "src/kelMirelunePlayerProfile.h"

namespace kel::test {

inline kelEyeSpyArea* enterLoadedScene(kelMirelune& app, const std::u16string& scene, kelMirelunePlayerProfile& profile,
                                       bool unlimited) {
    kelEyeSpyArea* area = app.searchArea;
    if (!area || !area->objectList) return nullptr;
    area->setSceneKey(scene, unlimited);
    area->buildPieceIndex();
    area->bindFeedbackAnimations();
    area->profile = &profile;
    area->resetFeedback();
    area->sceneState = kelSceneState::Entered;
    area->pda = app.pda;
    area->enterScene(unlimited, false);
    return area;
}

}  // namespace kel::test
