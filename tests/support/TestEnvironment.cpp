#include "tests/support/TestEnvironment.h"

#include "tests/support/OpenClDevice.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace brenwick::test {

namespace {

void setIfUnset(const char* name, const std::string& value)
{
    if (std::getenv(name) == nullptr)
        ::setenv(name, value.c_str(), 0);
}

// The private folder of this process, removed when the process that made it
// ends (a child forked from it ends without touching it).
std::string privateRoot;
pid_t privateRootOwner = 0;

void removePrivateRoot()
{
    if (privateRoot.empty() || ::getpid() != privateRootOwner)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(privateRoot, ignored);
}

// Settings and data go below a folder of the process's own: tests running
// side by side never share a settings file (a narrowed travel limit saved by
// one leaked into the next), and none writes the developer's own. A child
// the test starts inherits the folder through the environment and shares it.
void usePrivateSettingsAndData(const std::string& cache)
{
    const char* const marker = "BRENWICK_TEST_PRIVATE_HOME";
    if (std::getenv(marker) != nullptr)
        return;
    // Below the build tree: a process that aborts leaves its (mostly empty)
    // folder there, not in the machine's temporary folder.
    std::error_code ignored;
    std::filesystem::create_directories(cache + "/private", ignored);
    std::string pattern = cache + "/private/XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    privateRoot = pattern;
    privateRootOwner = ::getpid();
    std::atexit(removePrivateRoot);
    ::setenv(marker, privateRoot.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (privateRoot + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (privateRoot + "/data").c_str(), 1);
}

} // namespace

void prepareTestProcess(int /*argc*/, char** /*argv*/)
{
    const std::string cache = testCacheDir();
    // One kernel cache for every test: a fresh clone's run built the same
    // 17 programs 95 times in folders of their own.
    const std::string kernels = cache + "/pocl";
    std::error_code ignored;
    std::filesystem::create_directories(cache + "/mesa", ignored);
    std::filesystem::create_directories(kernels, ignored);
    setIfUnset("XDG_CACHE_HOME", cache);
    setIfUnset("MESA_SHADER_CACHE_DIR", cache + "/mesa");
    setIfUnset("POCL_CACHE_DIR", kernels);
    usePrivateSettingsAndData(cache);
    // Tests never reach the developer's own keyring: only a test that runs
    // its private session bus asks to keep it.
    if (std::getenv("BRENWICK_TEST_SESSION_BUS") == nullptr)
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Nor the host's Bluetooth stack: the system bus is a socket that is not
    // there, unless a test group runs its own private one.
    if (std::getenv("BRENWICK_TEST_SYSTEM_BUS") == nullptr)
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/brenwick-test-system-bus", 1);
    // The offscreen platform opens the display for GLX when there is one,
    // and the GL driver then starts its worker threads: a test would run
    // with threads under a display and without them elsewhere (a forking
    // test refuses then). Offscreen means no display here.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && std::string(platform) == "offscreen")
        setIfUnset("QT_QPA_OFFSCREEN_NO_GLX", "1");
    std::setlocale(LC_ALL, "");
}

int testProgramExit(int result)
{
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (result == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0 &&
        run.failed_test_count() == 0)
        return kSkipExitCode;
    return result;
}

} // namespace brenwick::test
