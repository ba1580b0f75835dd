#include "src/kelMainMenu.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMainMenu::kelMainMenu() : kelNode<xuiContainer>(kelNodeType::MainMenu) {}

void kelMainMenu::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
