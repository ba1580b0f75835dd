// Expat alone over a document's bytes, with empty element handlers: the
// floor that the document benchmarks compare their loads with.
#pragma once

#include <expat.h>

#include <string>

namespace mirbench {

inline void XMLCALL noStart(void*, const XML_Char*, const XML_Char**) {}
inline void XMLCALL noEnd(void*, const XML_Char*) {}

inline bool expatOnly(const std::string& bytes) {
    XML_Parser p = XML_ParserCreate(reinterpret_cast<const XML_Char*>(u"UTF-8"));
    XML_SetElementHandler(p, noStart, noEnd);
    const bool ok = XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), 1) != XML_STATUS_ERROR;
    XML_ParserFree(p);
    return ok;
}

}  // namespace mirbench
