#include "render/core/RenderDataPath.h"
#include "base/AppPaths.h"
#include "tests/support/DataPathCases.h"

#include <gtest/gtest.h>

// The rendering core finds its shaders and textures by the program's one
// rule for read-only files.
TEST(AppDataPath, RenderDataPathFollowsTheProgramRule)
{
    for (const DataPathCase& c : kDataPathCases)
        EXPECT_EQ(renderDataPath(c.relative), getAppDataPath(c.relative).toStdString())
            << c.relative;
}
