/*
 * Registers the home tab's scenes by name (life, activity and theme activity list) and a push
 * segue named `ThemeActivitiesVC` from `MessageViewController` to the theme list.
 */
#include "catalogue/HomeTabScenes.h"

#include "catalogue/HomeActivityViewController.h"
#include "catalogue/HomeLifeViewController.h"
#include "catalogue/ThemeActivitiesViewController.h"
#include "kit/ui/Storyboard.h"

namespace kelvora {

void registerHomeTabScenes(kit::Storyboard& storyboard) {
    storyboard.registerScene<HomeLifeViewController>("HomeLifeViewController");
    storyboard.registerScene<HomeActivityViewController>("HomeActivityViewController");
    storyboard.registerScene<ThemeActivitiesViewController>("ThemeActivitiesViewController");
    storyboard.registerSegue("MessageViewController", "ThemeActivitiesVC", "ThemeActivitiesViewController",
                             kit::SegueKind::Push);
}

}  // namespace kelvora
