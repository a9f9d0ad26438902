/*
 * Keeps a date in seconds within optional limits and shows it on one PickerWheel per unit, the
 * units chosen by mode. A change of mode rebuilds the wheels; a change of date, limits or locale
 * calls showDate, which splits the date into components and gives each wheel the titles of its
 * allowed range and the row of the current value. A wheel's pick handler calls turn, which puts
 * the row's value into the date and passes it to pick. pick clamps the date and sends ValueChanged
 * only when it moved.
 */
#include "kit/ui/DatePicker.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/Make.h"
#include "kit/ui/PickerWheel.h"

namespace kit {
namespace {

// Used both as the frame size when the picker is made with an empty frame and as the fitting size.
constexpr Size kWheelsSize{320, 216};
// Without a limit the year wheel reaches this far either side of the date.
constexpr int kOpenYears = 100;

int valueOf(DatePicker::Unit unit, const DateComponents& parts) {
    switch (unit) {
        case DatePicker::Unit::Year: return parts.year;
        case DatePicker::Unit::Month: return parts.month;
        case DatePicker::Unit::Day: return parts.day;
        case DatePicker::Unit::Hour: return parts.hour;
        case DatePicker::Unit::Minute: return parts.minute;
    }
    // Reached only for a value outside the listed units.
    return 0;
}

void setValue(DatePicker::Unit unit, DateComponents& parts, int value) {
    switch (unit) {
        case DatePicker::Unit::Year: parts.year = value; break;
        case DatePicker::Unit::Month: parts.month = value; break;
        case DatePicker::Unit::Day: parts.day = value; break;
        case DatePicker::Unit::Hour: parts.hour = value; break;
        case DatePicker::Unit::Minute: parts.minute = value; break;
    }
}

}  // namespace

// A frame with zero or negative width or height keeps its origin and takes the wheels' size. The
// date starts at the current time, unclamped, since no limits exist yet.
DatePicker::DatePicker(Rect frame)
    : Control(frame.size.isEmpty() ? Rect{frame.origin, kWheelsSize} : frame), _date(Date::now()) {}

// The wheels are built here, after construction, because buildWheels hands them handlers that hold
// weak_from_this.
void DatePicker::didCreate() {
    Control::didCreate();
    buildWheels();
}

// A non-finite date keeps the current one. The maximum is applied before the minimum, so with
// minimum 200, maximum 100 and date 150 the result is max(min(150, 100), 200) = 200.
double DatePicker::clamped(double date) const {
    if (!std::isfinite(date)) return _date;
    if (_maximum) date = std::min(date, *_maximum);
    if (_minimum) date = std::max(date, *_minimum);
    return date;
}

// A count-down is a duration, read on a clock that has no zone.
Date::Zone DatePicker::zone() const {
    return _mode == DatePickerMode::CountDownTimer ? Date::Zone(0) : std::nullopt;
}

void DatePicker::setMode(DatePickerMode mode) {
    // The same mode returns early, which avoids replacing the wheels.
    if (mode == _mode) return;
    _mode = mode;
    buildWheels();
}

void DatePicker::setLocale(std::string locale) {
    _locale = std::move(locale);
    showDate();
}

void DatePicker::setDate(double date, bool animated) {
    (void)animated;
    _date = clamped(date);
    showDate();
}

void DatePicker::setMinimumDate(std::optional<double> date) {
    _minimum = date;
    // A new limit moves a date now outside it, silently.
    _date = clamped(_date);
    showDate();
}

void DatePicker::setMaximumDate(std::optional<double> date) {
    _maximum = date;
    _date = clamped(_date);
    showDate();
}

void DatePicker::pick(double date) {
    double before = _date;
    _date = clamped(date);
    showDate();
    // The comparison is made after clamping: picking past the maximum while already at it sends
    // nothing.
    if (_date != before) sendActions(ControlEvent::ValueChanged);
}

void DatePicker::buildWheels() {
    for (const auto& wheel : _wheels) wheel->removeFromSuperview();
    _wheels.clear();
    switch (_mode) {
        case DatePickerMode::Date: _units = {Unit::Year, Unit::Month, Unit::Day}; break;
        case DatePickerMode::DateAndTime: _units = {Unit::Year, Unit::Month, Unit::Day, Unit::Hour, Unit::Minute}; break;
        // Time and CountDownTimer both fall here and get hour and minute wheels.
        default: _units = {Unit::Hour, Unit::Minute}; break;
    }
    std::weak_ptr<View> weak = weak_from_this();
    for (Unit unit : _units) {
        auto wheel = make<PickerWheel>();
        // The handler holds the picker only weakly. The cast relies on the weak pointer coming
        // from this DatePicker.
        wheel->setPickHandler([weak, unit](PickerWheel&, int row) {
            if (auto self = std::static_pointer_cast<DatePicker>(weak.lock())) self->turn(unit, row);
        });
        addSubview(wheel);
        _wheels.push_back(wheel);
    }
    // The new wheels get their titles and rows at once; their frames come from the layout that
    // setNeedsLayout asks for.
    showDate();
    setNeedsLayout();
}

void DatePicker::layoutSubviews() {
    Control::layoutSubviews();
    if (_wheels.empty()) return;
    // Equal widths. For example, 320 points over three wheels gives about 106.67 each, with wheel
    // i at x = 106.67 × i.
    double width = bounds().width() / static_cast<double>(_wheels.size());
    for (std::size_t i = 0; i < _wheels.size(); ++i) {
        _wheels[i]->setFrame({width * static_cast<double>(i), 0, width, bounds().height()});
    }
}

DatePicker::Range DatePicker::rangeOf(Unit unit, const DateComponents& shown) const {
    std::optional<DateComponents> low, high;
    if (_minimum) low = Date::components(*_minimum, zone());
    if (_maximum) high = Date::components(*_maximum, zone());
    // A limit bounds a unit only while every unit above it stands at the limit's value.
    auto bounds = [&](const std::optional<DateComponents>& limit) {
        if (!limit) return false;
        for (Unit above : _units) {
            if (above == unit) return true;
            if (valueOf(above, shown) != valueOf(above, *limit)) return false;
        }
        // The unit is not among the current wheels.
        return false;
    };
    Range range{0, 0};
    switch (unit) {
        case Unit::Year:
            // With no limit on that side, the year reaches kOpenYears from the shown year: 2024
            // gives 1924 to 2124.
            range = {low ? low->year : shown.year - kOpenYears, high ? high->year : shown.year + kOpenYears};
            break;
        case Unit::Month: range = {1, 12}; break;
        case Unit::Day: range = {1, Date::daysInMonth(shown.year, shown.month)}; break;
        case Unit::Hour: range = {0, 23}; break;
        case Unit::Minute: range = {0, 59}; break;
    }
    // Example with minimum 2020-03-15 and shown 2020-03-20: Year has no unit above it, so it
    // starts at 2020; Month's year matches, so it starts at 3; Day's year and month match, so it
    // starts at 15. With shown April, Day runs from 1. In the hour-and-minute modes nothing stands
    // above Hour, so a limit's hour bounds it whatever the day.
    if (bounds(low)) range.first = std::max(range.first, valueOf(unit, *low));
    if (bounds(high)) range.last = std::min(range.last, valueOf(unit, *high));
    // Keeps at least one row even when the two limits cross.
    range.last = std::max(range.first, range.last);
    return range;
}

std::string DatePicker::titleOf(Unit unit, int value) const {
    // A locale beginning with "zh" adds the year, month and day characters to those titles.
    bool chinese = _locale.rfind("zh", 0) == 0;
    std::string number = std::to_string(value);
    switch (unit) {
        case Unit::Year: return chinese ? number + "年" : number;
        case Unit::Month: return chinese ? number + "月" : number;
        case Unit::Day: return chinese ? number + "日" : number;
        // Hours and minutes take two digits: 7 becomes "07".
        default: return value < 10 ? "0" + number : number;
    }
}

void DatePicker::showDate() {
    DateComponents shown = Date::components(_date, zone());
    for (std::size_t i = 0; i < _wheels.size(); ++i) {
        Range range = rangeOf(_units[i], shown);
        std::vector<std::string> titles;
        for (int value = range.first; value <= range.last; ++value) titles.push_back(titleOf(_units[i], value));
        _wheels[i]->setTitles(std::move(titles));
        // The row is the value's offset in the range: day 20 with days starting at 15 selects row
        // 5.
        _wheels[i]->selectRow(valueOf(_units[i], shown) - range.first);
    }
}

void DatePicker::turn(Unit unit, int row) {
    DateComponents parts = Date::components(_date, zone());
    // The range is computed from the unchanged parts, the same ones showDate used, so row and
    // value match.
    setValue(unit, parts, rangeOf(unit, parts).first + row);
    // A day the new month lacks becomes its last: January 31 turned to February 2023 gives the
    // 28th.
    parts.day = std::min(parts.day, Date::daysInMonth(parts.year, parts.month));
    pick(Date::fromComponents(parts, zone()));
}

std::string DatePicker::displayedText() const {
    switch (_mode) {
        case DatePickerMode::Date: return Date::format(_date, "yyyy-MM-dd");
        case DatePickerMode::Time: return Date::format(_date, "HH:mm");
        case DatePickerMode::DateAndTime: return Date::format(_date, "yyyy-MM-dd HH:mm");
        // The count-down reads in zone 0 and shows hours without a leading zero.
        default: return Date::format(_date, "H:mm", 0);
    }
}

Size DatePicker::sizeThatFits(Size size) const {
    (void)size;
    // The proposed size is ignored.
    return kWheelsSize;
}

}  // namespace kit
