/*
 * Converts between seconds since 1970 and calendar fields, and formats and parses text by pattern.
 * tokenize cuts a pattern into tokens, each either a run of one field letter or merged literal
 * text. format writes each token from the fields that components gives. parse walks the same
 * tokens over the text with Reader, settles the twelve-hour clock, checks the fields with isValid
 * and turns them back into seconds with fromComponents. Day counts go through daysFromCivil and
 * civilFromDays, integer Gregorian arithmetic over years that start in March so that the leap day
 * falls last.
 */
#include "kit/foundation/Date.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace kit {
namespace {

constexpr double kLargestTime = 1e14;  // about three million years either side of 1970
// Index 0 is Sunday. format indexes this table, and parse tries the names in this order.
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// A run of one pattern letter, or literal text.
struct Token {
    char letter = 0;  // 0 for literal text
    // The length of the run: "yyyy" gives 4.
    int width = 0;
    std::string literal;
};

bool isPatternLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isField(char c) { return std::string_view("yMdHhamsSE").find(c) != std::string_view::npos; }

// Appends to the last token when it is literal, so neighbouring literal characters and quoted text
// form one token. After a field, a new literal token is started.
void appendLiteral(std::vector<Token>& tokens, std::string_view text) {
    if (tokens.empty() || tokens.back().letter != 0) tokens.push_back({});
    tokens.back().literal += text;
}

// Called with i at an opening quote; returns the index after the closing quote. A doubled quote at
// i, or inside the quoted run, gives one literal quote: "'o''clock'" gives o'clock. Without a
// closing quote, the run goes to the end of the pattern.
std::size_t readQuoted(std::string_view pattern, std::size_t i, std::vector<Token>& tokens) {
    if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        appendLiteral(tokens, "'");
        return i + 2;
    }
    std::size_t end = i + 1;
    std::string text;
    while (end < pattern.size()) {
        if (pattern[end] == '\'' && end + 1 < pattern.size() && pattern[end + 1] == '\'') {
            text += '\'';
            end += 2;
        } else if (pattern[end] == '\'') {
            ++end;
            break;
        } else {
            text += pattern[end++];
        }
    }
    appendLiteral(tokens, text);
    return end;
}

