// Replays the kept fuzz corpus (inputs that once found new paths) through
// the same checks the fuzz target runs.
#include "FuzzHarness.h"
#include "SqueezerTestFiles.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(SqueezerFuzzCorpus, ReplaysClean)
{
    const std::filesystem::path corpus = brenwick::test::dataPath("squeezer/fuzz-corpus");
    std::size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const squeezer_test::Bytes input = squeezer_test::readBytes(entry.path().string());
        EXPECT_EQ(squeezer_test::fuzzOneInput(input.data(), input.size()), "")
            << entry.path().filename();
        ++replayed;
    }
    EXPECT_GT(replayed, 0u) << "the kept corpus is missing";
}
