// A list's models are made from their records only when asked, once each, across pages appended
// one after another; a record past the end is nil and its model an error, never another's.

#include "core/LazyModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using kelvora::LazyModels;

namespace {

struct Named {
    std::string name;
};

}  // namespace

TEST(LazyModelsTest, ModelsAreMadeOnceWhenAskedAcrossAppendedPages) {
    int made = 0;
    LazyModels<Named> models([&made](const kit::Value& record) {
        ++made;
        return std::make_shared<Named>(Named{record["name"].stringValue()});
    });
    auto page = [](std::initializer_list<const char*> names) {
        kit::Value list = kit::Value::array();
        for (const char* name : names) list.append(kit::Value::dictionary({{"name", name}}));
        return list;
    };
    models.append(page({"a", "b"}));
    models.append(kit::Value::dictionary({{"name", "not a list"}}));  // adds none
    models.append(kit::Value::array());
    models.append(page({"c", "d", "e"}));
    ASSERT_EQ(models.size(), 5u);
    EXPECT_EQ(made, 0);

    struct Case {
        std::size_t index;
        const char* name;
    } cases[] = {{4, "e"}, {0, "a"}, {2, "c"}, {1, "b"}, {3, "d"}};
    for (const Case& c : cases) {
        EXPECT_EQ(models.record(c.index)["name"].stringValue(), c.name);
        EXPECT_EQ(models.at(c.index)->name, c.name);
    }
    EXPECT_EQ(made, 5);
    auto first = models.at(0);
    EXPECT_EQ(models.at(0), first);  // the same model, not made again
    EXPECT_EQ(made, 5);
    EXPECT_EQ(models.madeCount(), 5u);

    EXPECT_TRUE(models.record(5).isNil());
    EXPECT_THROW(models.at(5), std::out_of_range);
    EXPECT_THROW(models.isMade(9), std::out_of_range);
}

// What a table measures far beyond the rows it shows: the model already made, else one that
// passes without being kept.
TEST(LazyModelsTest, AModelAskedInPassingIsTheOneMadeOrIsNotKept) {
    LazyModels<Named> models(kit::Value::array({kit::Value::dictionary({{"name", "a"}}), kit::Value::dictionary({{"name", "b"}})}),
                             [](const kit::Value& record) { return std::make_shared<Named>(Named{record["name"].stringValue()}); });
    auto kept = models.at(0);
    EXPECT_EQ(models.madeOrPassing(0), kept);
    EXPECT_EQ(models.madeOrPassing(1)->name, "b");
    EXPECT_FALSE(models.isMade(1));
    EXPECT_EQ(models.madeCount(), 1u);
    EXPECT_THROW(models.madeOrPassing(2), std::out_of_range);
}
