#include "src/kelMireluneSceneButton.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelMireluneSceneButton::kelMireluneSceneButton() : kelSceneButton(kelNodeType::MireluneSceneButton) {}

}  // namespace kel
