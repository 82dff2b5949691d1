// The progress dialog closes once on every way out of a scope, unless the
// scope was released.
#include "scene/ProgressScope.h"

#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <stdexcept>
#include <vector>

// Runs a ProgressScope through four ways out of a block and compares the values sigProgressVisible
// emitted with the expected list.
TEST(ProgressScope, ClosesTheDialogOnEveryWayOutUnlessReleased)
{
    std::vector<bool> shown;
    boost::signals2::scoped_connection link = Sigs::get()->sigProgressVisible.connect(
        [&shown](bool visible) { shown.push_back(visible); });

    struct Case
    {
        const char* name;
        bool release;
        bool fail;
        std::vector<bool> expected;
    };
    for (const Case& c :
         {Case{"normal end", false, false, {false}}, Case{"exception", false, true, {false}},
          Case{"released", true, false, {}}, Case{"released then exception", true, true, {}}}) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // The scope dies inside the try, so its signal has arrived before the comparison, even
        // when an exception unwinds it.
        try {
            // Building the scope must emit nothing, since the unreleased cases expect a single
            // false.
            ProgressScope scope;
            if (c.release)
                scope.release();
            if (c.fail)
                throw std::runtime_error("run failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(shown, c.expected);
    }
}
