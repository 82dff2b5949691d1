#pragma once

#include "tests/support/TestPaths.h"

#include <string>

namespace brenwick::test {

// Absolute path of a fixture file under tests/data/.
inline std::string dataPath(const std::string& name)
{
    return std::string(testDataDir()) + "/" + name;
}

} // namespace brenwick::test
