#pragma once
// Paths of this clone and its build folder that tests need. They live in one
// generated unit only (TestPaths.cpp in the build folder), so every other
// test unit compiles to the same object in any clone and the compiler cache
// serves a fresh clone from another folder's build.

#include <string>

namespace brenwick::test {

// The fixtures folder tests/data of the source tree.
const char* testDataDir();
// The folder of the tests' shader and kernel caches, in the build folder.
const char* testCacheDir();
// The squeezer command-line program of this build.
const char* squeezerProgramPath();
// The program that reads a G-code job through the libcutsim shared library.
const char* cutsimJobReaderPath();
// The example program that mills a job with libcutsim into an STL file.
const char* cutsimFinalStockPath();
// The running test's own output folder (screenshots and the like), made on
// the first call: test-output/<suite>.<test> in the build folder.
std::string testOutputDir();

} // namespace brenwick::test
