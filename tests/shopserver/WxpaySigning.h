#pragma once
// WeChat Pay documents signed the way the provider and the merchant sign them, with the signing
// text written out here and hashed by the md5sum program (not by the server's own code).

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/XmlFields.h"

namespace shoptest {

inline constexpr const char* kWxpayKey = "qwertyuiopasdfghjklzxcvbnmqwerty";
inline constexpr const char* kWxpayAppid = "wx4c1f97e2d05b6a38";
inline constexpr const char* kWxpayMchid = "1318026401";

using XmlPairs = std::vector<std::pair<std::string, std::string>>;

inline std::string md5sum(const std::string& text) {
    std::string command = "printf '%s' '" + text + "' | md5sum";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[64];
        if (std::fgets(buffer, sizeof buffer, pipe)) out = buffer;
        pclose(pipe);
    }
    out = out.substr(0, 32);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Fields in key order, signed with the merchant key.
inline std::string signedDocument(const XmlPairs& fields) {
    std::string text, document = "<xml>";
    for (const auto& [key, value] : fields) {
        if (!value.empty()) text += key + "=" + value + "&";
        document += "<" + key + ">" + kit::XmlFields::escape(value) + "</" + key + ">";
    }
    return document + "<sign>" + md5sum(text + "key=" + kWxpayKey) + "</sign></xml>";
}

// The fields with one value changed.
inline XmlPairs with(XmlPairs fields, const std::string& key, const std::string& value) {
    for (auto& field : fields) {
        if (field.first == key) field.second = value;
    }
    return fields;
}

}  // namespace shoptest
