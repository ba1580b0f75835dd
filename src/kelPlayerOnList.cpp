#include "src/kelPlayerOnList.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelPlayerOnList::kelPlayerOnList() : kelNode<xuiControl>(kelNodeType::PlayerOnList) {}

void kelPlayerOnList::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    name = xmlGetAttribute(u"", a, u"name");
    file = xmlGetAttribute(u"", a, u"file");
    const std::u16string g = xmlGetAttribute(u"generic", a, u"gender");
    gender = g == u"male" ? 1 : (g == u"female" ? 2 : 0);
    isDefault = kelParseBool(xmlGetAttribute(u"", a, u"default"));
}

}  // namespace kel
