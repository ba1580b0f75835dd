/*
 * Reads the six offsets of a jigsaw puzzle from its node's attributes as whole numbers. Each one
 * falls back to 0 on its own, so a puzzle that names none shifts nothing.
 */
#include "src/kelJigSawGamePuzzle.h"

#include "src/kelNodeTypes.h"
#include "src/kelXMLExtension.h"

namespace kel {

kelJigSawGamePuzzle::kelJigSawGamePuzzle() : kelNode<xuiContainer>(kelNodeType::JigSawGamePuzzle) {}

void kelJigSawGamePuzzle::readAttributes(kelXMLExtension&, xuiNode*, const xmlAttributeList& a, xuiXMLNodeCache&) {
    maskxoff = xuiGetIntAttribute(a, u"maskxoff", u"0");
    maskyoff = xuiGetIntAttribute(a, u"maskyoff", u"0");
    xoff = xuiGetIntAttribute(a, u"xoff", u"0");
    yoff = xuiGetIntAttribute(a, u"yoff", u"0");
    originxoff = xuiGetIntAttribute(a, u"originxoff", u"0");
    originyoff = xuiGetIntAttribute(a, u"originyoff", u"0");
}

}  // namespace kel
