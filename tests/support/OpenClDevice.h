#pragma once
// What a test that needs an OpenCL device does when none answers. The test
// machines have PoCL (scripts/setup installs it), so there a missing device
// is a fault of the machine or of the code that looks for it: the test
// fails. A machine without PoCL sets BRENWICK_OPENCL_OPTIONAL=1; the test
// is then skipped, and the test program's exit code tells CTest so
// (kSkipExitCode), so that the summary lists it as skipped, not passed.
//
//     if (!found)
//         BRENWICK_NO_OPENCL_DEVICE("no OpenCL device: " << stats.message);

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace brenwick::test {

// The exit code of a test program whose tests were all skipped; CMake's
// SKIP_RETURN_CODE of every test.
constexpr int kSkipExitCode = 77;

inline bool openClMayBeMissing()
{
    const char* optional = std::getenv("BRENWICK_OPENCL_OPTIONAL");
    return optional && std::strcmp(optional, "1") == 0;
}

} // namespace brenwick::test

#define BRENWICK_NO_OPENCL_DEVICE(why)                                                             \
    do {                                                                                           \
        if (::brenwick::test::openClMayBeMissing())                                                \
            GTEST_SKIP() << why;                                                                   \
        FAIL() << why << " (the suite needs PoCL; BRENWICK_OPENCL_OPTIONAL=1 skips this)";         \
    } while (false)
