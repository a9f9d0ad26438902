#pragma once

namespace kelvora {

// Registers the media scenes in the main storyboard: the home video tab, the video page, the video
// search results and the article page.
void registerMediaScenes();

}  // namespace kelvora
