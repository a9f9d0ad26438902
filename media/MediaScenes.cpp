#include "media/MediaScenes.h"

#include "kit/ui/Storyboard.h"
#include "media/HomeVideoViewController.h"
#include "media/MagazineViewController.h"
#include "media/NewVideoDetailViewController.h"
#include "media/VideoListViewController.h"

namespace kelvora {

void registerMediaScenes() {
    auto storyboard = kit::Storyboard::main();
    storyboard->registerScene<HomeVideoViewController>("HomeVideoViewController");
    storyboard->registerScene<NewVideoDetailViewController>("NewVideoDetailViewController");
    storyboard->registerScene<VideoListViewController>("VideoListViewController");
    storyboard->registerScene<MagazineViewController>("MagazineViewController");
}

}  // namespace kelvora
