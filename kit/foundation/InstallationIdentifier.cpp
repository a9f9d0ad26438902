/*
 * Gives the installation a lasting identifier, kept in a deviceid file in the preferences folder.
 * load returns the stored text when it has the 36-character hex form with dashes at 8, 13, 18 and
 * 23. Otherwise it makes a random one and tries to store it with mode 0600. If storing fails, the
 * new value is still returned.
 */
#include "kit/foundation/InstallationIdentifier.h"

#include <cctype>

#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/Uuid.h"

namespace kit {

std::string InstallationIdentifier::filePath() { return Paths::preferences() + "/deviceid"; }

bool InstallationIdentifier::looksLikeUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string InstallationIdentifier::load() {
    std::string path = filePath();
    if (auto stored = AtomicFile::read(path); stored && looksLikeUuid(*stored)) return *stored;
    std::string made = Uuid::random();
    if (!AtomicFile::write(path, made, 0600)) {
        Log::write("cannot keep the installation identifier in " + path + "; it lasts this run only");
    }
    return made;
}

}  // namespace kit
