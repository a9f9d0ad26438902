#pragma once
// XMLHelper: reads a WeChat Pay XML reply into a flat dictionary, element name to the element's
// whole text (CDATA sections included, pieces joined). The document element adds no entry; a
// later element of the same name replaces an earlier one. A document that does not parse keeps
// what was read before the fault.

#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class XMLHelper {
public:
    void startParse(const std::string& bytes);
    const kit::Value& getDict() const { return _dictionary; }

private:
    kit::Value _dictionary = kit::Value::dictionary();
};

}  // namespace kelvora
