/*
 * Checks that an int turns into plain decimal text without padding, from zero and single digits to
 * both ends of its range.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/cKivConvert.h"

TEST(KivConvert, DecimalTextWithoutPaddingOverTheWholeRange) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {10, "10"}, {1000, "1000"}, {10001, "10001"},
        {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(cKivConvert::convert_int_to_txt_string(c.value), c.text);
}
