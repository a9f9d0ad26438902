#pragma once
// The storyboard "Main" rebuilt in code: every scene and segue of the application, and the
// application delegate the process runs with.

#include <memory>

#include "kit/ui/ApplicationDelegate.h"

namespace kelvora {

// Registers every scene and segue of "Main" (idempotent). Its initial scene is the tab shell.
void registerMainStoryboard();

// The application delegate of the process (the start-up sequence).
std::shared_ptr<kit::ApplicationDelegate> makeApplicationDelegate();

}  // namespace kelvora
