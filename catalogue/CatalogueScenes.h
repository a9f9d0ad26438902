#pragma once
// The catalogue's scenes of the storyboard "Main": the home container with its segues, the search
// sheet, the goods list and the categories tab, and stand-in screens for the scenes they open that
// are not built yet.

namespace kelvora {

// Registers the home container unconditionally and each stand-in only while its scene is missing,
// so a real screen registered before or after keeps its place.
void registerCatalogueScenes();

}  // namespace kelvora
