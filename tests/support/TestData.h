#pragma once

#include <string>

namespace brenwick::test {

// Absolute path of a fixture file under tests/data/.
inline std::string dataPath(const std::string& name)
{
    return std::string(BRENWICK_TEST_DATA_DIR) + "/" + name;
}

} // namespace brenwick::test
