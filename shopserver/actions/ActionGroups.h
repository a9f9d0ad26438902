#pragma once
// Every file of shopserver/actions registers its actions and routes through one function; the
// list of those functions is in ActionGroups.cpp.

#include <string_view>

namespace shop {

class Registry;

void registerActionGroups(Registry& registry);
// Whether an action names the picture itself, beyond the pictures of the catalogue's records.
bool isActionPicture(std::string_view name);

}  // namespace shop
