// The machine's argument escape and its inverse.
#include "machine/protocol/MachineArgumentEscape.h"

#include <gtest/gtest.h>

TEST(MachineArgumentEscape, ReplacesTheFiveCharactersAndBack)
{
    struct Case
    {
        std::string plain;
        std::string escaped;
    };
    // Space, ?, *, ! and ~ map to the bytes 1 to 5 in that order. Literals are split where a hex
    // digit follows, as "\x05" and "1.nc" would otherwise read as one escape, \x051.
    const Case cases[] = {
        {"", ""},
        {"/sd/gcodes/a.nc", "/sd/gcodes/a.nc"},
        {"/my jobs/a b.nc", "/my\x01jobs/a\x01"
                            "b.nc"},
        {"?*!~", "\x02\x03\x04\x05"},
        {"/c!.nc", "/c\x04.nc"},
        {"Fräse ~1.nc", "Fr\xc3\xa4se\x01\x05"
                        "1.nc"}, // UTF-8 bytes are left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(escapeMachineArgument(c.plain), c.escaped);
        // The rows hold no bytes 1 to 5 in their plain text, which is what makes the way back
        // exact.
        EXPECT_EQ(unescapeMachineArgument(c.escaped), c.plain);
    }
}

TEST(MachineArgumentEscape, EscapeBytesAlreadyPresentStayAsTheyAre)
{
    EXPECT_EQ(escapeMachineArgument("a\x01"
                                    "b c"),
              "a\x01"
              "b\x01"
              "c");
    // The inverse cannot tell them apart: both become spaces.
    EXPECT_EQ(unescapeMachineArgument(escapeMachineArgument("a\x01"
                                                            "b c")),
              "a b c");
    // Only the bytes 1 to 5 are turned back; the tab (9) and 6 lie just outside that range and
    // stay.
    EXPECT_EQ(unescapeMachineArgument("tab\there\x06"), "tab\there\x06");
}
