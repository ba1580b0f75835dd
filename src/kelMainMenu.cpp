#include "src/kelMainMenu.h"

#include "engine/xuiImage.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMainMenu::kelMainMenu() : kelNode<xuiContainer>(kelNodeType::MainMenu) {}

// Only the link picture so far; the menu's other parts come with its screen.
void kelMainMenu::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache& cache) {
    linkImage = xuiGetReference<xuiImage>(a, u"mmlink", cache, xuiNodeType::Image);
}

}  // namespace kel
