// DXF numbers as written: a value that is not one decimal number is refused
// with its line, never read as its prefix, nor a real past the float every
// real is kept in; copies of blocks whose nested
// scales overflow are refused rather than drawn at infinity; and comments
// add nothing to what a file may make.

#include "tests/import/DxfFiles.h"

#include "import/dxf/DxfReader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace importtest {
namespace {

using namespace dxfwrap;
class DxfNumbersFinite : public DxfReaderFixture
{
protected:
    // The reader's refusal of `text`, or empty when it reads.
    std::string errorOf(const std::string& text)
    {
        try {
            read(text);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

// A LINE whose first X is `x`: its value stands on line 10 of the file.
std::string lineFrom(const char* x)
{
    return drawing(section("ENTITIES", lineEntity("A", x, "0", "1", "0")));
}

TEST_F(DxfNumbersFinite, MalformedNumbersAreRefusedWithTheirLine)
{
    struct Case
    {
        const char* written;
        const char* error;
    };
    const Case refused[] = {
        {"2.6.1", "DXF line 10: \"2.6.1\" is not a number (group code 10)"},
        {"1,5", "DXF line 10: \"1,5\" is not a number (group code 10)"},
        {"0x10", "DXF line 10: \"0x10\" is not a number (group code 10)"},
        {"inf", "DXF line 10: \"inf\" is not a number (group code 10)"},
        {"nan", "DXF line 10: \"nan\" is not a number (group code 10)"},
        {"1e", "DXF line 10: \"1e\" is not a number (group code 10)"},
        {"1e999", "DXF line 10: 1e999 is beyond the range of a number (group code 10)"},
        // Past a float, which every real of the drawing is kept in.
        {"1e39", "DXF line 10: 1e39 is beyond the range of a number (group code 10)"},
        {"-3.5e38", "DXF line 10: -3.5e38 is beyond the range of a number (group code 10)"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.written);
        try {
            read(lineFrom(c.written));
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // The forms DXF writers use read as written.
    const struct
    {
        const char* written;
        float x;
    } taken[] = {{"1.5E+1", 15.0f}, {"-.5", -0.5f}, {"+2", 2.0f},
                 {"  3", 3.0f},     {"4.", 4.0f},   {"3.4e38", 3.4e38f}};
    for (const auto& c : taken) {
        SCOPED_TRACE(c.written);
        const auto reader = read(lineFrom(c.written));
        const auto records = live(*reader);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_FLOAT_EQ(static_cast<const LineList&>(*records[0]).points.front().x, c.x);
    }
}

// A radius past a float is refused on its own line, as a coordinate is.
TEST_F(DxfNumbersFinite, RealsPastAFloatAreRefusedWherever)
{
    const std::string circle =
        codes({{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "4e38"}});
    EXPECT_EQ(errorOf(drawing(section("ENTITIES", circle))),
              "DXF line 16: 4e38 is beyond the range of a number (group code 40)");
}

// Three blocks, each inserting the one before at a scale of 1e30: the
// innermost line lands at 1e60, past what a float holds.
TEST_F(DxfNumbersFinite, CopiesPlacedAtInfinityAreRefused)
{
    const std::string blocks = block("A", lineEntity("0", "0", "0", "1", "0")) +
                               block("B", insert("A", "0", "0", "0", "0", "1", "1e30")) +
                               block("C", insert("B", "0", "0", "0", "0", "1", "1e30"));
    const std::string text =
        drawing(section("BLOCKS", blocks) + section("ENTITIES", insert("C", "0", "0", "0", "0")));
    EXPECT_EQ(errorOf(text),
              "DXF drawing places a copy of a block beyond any finite coordinate (layer \"0\"): "
              "the scales and offsets of its nested INSERTs multiply past what a number holds");
    // One level of it is a large drawing, not an infinite one.
    const std::string once =
        drawing(section("BLOCKS", block("A", lineEntity("0", "0", "0", "1", "0"))) +
                section("ENTITIES", insert("A", "0", "0", "0", "0", "1", "1e30")));
    EXPECT_EQ(errorOf(once), "");
}

// 70 arcs of 10 km ask for more points than a small file may make; comments
// that make the file a hundred times larger do not buy it more.
TEST_F(DxfNumbersFinite, CommentsAddNothingToTheBudget)
{
    std::string arcs;
    for (int i = 0; i < 70; ++i)
        arcs += codes({{0, "ARC"},
                       {8, "0"},
                       {10, std::to_string(i * 30000000)},
                       {20, "0"},
                       {30, "0"},
                       {40, "10000000"},
                       {50, "0.5"},
                       {51, "359.5"}});
    std::string comments;
    for (int i = 0; i < 2000; ++i)
        comments += codes({{999, std::string(200, 'c')}});
    for (const std::string& text :
         {drawing(section("ENTITIES", arcs)), comments + drawing(section("ENTITIES", arcs))}) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(errorOf(text).rfind("DXF drawing is too large", 0), 0u);
    }
}

// A drawing asks for more points than what it draws allows: 1 000 circles
// of 10 m at a micrometre's chord (some 7 000 chords each). Bytes that draw
// nothing, however many, buy it none; the same bytes drawn do. (Counted by
// the file's bytes, every padded drawing here would load.)
TEST_F(DxfNumbersFinite, WhatDrawsNothingAddsNothingToTheBudget)
{
    auto arcs = [](const std::string& layer, const std::string& extra) {
        std::string text;
        for (int i = 0; i < 1000; ++i)
            text += codes({{0, "ARC"},
                           {8, layer},
                           {10, std::to_string(i * 50000)},
                           {20, "0"},
                           {30, "0"},
                           {40, "10000"},
                           {50, "0.5"},
                           {51, "359.5"}}) +
                    extra;
        return text;
    };
    std::string lines;
    for (int i = 0; i < 6000; ++i)
        lines += lineEntity("0", std::to_string(i).c_str(), "0", std::to_string(i).c_str(), "1");
    const std::string longName(100, 'L');
    const std::string plain = arcs("0", "");
    struct Case
    {
        const char* what;
        std::string text;
        bool loads;
    };
    const Case cases[] = {
        {"the arcs alone", drawing(section("ENTITIES", plain)), false},
        {"a block of 6000 lines no INSERT places",
         drawing(section("BLOCKS", block("UNUSED", lines)) + section("ENTITIES", plain)), false},
        {"a 100-letter layer name on each arc", drawing(section("ENTITIES", arcs(longName, ""))),
         false},
        {"a long extended-data string on each arc",
         drawing(section("ENTITIES", arcs("0", codes({{1001, "APP"}, {1000, longName}})))), false},
        {"a block placed only by a block no INSERT places",
         drawing(section("BLOCKS", block("INNER", lines) +
                                       block("OUTER", insert("INNER", "0", "0", "0", "0"))) +
                 section("ENTITIES", plain)),
         false},
        {"a header of 6000 variables",
         drawing(section("HEADER",
                         [&] {
                             std::string header;
                             for (int i = 0; i < 6000; ++i)
                                 header += codes({{9, "$V" + std::to_string(i)}, {1, longName}});
                             return header;
                         }()) +
                 section("ENTITIES", plain)),
         false},
        // Drawn, the lines are content: the file may ask for their share.
        {"the 6000 lines drawn", drawing(section("ENTITIES", plain + lines)), true},
        {"the block of them placed",
         drawing(section("BLOCKS", block("USED", lines)) +
                 section("ENTITIES", plain + insert("used", "0", "0", "-100", "0"))),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.text.size()) + " bytes");
        const std::string error = errorOf(c.text);
        if (c.loads)
            EXPECT_EQ(error, "");
        else
            EXPECT_EQ(error.rfind("DXF drawing is too large", 0), 0u) << error;
    }
}

} // namespace
} // namespace importtest
