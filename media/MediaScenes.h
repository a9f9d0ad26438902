#pragma once

namespace kelvora {

// Registers the video scenes in the main storyboard: the home video tab, the video page and the
// video search results.
void registerMediaScenes();

}  // namespace kelvora
