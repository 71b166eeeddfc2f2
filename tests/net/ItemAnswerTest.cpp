// The item answer ("n75") read from an event's object: the count and item of
// a whole answer; nothing for another command, another object or a body
// without either key, which the reader's form logs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/testing/Harness.h"
#include "net/ItemAnswer.h"
#include "net/PokerInputPackage.h"
#include "tests/support/ServerAnswers.h"

namespace {

// One package and what both forms of the reader make of it. The names also become test names, so
// they must be unique and made of letters and digits.
struct Case {
    const char* name;
    const char* command;
    std::vector<std::pair<std::uint16_t, int>> ints;
    // Empty when the package must be refused.
    std::optional<std::pair<int, int>> answer;  // item, count
    bool logged;
};

class ReadItemAnswer : public ::testing::TestWithParam<Case> {};

TEST_P(ReadItemAnswer, ReadsTheCountAndItemOrRefuses) {
    const Case& c = GetParam();
    // A new harness for each case, so the log holds only the lines of the two reads below.
    engine::testing::Harness h;
    engine::RefPtr<PokerInputPackage> p = testsupport::packageOf(c.command, c.ints);
    const std::optional<ItemAnswer> quiet = readItemAnswer(p.get());
    const std::optional<ItemAnswer> told = readItemAnswer(p.get(), "Reader");
    ASSERT_EQ(quiet.has_value(), c.answer.has_value());
    ASSERT_EQ(told.has_value(), c.answer.has_value());
    if (c.answer) {
        EXPECT_EQ(quiet->item, c.answer->first);
        EXPECT_EQ(quiet->count, c.answer->second);
        EXPECT_EQ(told->item, c.answer->first);
        EXPECT_EQ(told->count, c.answer->second);
    }
    EXPECT_EQ(h.logContains("Reader: n75 without a count or an item; ignored"), c.logged);
    // Both forms have run by now, so a single line shows that the form without a reader's name
    // refuses silently.
    EXPECT_EQ(h.logLines().size(), c.logged ? 1u : 0u);
}

// In "Whole" a count of 5 and an item of 2 give {2, 5}, since the answer lists the item first. A
// count of -1 is passed on unchanged: only a missing key makes an n75 body unusable.
// "AnotherCommand" has both keys and is still refused, without a log line, because it is simply
// not meant for this reader.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReadItemAnswer,
    ::testing::Values(Case{"Whole", "n75", {{kItemAnswerCountKey, 5}, {kItemAnswerItemKey, 2}}, {{2, 5}}, false},
                      Case{"NegativeCount", "n75", {{kItemAnswerCountKey, -1}, {kItemAnswerItemKey, 1}}, {{1, -1}}, false},
                      Case{"NoCount", "n75", {{kItemAnswerItemKey, 2}}, std::nullopt, true},
                      Case{"NoItem", "n75", {{kItemAnswerCountKey, 5}}, std::nullopt, true},
                      Case{"AnotherCommand", "n76", {{kItemAnswerCountKey, 5}, {kItemAnswerItemKey, 2}}, std::nullopt,
                           false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Observers can receive any object or none, so a wrong type and a null are both refused quietly,
// even when a reader's name is given.
TEST(ReadItemAnswer, AnObjectThatIsNoPackageIsNoAnswer) {
    engine::testing::Harness h;
    engine::RefPtr<engine::Integer> number(engine::Integer::create(75));
    EXPECT_FALSE(readItemAnswer(number.get(), "Reader"));
    EXPECT_FALSE(readItemAnswer(nullptr, "Reader"));
    EXPECT_TRUE(h.logLines().empty());
}

}  // namespace
