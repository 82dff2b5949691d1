#pragma once
// Runs a piece of reading in a child process and hands back the bytes it
// produced. The DXF library loses memory on many of its paths (records of
// failed entities and sections, the strings of texts and block names), and
// a crash inside it would take the whole program: in a child both end with
// the child, and its memory goes back whole.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dxfwrap {

// How long an import waits for its reading child before it stops it: a
// real drawing of several megabytes reads in a few seconds, a few times
// that on a loaded machine.
constexpr std::chrono::milliseconds kChildReadLimit{120000};

// `work` gives the bytes of a result, nothing for a file it cannot read, or
// throws. Run in a forked child, its result is handed to `take` here and
// true returned; a std::exception it throws comes back as a
// std::runtime_error of the same text; nothing gives false. A child that
// dies (a signal, a sanitizer's report) or outlasts `limit` (then it is
// killed) throws a std::runtime_error saying so. Where no child can be
// started, or readings run in this process (setReadInProcess), `work` runs
// here.
bool runInChildProcess(const std::function<std::optional<std::string>()>& work,
                       const std::function<void(std::string_view)>& take,
                       std::chrono::milliseconds limit = kChildReadLimit);

// The fuzz targets and their corpus replays read in their own process, so
// that the fuzzer's coverage and the sanitizers see the library's code and
// a fault there ends the run. The program leaves it off.
void setReadInProcess(bool inProcess);
bool readsInProcess();

} // namespace dxfwrap
