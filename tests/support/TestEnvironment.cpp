#include "tests/support/TestEnvironment.h"

#include "tests/support/TestPaths.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace brenwick::test {

namespace {

void setIfUnset(const char* name, const std::string& value)
{
    if (std::getenv(name) == nullptr)
        ::setenv(name, value.c_str(), 0);
}

} // namespace

void prepareTestProcess()
{
    const std::string cache = testCacheDir();
    std::error_code ignored;
    std::filesystem::create_directories(cache + "/mesa", ignored);
    std::filesystem::create_directories(cache + "/pocl", ignored);
    setIfUnset("XDG_CACHE_HOME", cache);
    setIfUnset("MESA_SHADER_CACHE_DIR", cache + "/mesa");
    setIfUnset("POCL_CACHE_DIR", cache + "/pocl");
    std::setlocale(LC_ALL, "");
}

} // namespace brenwick::test
