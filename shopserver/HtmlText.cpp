#include "shopserver/HtmlText.h"

#include "kit/foundation/XmlFields.h"

namespace shop {

// XML and HTML escape the same five characters.
std::string HtmlText::escaped(std::string_view text) { return kit::XmlFields::escape(text); }

}  // namespace shop
