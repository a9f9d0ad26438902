#pragma once
// Where the application keeps its files. The home is, in order: the folder given with --home
// (setHome), the KELVORA_HOME environment variable, $XDG_DATA_HOME/kelvora, ~/.local/share/kelvora.
// The folders below it are created on first request, owner-only (mode 0700).

#include <string>
#include <string_view>

namespace kit {

class Paths {
public:
    static void setHome(std::string path);  // the empty text returns to the environment's choice
    static std::string home();
    static std::string documents();    // home/Documents
    static std::string caches();       // home/Library/Caches
    static std::string preferences();  // home/Library/Preferences

    // The read-only resource bundle: KELVORA_RESOURCES, else the source tree's resources folder.
    static std::string resources();
    // The folder the program was built from (its resources and seed data live there).
    static std::string sourceTree();
    // resources()/name.ext (or name alone when ext is empty) when it is a file, else "".
    static std::string resource(std::string_view name, std::string_view ext = "");

    // Creates the folder and any missing parents with mode 0700; true when it exists afterwards.
    static bool makeFolder(const std::string& path);
};

}  // namespace kit
