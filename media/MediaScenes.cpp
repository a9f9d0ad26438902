#include "media/MediaScenes.h"

#include "kit/ui/Storyboard.h"
#include "media/HomeVideoViewController.h"
#include "media/MagazineViewController.h"
#include "media/NewVideoDetailViewController.h"
#include "media/VideoDetailViewController.h"
#include "media/VideoListViewController.h"

namespace kelvora {

void registerMediaScenes() {
    auto storyboard = kit::Storyboard::main();
    storyboard->registerScene<HomeVideoViewController>("HomeVideoViewController");
    storyboard->registerScene<NewVideoDetailViewController>("NewVideoDetailViewController");
    storyboard->registerScene<VideoListViewController>("VideoListViewController");
    storyboard->registerScene<MagazineViewController>("MagazineViewController");
    // The earlier video page: no screen leads to it, a script opens it by name.
    storyboard->registerScene<VideoDetailViewController>("VideoDetailViewController");
}

}  // namespace kelvora
