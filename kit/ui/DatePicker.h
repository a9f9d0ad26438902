#pragma once
// kit::DatePicker: the date wheels. Dates are seconds since 1970 (kit::Date). The date stays
// within the minimum and maximum; turning the wheels sends value-changed, setting the date from
// code does not.
//
// The wheels stand side by side by mode: year, month and day for a date; hour and minute for a
// time; all five for both. A person turns one by tapping a row or by dragging or flicking it
// until it settles on a row (see PickerWheel); the date takes that value (a day the month lacks
// becomes its last) and is kept within the limits, and every wheel then shows the date: a wheel
// offers only the values the limits leave for the others' current values.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/Date.h"
#include "kit/ui/Control.h"

namespace kit {

class PickerWheel;

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

class DatePicker : public Control {
public:
    enum class Unit { Year, Month, Day, Hour, Minute };

    explicit DatePicker(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "DatePicker"; }

    DatePickerMode mode() const { return _mode; }
    void setMode(DatePickerMode mode);
    double date() const { return _date; }
    void setDate(double date, bool animated = false);
    std::optional<double> minimumDate() const { return _minimum; }
    void setMinimumDate(std::optional<double> date);
    std::optional<double> maximumDate() const { return _maximum; }
    void setMaximumDate(std::optional<double> date);
    const std::string& locale() const { return _locale; }
    void setLocale(std::string locale);

    // As a person turning the wheels to the date: kept within the limits, value-changed sent
    // when the date moved.
    void pick(double date);

    // The wheels, left to right, and what each turns.
    const std::vector<std::shared_ptr<PickerWheel>>& wheels() const { return _wheels; }
    const std::vector<Unit>& units() const { return _units; }

    // The date as the wheels show it, for tests ("yyyy-MM-dd", "HH:mm" or both by mode).
    std::string displayedText() const override;
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

private:
    struct Range {
        int first, last;
    };
    double clamped(double date) const;
    Date::Zone zone() const;
    Range rangeOf(Unit unit, const DateComponents& shown) const;
    std::string titleOf(Unit unit, int value) const;
    void buildWheels();
    // Every wheel shows the date's value among those the limits leave.
    void showDate();
    // A person turned the unit's wheel to the row.
    void turn(Unit unit, int row);

    DatePickerMode _mode = DatePickerMode::DateAndTime;
    double _date;
    std::optional<double> _minimum;
    std::optional<double> _maximum;
    std::string _locale;
    std::vector<Unit> _units;
    std::vector<std::shared_ptr<PickerWheel>> _wheels;
};

}  // namespace kit
