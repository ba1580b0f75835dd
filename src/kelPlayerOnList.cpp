/*
 * Fills one entry of the player list from its XML attributes, turning the gender word into a
 * number, with generic as the fallback, and the default word into a flag.
 */
#include "src/kelPlayerOnList.h"

#include "src/kelGender.h"
#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelPlayerOnList::kelPlayerOnList() : kelNode<xuiControl>(kelNodeType::PlayerOnList) {}

void kelPlayerOnList::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    name = xmlGetAttribute(u"", a, u"name");
    file = xmlGetAttribute(u"", a, u"file");
    gender = kelGenderFromWord(xmlGetAttributeView(u"generic", a, u"gender"));
    isDefault = kelParseBool(xmlGetAttributeView(u"", a, u"default"));
}

}  // namespace kel
