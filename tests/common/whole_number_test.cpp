// Whole numbers from stored and typed settings: blanks and a sign allowed, anything else refused,
// and a value beyond the type refused rather than cut.

#include "common/WholeNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

TEST(WholeNumber, ReadsWhatASettingMayHold) {
    struct Case {
        std::string text;
        std::optional<int> asInt;
        std::optional<std::int64_t> asInt64;
    };
    const Case cases[] = {
        {"42", 42, 42},
        {" \t+7\r\n", 7, 7},
        {"-0012", -12, -12},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", std::nullopt, 2147483648},
        {"-9223372036854775809", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"  ", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"++1", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbers::parseWhole<int>(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(numbers::parseWhole<std::int64_t>(c.text), c.asInt64) << '"' << c.text << '"';
    }
}

TEST(WholeNumber, TrimsOnlyBlanks) {
    EXPECT_EQ(numbers::trimBlanks(" \f\v a b \n"), "a b");
    EXPECT_EQ(numbers::trimBlanks("\t\r\n"), "");
    EXPECT_EQ(numbers::trimBlanks("_x_"), "_x_");
}

} // namespace
