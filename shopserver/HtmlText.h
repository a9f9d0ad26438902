#pragma once
// Text placed into the server's HTML pages: the five characters HTML gives a meaning escaped.

#include <string>
#include <string_view>

namespace shop {

class HtmlText {
public:
    static std::string escaped(std::string_view text);
};

}  // namespace shop
