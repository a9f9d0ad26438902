#pragma once
// The catalogue's scenes of the storyboard "Main": the home container with its segues, the goods
// page, the home tabs' pages, the search sheet, the goods list, the categories tab and the
// global-purchase tab with its store pages.

namespace kelvora {

void registerCatalogueScenes();

}  // namespace kelvora
