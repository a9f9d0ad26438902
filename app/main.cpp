// The kelvora program: the application on a desktop window, or headless on a script.
#include "app/Launcher.h"
#include "kit/foundation/BackgroundRelease.h"

int main(int argc, char** argv) {
    kit::BackgroundRelease::mapLargeBlocksApart();  // a released large reply leaves the process
    return kelvora::Launcher::main(argc, argv);
}
