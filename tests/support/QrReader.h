#pragma once
// Reads QR codes with a decoder that is not ours: the zbarimg program (Debian's zbar-tools).

#include <cstdio>
#include <string>

namespace testsupport {

// The texts zbarimg decodes from the picture file, one a line without the symbol type; "" when
// it finds none (or the program is missing). Its diagnostics go to standard error, not here.
inline std::string readQrCode(const std::string& path) {
    std::string command = "zbarimg --quiet --raw '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

}  // namespace testsupport
