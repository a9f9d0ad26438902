#pragma once
// Every file of shopserver/actions registers its actions and routes through one function; the
// list of those functions is in ActionGroups.cpp.

namespace shop {

class Registry;

void registerActionGroups(Registry& registry);

}  // namespace shop
