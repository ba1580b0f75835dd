#include "src/kelMainMenu.h"

#include "engine/xuiImage.h"
#include "engine/xuiXMLExtension.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelMainMenu::kelMainMenu() : kelNode<xuiContainer>(kelNodeType::MainMenu) {}

void kelMainMenu::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& attributes,
                                 xuiXMLNodeCache& cache) {
    link = xuiGetReference<xuiImage>(attributes, u"mmlink", cache, xuiNodeType::Image);
}

}  // namespace kel
