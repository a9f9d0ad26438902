#pragma once
// The storyboard scenes of cart, checkout, payment and orders built so far.

namespace kelvora {

void registerOrderingScenes();

}  // namespace kelvora
