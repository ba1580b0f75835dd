#include "src/kelQuitButton.h"

#include "src/kelNodeTypes.h"

namespace kel {

kelQuitButton::kelQuitButton() : kelNode<xuiButton>(kelNodeType::QuitButton) {}

}  // namespace kel
