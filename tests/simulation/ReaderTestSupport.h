#pragma once
// Shared helpers of the simulation reader tests.

#include "simulation/ProgramParser.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace brenwick::test {

// The text of a fixture under tests/data/simulation/, bytes unchanged.
inline std::string simulationFixture(const std::string& name)
{
    std::ifstream in(dataPath("simulation/" + name), std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing fixture " + name);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The message a reading ends with, or "" when it succeeds.
inline std::string readerError(const std::string& text, const tridexel::LoadOptions& options = {})
{
    try {
        tridexel::parseProgram(text, options);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

} // namespace brenwick::test
