/*
 * Turns a script's text into ScriptStep values, one line at a time. parse splits the text on
 * newlines and hands each line, with its number counted from 1, to parseLine. parseLine looks up
 * the first word in the command table, reads the rest with a reader chosen by the step's kind,
 * then range-checks the result with checkStep. A line that fails leaves its reason in the error
 * string, and parse keeps going so that every bad line is reported in one pass.
 */
#include "kit/render/ScriptParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace kit {
namespace {

using Kind = ScriptStep::Kind;

// Strips spaces, tabs and line ends from both sides, and gives an empty view for an all-blank
// text. The result points into the caller's text, so it lives only as long as that text.
std::string_view trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    std::size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(blanks);
    return text.substr(start, end - start + 1);
}

// The table is built once, on the first call. The transparent comparator std::less<> lets find
// take a string_view without building a string. DragBy and DragText have no word of their own:
// parseLine picks them from drag's arguments.
const std::map<std::string, Kind, std::less<>>& commands() {
    static const std::map<std::string, Kind, std::less<>> table = {
        {"tap", Kind::Tap},     {"tap-at", Kind::TapAt}, {"type", Kind::Type},   {"drag", Kind::Drag},
        {"back", Kind::Back},   {"tab", Kind::Tab},      {"wait", Kind::Wait},   {"shake", Kind::Shake},
        {"turn", Kind::Turn},   {"shot", Kind::Shot},    {"expect", Kind::Expect}, {"run", Kind::Run},
        {"type-file", Kind::TypeFile}, {"open", Kind::Open},
    };
    return table;
}

// Splits on runs of spaces and tabs: " left  120 " gives {"left", "120"}. Quotes are not special
// here, so a quoted text with spaces splits into several words.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    while (!(text = trim(text)).empty()) {
        std::size_t end = text.find_first_of(" \t");
        found.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end);
    }
    return found;
}

bool validShotName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

// Checks made after reading. Reading numbers[0] for Tab and Wait relies on their reader having
// demanded exactly one number. Kinds not listed pass unchecked.
bool checkStep(ScriptStep& step, std::string& error) {
    switch (step.kind) {
        case Kind::Tab:
            // Rejects 0, negatives and fractions such as 2.5, because the runner turns this number
            // into a 0-based int index.
            if (step.numbers[0] < 1 || step.numbers[0] != std::floor(step.numbers[0])) {
                error = "tabs are counted from 1";
                return false;
            }
            return true;
        case Kind::Wait:
            if (step.numbers[0] < 0 || step.numbers[0] > 600) {
                error = "wait takes 0 to 600 seconds";
                return false;
            }
            return true;
        case Kind::Shot:
            if (!validShotName(step.text)) {
                error = "a shot's name is letters, digits, '-', '_' and '.' (not first)";
                return false;
            }
            return true;
        case Kind::Tap:
        case Kind::Expect:
            if (!step.numbers.empty() && (step.numbers[0] < 0 || step.numbers[0] > 600)) {
                error = "a text is waited for 0 to 600 seconds";
                return false;
            }
            // Tap and expect go on to the empty-text check that type-file and run share.
            [[fallthrough]];
        case Kind::TypeFile:
        case Kind::Run:
            if (step.text.empty()) {
                error = "the text is empty";
                return false;
            }
            return true;
        default: return true;
    }
}

// "SCENE KEY=VALUE ...": the scene's name, then inputs whose keys are not empty.
bool readOpen(std::string_view rest, ScriptStep& step, std::string& error) {
    auto parts = words(rest);
    if (parts.empty()) {
        error = "open takes a scene's name (open SCENE KEY=VALUE ...)";
        return false;
    }
    step.text = std::string(parts[0]);
    // Each later part needs '=' after at least one character. The value may be empty or hold more
    // '=' signs: "id=a=b" gives key "id" and value "a=b". Duplicate keys are kept, in order.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::size_t equals = parts[i].find('=');
        if (equals == std::string_view::npos || equals == 0) {
            error = "an input is KEY=VALUE: " + std::string(parts[i]);
            return false;
        }
        step.inputs.emplace_back(std::string(parts[i].substr(0, equals)), std::string(parts[i].substr(equals + 1)));
    }
    return true;
}

}  // namespace

// Quoted text is read up to its closing quote; \n and \t become newline and tab, and any other
// escaped character, such as \" or \\, is kept as itself. Unquoted text is the whole trimmed rest,
// so the quoted "a\"b" gives a"b while unquoted a\"b stays as written.
bool ScriptParser::readText(std::string_view rest, std::string& text, std::string& error) {
    rest = trim(rest);
    text.clear();
    if (rest.empty() || rest.front() != '"') {
        text = std::string(rest);
        return true;
    }
    for (std::size_t i = 1; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '"') {
            if (!trim(rest.substr(i + 1)).empty()) {
                error = "unexpected words after the closing quote";
                return false;
            }
            return true;
        }
        if (c == '\\' && i + 1 < rest.size()) {
            char next = rest[++i];
            text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
            continue;
        }
        text += c;
    }
    error = "the text has no closing quote";
    return false;
}

// There must be exactly count words, and each must parse in full as a finite double: "12px" stops
// early and "inf" is not finite, so both are rejected. Values are appended after any already in
// the vector.
bool ScriptParser::readNumbers(std::string_view rest, std::size_t count, std::vector<double>& numbers,
                               std::string& error) {
    auto parts = words(rest);
    if (parts.size() != count) {
        error = "expected " + std::to_string(count) + (count == 1 ? " number" : " numbers");
        return false;
    }
    for (std::string_view part : parts) {
        double value = 0;
        auto [end, status] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (status != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) {
            error = "not a number: " + std::string(part);
            return false;
        }
        numbers.push_back(value);
    }
    return true;
}

