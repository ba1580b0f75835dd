#include "src/kelEyeSpyPlaylist.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelEyeSpyPlaylist::kelEyeSpyPlaylist() : kelNode<xuiContainer>(kelNodeType::EyeSpyPlaylist) {}

void kelEyeSpyPlaylist::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList&, xuiXMLNodeCache&) {}

}  // namespace kel
