// The area picker's wheels: every name shows whole.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "UiTestScope.h"
#include "kit/ui/AreaPickerView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/TextMeasure.h"
#include "kit/ui/Window.h"

using namespace kit;

// Every province name shows whole in its own font on the narrowest phone and a wider one; the
// longest city and district names show whole too, shrunk where the width cannot hold them.
TEST(AreaPickerViewTest, EveryProvinceShowsWholeAndSoDoTheLongestPlaces) {
    kit::testing::UiTestScope scope;
    // Each width is checked: 320 is the narrowest phone and 375 a wider one, both in a window 568
    // tall.
    for (double width : {320.0, 375.0}) {
        SCOPED_TRACE("width " + std::to_string(width));
        auto window = make<Window>(Rect{0, 0, width, 568});
        window->makeKeyAndVisible();
        auto picker = make<AreaPickerView>(Rect{0, 300, width, AreaPickerView::preferredHeight});
        window->addSubview(picker);
        window->layoutIfNeeded();
        // The wheel is laid out first so that a cell exists for its selected row. The lambda
        // returns null when there is no cell, which the ASSERT then catches.
        auto labelOf = [&](AreaPickerView::Component component) {
            picker->wheel(component)->layoutIfNeeded();
            auto cell = picker->wheel(component)->cellForRow(IndexPath::forRow(picker->selectedRow(component), 0));
            return cell ? cell->textLabel() : nullptr;
        };
        // True when the text, measured in the given font, is no wider than the label's bounds.
        auto whole = [](const Label& label, const Font& font) {
            return TextMeasure::size(label.text(), font).width <= label.bounds().width();
        };
        for (int row = 0; row < picker->numberOfRows(AreaPickerView::Province); ++row) {
            // Empty city and district names pick only the province. Each province is checked in
            // its own font, while city and district below are checked in fontForDrawing, which may
            // be the shrunk one.
            picker->showPlace(picker->titleForRow(AreaPickerView::Province, row), "", "");
            auto label = labelOf(AreaPickerView::Province);
            ASSERT_TRUE(label);
            EXPECT_TRUE(whole(*label, label->font())) << label->text() << " in " << label->bounds().width() << " pt";
        }
        picker->showPlace("云南省", "丽江市", "玉龙纳西族自治县");
        for (auto [component, name] : {std::pair{AreaPickerView::City, "丽江市"}, {AreaPickerView::District, "玉龙纳西族自治县"}}) {
            auto label = labelOf(component);
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), name);
            EXPECT_TRUE(whole(*label, label->fontForDrawing())) << name;
        }
        // A long city name with an empty district must also show whole in its drawing font.
        picker->showPlace("云南省", "大理白族自治州", "");
        auto city = labelOf(AreaPickerView::City);
        ASSERT_TRUE(city);
        EXPECT_EQ(city->text(), "大理白族自治州");
        EXPECT_TRUE(whole(*city, city->fontForDrawing()));
    }
}
