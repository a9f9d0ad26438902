#pragma once
// kit::XmlFields: the flat XML documents of payment interfaces, <xml><name>text</name>...</xml>.
// Reading collects each element's whole text (character data and CDATA sections joined) under
// its name; the document element adds no entry and a later element of a name replaces an earlier
// one. A document that does not parse gives what was read before the fault. Writing escapes the
// texts, or wraps them in CDATA sections as WeChat Pay's replies do.

#include <string>
#include <string_view>

#include "kit/foundation/Value.h"

namespace kit {

class XmlFields {
public:
    // A dictionary of texts.
    static Value parse(std::string_view document);
    // & < > " ' as character references (also right for HTML).
    static std::string escape(std::string_view text);
    // <xml>, one "<name><![CDATA[text]]></name>" line per entry in key order, </xml>.
    static std::string cdataDocument(const Value& fields);
};

}  // namespace kit
