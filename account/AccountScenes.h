#pragma once
// The account's scenes and segues in the storyboard "Main": the login presentation "UserVC", the
// password form, the dialling codes, the user centre with its header's and rows' segues, the
// profile and the settle-in page, and stand-ins for the user centre's screens not built yet.

namespace kelvora {

void registerAccountScenes();

}  // namespace kelvora