// Letters outside the field set, such as 'T', stay literal. "yyyy-MM" gives the tokens y/4, "-"
// and M/2.
std::vector<Token> tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '\'') {
            i = readQuoted(pattern, i, tokens);
        } else if (isPatternLetter(c) && isField(c)) {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c) ++end;
            tokens.push_back({c, static_cast<int>(end - i), {}});
            i = end;
        } else {
            appendLiteral(tokens, pattern.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

// Counts days from 1970-01-01, negative before it. January and February count as the previous
// year, so dayOfYear starts at March 1. An era is 400 years of 146097 days. For 1970-01-01: y is
// 1969, era 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080, so 584388 + 135080 - 719468 = 0.
long long daysFromCivil(long long y, int m, int d) {
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years: y = -1 gives era -1, not
    // 0.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yearOfEra = y - era * 400;
    long long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Works the other way from daysFromCivil. It shifts the count to March-based days, splits off
// whole eras, finds the year of the era with the 4-, 100- and 400-year corrections, then finds the
// month mp, counted from March as 0, and the day. January and February belong to the next calendar
// year, hence the + 1 when month <= 2.
void civilFromDays(long long z, DateComponents& parts) {
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long dayOfEra = z - era * 146097;
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long long mp = (5 * dayOfYear + 2) / 153;
    parts.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    parts.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    parts.year = static_cast<int>(yearOfEra + era * 400 + (parts.month <= 2));
}

// Non-finite times become 0 and the rest are clamped, so the conversions to long long and time_t
// stay in range.
double clampTime(double time) {
    if (!std::isfinite(time)) return 0;
    return std::fmax(-kLargestTime, std::fmin(kLargestTime, time));
}

// The sign goes before the zeros: -5 at width 4 gives "-0005". A number wider than width keeps all
// its digits.
std::string padded(long long number, int width) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

std::string formatField(const Token& token, const DateComponents& parts) {
    switch (token.letter) {
        // yy keeps the last two digits, also for negative years: -5 gives 95.
        case 'y': return token.width == 2 ? padded(((parts.year % 100) + 100) % 100, 2) : padded(parts.year, token.width);
        case 'M': return padded(parts.month, token.width);
        case 'd': return padded(parts.day, token.width);
        case 'H': return padded(parts.hour, token.width);
        // Hours 0 and 12 show as 12, and 13 shows as 1.
        case 'h': return padded(parts.hour % 12 == 0 ? 12 : parts.hour % 12, token.width);
        case 'a': return parts.hour < 12 ? "AM" : "PM";
        case 'm': return padded(parts.minute, token.width);
        case 's': return padded(parts.second, token.width);
        // Truncates the fraction to width digits: 0.25 gives 250 with SSS and 2 with S.
        case 'S': return padded(static_cast<long long>(parts.fraction * std::pow(10, token.width)), token.width);
        case 'E': {
            // (weekday + 6) % 7 maps 1 = Sunday to index 0. EEEE and wider give the full name;
            // shorter runs give three letters.
            std::string name = kWeekdays[(parts.weekday + 6) % 7];
            return token.width >= 4 ? name : name.substr(0, 3);
        }
    }
    return {};
}

// Reading a text against the tokens of a pattern.
class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    // Matches the tokens in order from the current position. It fails at the first mismatch, or
    // when text is left over at the end.
    bool read(const std::vector<Token>& tokens, DateComponents& parts, bool& afternoon, bool& twelveHour) {
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const Token& token = tokens[i];
            // A field followed straight by another field cannot tell where its digits end, so it
            // reads at most its own width: "yyyyMMdd" on "20240315" reads 2024, 03 and 15. Any
            // other field reads up to nine digits.
            bool abutting = i + 1 < tokens.size() && tokens[i + 1].letter != 0;
            if (token.letter == 0 ? !readLiteral(token.literal)
                                  : !readField(token, abutting, parts, afternoon, twelveHour)) {
                return false;
            }
        }
        return _position == _text.size();
    }

private:
    bool readLiteral(std::string_view literal) {
        if (_text.substr(_position, literal.size()) != literal) return false;
        _position += literal.size();
        return true;
    }

    // Returns nullopt when no digit is read. At most nine digits are read, so the value fits the
    // int cast in readField.
    std::optional<long long> readNumber(int maxDigits) {
        std::size_t start = _position;
        long long value = 0;
        while (_position < _text.size() && _position - start < static_cast<std::size_t>(maxDigits) &&
               _text[_position] >= '0' && _text[_position] <= '9') {
            value = value * 10 + (_text[_position++] - '0');
        }
        if (_position == start) return std::nullopt;
        return value;
    }

    bool readWord(std::string_view word) {
        if (_text.size() - _position < word.size()) return false;
        for (std::size_t k = 0; k < word.size(); ++k) {
            if (std::tolower(static_cast<unsigned char>(_text[_position + k])) != std::tolower(static_cast<unsigned char>(word[k]))) return false;
        }
        _position += word.size();
        return true;
    }

    // Full names are tried for EEEE and wider, three letters otherwise. The name read is only
    // matched; it is not stored.
    bool readWeekday(int width) {
        for (const char* name : kWeekdays) {
            std::string_view word(name);
            if (readWord(width >= 4 ? word : word.substr(0, 3))) return true;
        }
        return false;
    }

    bool readField(const Token& token, bool abutting, DateComponents& parts, bool& afternoon, bool& twelveHour) {
        // Matches AM or PM in any case. If PM fails after afternoon is set, the whole read fails,
        // so the flag does no harm.
        if (token.letter == 'a') {
            if (readWord("AM")) return true;
            afternoon = true;
            return readWord("PM");
        }
        if (token.letter == 'E') return readWeekday(token.width);
        int maxDigits = abutting ? token.width : 9;
        std::size_t start = _position;
        std::optional<long long> number = readNumber(maxDigits);
        if (!number) return false;
        int value = static_cast<int>(*number);
        switch (token.letter) {
            // Exactly two digits under yy mean 2000-2099: "24" gives 2024. More digits are kept as
            // they are: "1999" gives 1999.
            case 'y': parts.year = (token.width == 2 && _position - start == 2) ? 2000 + value : value; break;
            case 'M': parts.month = value; break;
            case 'd': parts.day = value; break;
            case 'H': parts.hour = value; break;
            case 'h': parts.hour = value, twelveHour = true; break;
            case 'm': parts.minute = value; break;
            case 's': parts.second = value; break;
            // The digits read are divided by their own power of ten: "5" gives 0.5 and "250" gives
            // 0.25.
            case 'S': parts.fraction = *number / std::pow(10, static_cast<double>(_position - start)); break;
        }
        return true;
    }

    std::string_view _text;
    std::size_t _position = 0;
};

// Month lengths come from daysInMonth, so February 29 passes only in leap years, and a second of
// 60 fails. The year and the fraction are not checked.
bool isValid(const DateComponents& parts) {
    return parts.month >= 1 && parts.month <= 12 && parts.day >= 1 &&
           parts.day <= Date::daysInMonth(parts.year, parts.month) && parts.hour >= 0 && parts.hour <= 23 &&
           parts.minute >= 0 && parts.minute <= 59 && parts.second >= 0 && parts.second <= 59;
}

}  // namespace

