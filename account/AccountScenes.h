#pragma once
// The account's scenes and segues in the storyboard "Main": the login presentation "UserVC", the
// password form, the dialling codes, the user centre with its header's and rows' segues, the
// profile, the settle-in page and the user centre's lists, settings and help pages.

namespace kelvora {

void registerAccountScenes();

}  // namespace kelvora
