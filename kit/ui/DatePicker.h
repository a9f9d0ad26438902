#pragma once
// kit::DatePicker: the date wheels. Dates are seconds since 1970 (kit::Date). The date stays
// within the minimum and maximum; turning the wheels (pick) sends value-changed, setting the
// date from code does not.

#include <optional>
#include <string>

#include "kit/ui/Control.h"

namespace kit {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

class DatePicker : public Control {
public:
    explicit DatePicker(Rect frame = {});
    std::string typeName() const override { return "DatePicker"; }

    DatePickerMode mode() const { return _mode; }
    void setMode(DatePickerMode mode) { _mode = mode; }
    double date() const { return _date; }
    void setDate(double date, bool animated = false);
    std::optional<double> minimumDate() const { return _minimum; }
    void setMinimumDate(std::optional<double> date);
    std::optional<double> maximumDate() const { return _maximum; }
    void setMaximumDate(std::optional<double> date);
    const std::string& locale() const { return _locale; }
    void setLocale(std::string locale) { _locale = std::move(locale); }

    // As a person turning the wheels to the date: kept within the limits, value-changed sent
    // when the date moved.
    void pick(double date);

    // The date as the wheels show it, for tests ("yyyy-MM-dd", "HH:mm" or both by mode).
    std::string displayedText() const override;
    Size sizeThatFits(Size size) const override;

private:
    double clamped(double date) const;

    DatePickerMode _mode = DatePickerMode::DateAndTime;
    double _date;
    std::optional<double> _minimum;
    std::optional<double> _maximum;
    std::string _locale;
};

}  // namespace kit
