// The kelvora program: the application on a desktop window, or headless on a script.
#include "app/Launcher.h"

int main(int argc, char** argv) {
    return kelvora::Launcher::main(argc, argv);
}
