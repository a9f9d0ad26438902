#pragma once
// The identifier of this installation: a random UUID made the first time it is asked for and kept
// in the home folder (owner-only), so every later launch sends the same one. The shop server
// takes it as the device's credential, hence it is never logged in clear (kit::Log redacts
// "deviceid").

#include <string>

namespace kit {

class InstallationIdentifier {
public:
    // The identifier kept under the current home, made and stored when there is none (or the
    // stored one is not a UUID). Should the file not be writable, the one made is still returned.
    static std::string load();
    static std::string filePath();  // home/Library/Preferences/deviceid
    static bool looksLikeUuid(const std::string& text);
};

}  // namespace kit