double Date::now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Reads tm_gmtoff for that moment, so the result follows daylight saving. It returns 0 when
// localtime_r fails.
int Date::localOffset(double time) {
    std::time_t seconds = static_cast<std::time_t>(std::floor(clampTime(time)));
    std::tm local{};
    if (!::localtime_r(&seconds, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

// A year is a leap year every fourth year, except centuries that are not divisible by 400: 2000 is
// a leap year and 1900 is not. Months outside 1-12 give 0, which makes isValid fail.
int Date::daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The offset is added before splitting, so the fields are that zone's wall clock. Days round down:
// -1 second gives day -1 and secondOfDay 86399, which is 1969-12-31 23:59:59.
DateComponents Date::components(double time, Zone zone) {
    time = clampTime(time);
    double shifted = time + (zone ? *zone : localOffset(time));
    double whole = std::floor(shifted);
    auto seconds = static_cast<long long>(whole);
    long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    long long secondOfDay = seconds - days * 86400;
    DateComponents parts;
    civilFromDays(days, parts);
    parts.hour = static_cast<int>(secondOfDay / 3600);
    parts.minute = static_cast<int>(secondOfDay / 60 % 60);
    parts.second = static_cast<int>(secondOfDay % 60);
    parts.fraction = shifted - whole;
    // The + 7 and second % 7 keep negative days in 0-6: day -1 gives 3, so weekday 4 (Wednesday).
    parts.weekday = static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;  // 1970-01-01 was a Thursday
    return parts;
}

double Date::fromComponents(const DateComponents& parts, Zone zone) {
    double wall = static_cast<double>(daysFromCivil(parts.year, parts.month, parts.day)) * 86400 +
                  parts.hour * 3600.0 + parts.minute * 60.0 + parts.second + parts.fraction;
    if (zone) return wall - *zone;
    // The local offset depends on the moment itself: settle it in two steps (daylight saving).
    double guess = wall - localOffset(wall);
    return wall - localOffset(guess);
}

std::string Date::format(double time, std::string_view pattern, Zone zone) {
    DateComponents parts = components(time, zone);
    std::string text;
    for (const Token& token : tokenize(pattern)) text += token.letter ? formatField(token, parts) : token.literal;
    return text;
}

std::optional<double> Date::parse(std::string_view text, std::string_view pattern, Zone zone) {
    DateComponents parts;
    bool afternoon = false;
    bool twelveHour = false;
    if (!Reader(text).read(tokenize(pattern), parts, afternoon, twelveHour)) return std::nullopt;
    // With h, 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. With H and a PM marker, only
    // hours below 12 are moved.
    if (twelveHour) {
        if (parts.hour < 1 || parts.hour > 12) return std::nullopt;
        parts.hour = parts.hour % 12 + (afternoon ? 12 : 0);
    } else if (afternoon && parts.hour < 12) {
        parts.hour += 12;
    }
    if (!isValid(parts)) return std::nullopt;
    return fromComponents(parts, zone);
}

}  // namespace kit
