#pragma once

namespace kelvora {

// Registers the media scenes in the main storyboard: the home video tab, the video page, the video
// search results, the article page and the earlier video page.
void registerMediaScenes();

}  // namespace kelvora
