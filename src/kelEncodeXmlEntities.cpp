#include "src/kelEncodeXmlEntities.h"

namespace kel {

std::u16string kelEncodeXmlEntities(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        switch (c) {
            case u'&': out += u"&amp;"; break;
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            case u'\'': out += u"&apos;"; break;
            case u'"': out += u"&quot;"; break;
            case u'\t': out += u"&#9;"; break;
            case u'\n': out += u"&#10;"; break;
            case u'\r': out += u"&#13;"; break;
            default:
                if (c >= 0x20 && c != 0xFFFE && c != 0xFFFF) out += c;
                break;
        }
    }
    return out;
}

}  // namespace kel
