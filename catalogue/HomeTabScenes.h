#pragma once
// The scenes of the home container's pages and of the theme activity list in the storyboard
// "Main": the life tab, the activity tab, and the theme list that the message centre opens with
// the segue "ThemeActivitiesVC".

namespace kit {
class Storyboard;
}

namespace kelvora {

// Registers the scenes and the segue.
void registerHomeTabScenes(kit::Storyboard& storyboard);

}  // namespace kelvora
