/*
 * Runs the CSV helpers on short literal inputs: a case table for the strict integer parser, then
 * direct calls that split a row and read its leading integers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/data/CsvTable.h"

namespace {

TEST(CsvTable, ParsesWholeNumbersStrictly) {
    struct Case {
        const char* field;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"42", true, 42},        {" 7 ", true, 7},           {"\t-3\t", true, -3},   {"+12", true, 12},
        {"-0", true, 0},         {"2147483647", true, 2147483647}, {"", false, 0}, {"   ", false, 0},
        {"1.5", false, 0},       {"12a", false, 0},          {"a12", false, 0},      {"1 2", false, 0},
        {"+-1", false, 0},       {"+", false, 0},            {"-", false, 0},        {"2147483648", false, 0},
        {"0x10", false, 0},      {"1e3", false, 0},
    };
    for (const auto& c : cases) {
        // No case expects -99, so finding it afterwards proves that a rejected field leaves the
        // output untouched.
        int out = -99;
        EXPECT_EQ(CsvTable::ParseInt(c.field, out), c.ok) << "'" << c.field << "'";
        EXPECT_EQ(out, c.ok ? c.value : -99) << "'" << c.field << "'";
    }
}

TEST(CsvTable, SplitsAtEveryCommaWithoutQuoting) {
    // Quote marks are ordinary characters here: the comma between b and c still splits, and two
    // commas in a row give an empty field.
    EXPECT_EQ(CsvTable::Split("a,\"b,c\",,d"), (std::vector<std::string_view>{"a", "\"b", "c\"", "", "d"}));
    EXPECT_EQ(CsvTable::Split(""), (std::vector<std::string_view>{""}));
    // The x in fourth place does no harm because three values are asked for.
    EXPECT_EQ(CsvTable::LeadingInts("1, 2,3,x", 3), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(CsvTable::LeadingInts("1,2", 3));
    EXPECT_FALSE(CsvTable::LeadingInts("1,,3", 3));
}

}  // namespace