// "\"text\" left N": the quoted text, then a direction and a distance.
bool ScriptParser::readDragText(std::string_view rest, ScriptStep& step, std::string& error) {
    static const std::vector<std::string_view> directions = {"up", "down", "left", "right"};
    // The last quote closes the text, so escaped quotes inside it do not end it early. The caller
    // passes text that is trimmed and starts with '"', so close == 0 means that opening quote is
    // the only one; this is the one failure that reaches the next line with error still empty.
    std::size_t close = rest.find_last_of('"');
    if (close == 0 || !readText(rest.substr(0, close + 1), step.text, error)) {
        if (error.empty()) error = "the text has no closing quote";
        return false;
    }
    auto parts = words(rest.substr(close + 1));
    if (parts.size() != 2 || std::find(directions.begin(), directions.end(), parts[0]) == directions.end()) {
        error = "drag \"text\" takes a direction and a distance (drag \"text\" left 120)";
        return false;
    }
    step.kind = Kind::DragText;
    step.direction = std::string(parts[0]);
    return readNumbers(parts[1], 1, step.numbers, error);
}

// A quoted text may be followed by the most seconds to wait for it: tap "text" 30.
bool ScriptParser::readTextAndPatience(std::string_view rest, ScriptStep& step, std::string& error) {
    std::string_view text = trim(rest);
    std::size_t last = text.find_last_of(" \t");
    // Seconds are looked for only when the text opens with a quote and does not end with one. With
    // "Log in" 30 the last word parses, numbers becomes {30} and the text is cut back to "Log in".
    // If the last word is no number, its error is dropped and readText reports the words after the
    // quote.
    if (!text.empty() && text.front() == '"' && text.back() != '"' && last != std::string_view::npos) {
        std::string notANumber;
        if (readNumbers(text.substr(last), 1, step.numbers, notANumber)) text = trim(text.substr(0, last));
    }
    return readText(text, step.text, error);
}

// Returns nullopt for a blank line, or for a line whose first non-blank character is '#', with
// error left empty; an unreadable line returns nullopt with error set.
std::optional<ScriptStep> ScriptParser::parseLine(std::string_view line, int number, std::string& error) {
    error.clear();
    std::string_view text = trim(line);
    if (text.empty() || text.front() == '#') return std::nullopt;
    std::size_t end = text.find_first_of(" \t");
    std::string_view command = text.substr(0, end);
    std::string_view rest = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    auto found = commands().find(command);
    if (found == commands().end()) {
        error = "unknown step \"" + std::string(command) + "\"";
        return std::nullopt;
    }
    ScriptStep step;
    step.kind = found->second;
    step.line = number;
    step.source = std::string(text);
    bool read = true;
    switch (step.kind) {
        case Kind::Tap:
        case Kind::Expect: read = readTextAndPatience(rest, step, error); break;
        case Kind::Type:
        case Kind::TypeFile:
        case Kind::Run:
        case Kind::Shot: read = readText(rest, step.text, error); break;
        case Kind::TapAt: read = readNumbers(rest, 2, step.numbers, error); break;
        case Kind::Open: read = readOpen(rest, step, error); break;
        case Kind::Tab:
        case Kind::Turn:
        case Kind::Wait: read = readNumbers(rest, 1, step.numbers, error); break;
        case Kind::Back:
        case Kind::Shake:
            if (!trim(rest).empty()) {
                error = std::string(command) + " takes nothing after it";
                read = false;
            }
            break;
        case Kind::Drag: {
            auto parts = words(rest);
            static const std::vector<std::string_view> directions = {"up", "down", "left", "right"};
            // The first argument picks the form. A leading quote gives drag "text" DIR N; a
            // direction word gives DragBy, with the direction kept in text; anything else must be
            // four coordinates.
            if (!trim(rest).empty() && trim(rest).front() == '"') {
                read = readDragText(trim(rest), step, error);
            } else if (!parts.empty() && std::find(directions.begin(), directions.end(), parts[0]) != directions.end()) {
                step.kind = Kind::DragBy;
                step.text = std::string(parts[0]);
                // parts[0] is the first word of rest, so find lands on it, and the distance is
                // read from what follows.
                read = readNumbers(rest.substr(rest.find(parts[0]) + parts[0].size()), 1, step.numbers, error);
            } else {
                read = readNumbers(rest, 4, step.numbers, error);
                if (!read) error += " (drag X1 Y1 X2 Y2, drag up|down|left|right N, or drag \"text\" left N)";
            }
            break;
        }
        default: break;
    }
    if (!read || !checkStep(step, error)) return std::nullopt;
    return step;
}

// Lines are parsed even after an error. A trailing newline yields a final empty line, which is
// skipped, and the '\r' of CRLF line ends is removed by trim.
ScriptParser::Result ScriptParser::parse(std::string_view script) {
    Result result;
    int number = 0;
    for (bool more = true; more;) {
        ++number;
        std::size_t end = script.find('\n');
        more = end != std::string_view::npos;
        std::string_view line = script.substr(0, end);
        if (more) script.remove_prefix(end + 1);
        std::string error;
        if (auto step = parseLine(line, number, error)) {
            result.steps.push_back(std::move(*step));
        } else if (!error.empty()) {
            result.errors.push_back("line " + std::to_string(number) + ": " + error);
        }
    }
    return result;
}

}  // namespace kit
