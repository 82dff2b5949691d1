// The engine's result read-back and its text log.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>

using fbvh::FBVH;

TEST(EngineResultsLog, FreshGettersAreEmptyAndCopiesOutliveTheEngine)
{
    // Held by pointer so that the engine can be destroyed halfway through the test.
    auto e = std::make_unique<FBVH>();
    EXPECT_TRUE(e->getPathVertex().empty());
    EXPECT_TRUE(e->getRayPathVertex().empty());
    EXPECT_TRUE(e->getPathFlags().empty());
    EXPECT_TRUE(e->getPathZFlags().empty());
    EXPECT_TRUE(e->getSpeeds().empty());
    EXPECT_TRUE(e->getRemainBox().isEmpty());

    e->pathVertex = {{1, 2, 3, 1}};
    // The prepared list goes into savedPathVertices and leaves pathVertex alone, as the copy read
    // below still starts with (1, 2, 3, 1).
    e->setPathVertexList({PathVertex{}, PathVertex{}});
    EXPECT_EQ(e->savedPathVertices.size(), 2u);
    // A vector of its own, so it stays readable after reset() destroys the engine.
    const std::vector<glm::vec4> copy = e->getPathVertex();
    e.reset();
    EXPECT_EQ(copy.front(), glm::vec4(1, 2, 3, 1));
}

TEST(EngineResultsLog, WritesTheLogOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("engine.log").toStdString();
    FBVH e;
    testing::internal::CaptureStdout();
    e.writelog(path, "abc");
    const std::string out = testing::internal::GetCapturedStdout();
    // Read back while the engine is still alive, so writelog must have flushed its text before
    // returning.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // A heading line comes first, then the given text with a line end added.
    EXPECT_EQ(text.str(), "writelog\nabc\n");
    EXPECT_NE(out.find("PLY file written successfully: " + path), std::string::npos);

    const std::string missing = dir.filePath("no/such/folder/engine.log").toStdString();
    testing::internal::CaptureStderr();
    e.writelog(missing, "abc");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Failed to open file: " + missing + "\n");
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The topmost missing folder is checked as well, which shows that no part of the path was
    // created.
    EXPECT_FALSE(std::filesystem::exists(dir.filePath("no").toStdString()));
}
