#pragma once

namespace brenwick::test {

// Points the shader, OpenCL and XDG caches into the build tree (unless the
// caller set them), settings and data into a folder of the process's own,
// and adopts the user's locale as the program does, so the comma-decimal
// test run really runs under a comma-decimal locale. The
// OpenCL kernel cache is one folder for all tests: the program's builds
// take turns on it across processes (KernelCacheLock, libcutsim's
// KernelCacheTurn), so a kernel one test built is read by every later
// test that builds it. The offscreen platform stays off the display even
// when one is present.
void prepareTestProcess(int argc, char** argv);

// The program's exit code after RUN_ALL_TESTS returned `result`: a run in
// which no test passed or failed and some were skipped ends with the code
// CTest counts as a skip (kSkipExitCode, tests/support/OpenClDevice.h), so
// that a skipped test never shows as passed.
int testProgramExit(int result);

} // namespace brenwick::test
