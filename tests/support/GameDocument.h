// Reads a document with the toolkit's and the game's elements from text, the
// way the game's loaders do, and finds its nodes by id.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/xuiDocument.h"
#include "engine/xuiNodeSearchTraversal.h"
#include "engine/xuiXMLParser.h"
#include "engine/xuicmnXMLExtension.h"
#include "src/kelXMLExtension.h"

namespace kel::test {

// body goes inside the document element, which declares the "mir" prefix.
inline std::unique_ptr<xuiDocument> loadGameDocument(const std::string& body) {
    const std::string xml = "<xui xmlns:mir=\"mir\">" + body + "</xui>";
    xuiXMLParser parser;
    parser.addExtension(std::make_unique<xuicmnXMLExtension>());
    parser.addExtension(std::make_unique<kelXMLExtension>());
    return parser.loadDocumentFromMemory(xml.data(), xml.size());
}

// The node of that id answering the type, as a T; null otherwise.
template <class T>
T* findGameNode(xuiNode* root, std::int32_t type, std::u16string_view id) {
    return dynamic_cast<T*>(xuiNodeSearchTraversal::findById(root, type, id));
}

}  // namespace kel::test
