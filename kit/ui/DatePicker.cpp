#include "kit/ui/DatePicker.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/Date.h"

namespace kit {
namespace {

constexpr Size kWheelsSize{320, 216};

}  // namespace

DatePicker::DatePicker(Rect frame)
    : Control(frame.size.isEmpty() ? Rect{frame.origin, kWheelsSize} : frame), _date(Date::now()) {}

double DatePicker::clamped(double date) const {
    if (!std::isfinite(date)) return _date;
    if (_maximum) date = std::min(date, *_maximum);
    if (_minimum) date = std::max(date, *_minimum);
    return date;
}

void DatePicker::setDate(double date, bool animated) {
    (void)animated;
    _date = clamped(date);
}

void DatePicker::setMinimumDate(std::optional<double> date) {
    _minimum = date;
    _date = clamped(_date);
}

void DatePicker::setMaximumDate(std::optional<double> date) {
    _maximum = date;
    _date = clamped(_date);
}

void DatePicker::pick(double date) {
    double before = _date;
    _date = clamped(date);
    if (_date != before) sendActions(ControlEvent::ValueChanged);
}

std::string DatePicker::displayedText() const {
    switch (_mode) {
        case DatePickerMode::Date: return Date::format(_date, "yyyy-MM-dd");
        case DatePickerMode::Time: return Date::format(_date, "HH:mm");
        case DatePickerMode::DateAndTime: return Date::format(_date, "yyyy-MM-dd HH:mm");
        default: return Date::format(_date, "H:mm", 0);
    }
}

Size DatePicker::sizeThatFits(Size size) const {
    (void)size;
    return kWheelsSize;
}

}  // namespace kit
