#pragma once
// kit::ScriptParser: a script's text into steps (see ScriptStep for the language). Every line that
// cannot be read is reported with its number and the reason, and a script with any such line is
// not run at all.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/render/ScriptStep.h"

namespace kit {

class ScriptParser {
public:
    struct Result {
        std::vector<ScriptStep> steps;
        std::vector<std::string> errors;  // "line 4: ..."
        bool ok() const { return errors.empty(); }
    };

    static Result parse(std::string_view script);
    // One line; nullopt for a blank or comment line, or with error set when it cannot be read.
    static std::optional<ScriptStep> parseLine(std::string_view line, int number, std::string& error);

private:
    static bool readText(std::string_view rest, std::string& text, std::string& error);
    static bool readDragText(std::string_view rest, ScriptStep& step, std::string& error);
    static bool readTextAndPatience(std::string_view rest, ScriptStep& step, std::string& error);
    static bool readNumbers(std::string_view rest, std::size_t count, std::vector<double>& numbers, std::string& error);
};

}  // namespace kit
