#pragma once
// The settings file: lines of "key = value", "#" comment lines and blank lines; keys and values
// are trimmed and the last setting of a key wins. Files are read in layers, each over the last:
// the bundle's resources/kelvora.conf, then the user's file (KELVORA_CONFIG, else
// $XDG_CONFIG_HOME/kelvora/kelvora.conf, else ~/.config/kelvora/kelvora.conf), then the file given
// with --config (load). Values may be secrets: they are never logged.

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace kit {

class Config {
public:
    // The process's settings, with the bundle's and the user's layers read on first use.
    static Config& shared();

    // Reads one file over the current settings; false when it cannot be read. Lines without "="
    // are skipped with a log line naming the file and line number.
    bool load(const std::string& path);
    // Forgets everything and reads the bundle's and the user's layers again.
    void loadStandardLayers();
    static std::string userFile();

    std::string get(std::string_view key, std::string_view fallback = "") const;
    bool has(std::string_view key) const;
    void set(std::string_view key, std::string_view value);
    void clear();

private:
    void parse(std::string_view content, const std::string& path);

    mutable std::mutex _mutex;
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace kit
