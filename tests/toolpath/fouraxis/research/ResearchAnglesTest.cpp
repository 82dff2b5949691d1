// The A-angle rules of the research planners at the values where single
// precision and the wrap boundaries matter.

#include "toolpath/fouraxis/research/ResearchAngles.h"

#include <gtest/gtest.h>

namespace {

using FourAxisResearch::Rebase;
using FourAxisResearch::Wrap0;
using FourAxisResearch::WrapPi;

// Tabulates calls to the three angle helpers beside the expected results and compares each pair
// within the few-ULP tolerance of EXPECT_FLOAT_EQ.
TEST(ResearchAngles, WrapIntoTheirRanges)
{
    struct Case
    {
        const char* what;
        float value;
        float expected;
    };
    const float twoPi = 6.2831855f, pi = 3.1415927f;
    // Rebase(10, 0.5) adds two whole turns to 0.5, giving 13.066, the equal angle within half a
    // turn of 10; Rebase(0, 6) takes one turn off, giving about -0.283.
    const Case cases[] = {
        {"Wrap0 of a small negative angle", Wrap0(-0.1f), 6.1831856f},
        {"Wrap0 of a whole turn and a half", Wrap0(3.0f * pi), pi},
        {"Wrap0 of zero", Wrap0(0.0f), 0.0f},
        {"WrapPi above pi", WrapPi(4.0f), 4.0f - twoPi},
        {"WrapPi of pi stays pi", WrapPi(pi), pi},
        {"WrapPi of minus pi is pi", WrapPi(-pi), pi},
        {"Rebase(10, 0.5)", Rebase(10.0f, 0.5f), 13.066371f},
        {"Rebase below zero", Rebase(0.0f, 6.0f), 6.0f - twoPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.value, c.expected);
    }
}

} // namespace
