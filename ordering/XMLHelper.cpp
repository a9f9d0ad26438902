/*
 * Each startParse replaces the whole dictionary with what XmlFields parsed.
 */
#include "ordering/XMLHelper.h"

#include "kit/foundation/XmlFields.h"

namespace kelvora {

void XMLHelper::startParse(const std::string& bytes) { _dictionary = kit::XmlFields::parse(bytes); }

}  // namespace kelvora
