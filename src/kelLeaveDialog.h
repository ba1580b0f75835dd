// A dialog of the main document: its veil, panel and the control shown while it is open.
#pragma once

#include <cstdint>

#include "engine/xmlParser.h"
#include "engine/xuiDialog.h"
#include "engine/xuiXMLNodeCache.h"
#include "src/kelNode.h"

namespace kel {

class kelXMLExtension;

class kelLeaveDialog : public kelNode<xuiDialog> {
public:
    kelLeaveDialog();

    // Its own attributes, handed over by the factory in the reader's pass.
    void readAttributes(kelXMLExtension& factory, xuiNode* parent, const xmlAttributeList& attributes,
                        xuiXMLNodeCache& cache);
};

}  // namespace kel
