#pragma once
// Runs a piece of reading in a child process and hands back the bytes it
// produced. The DXF library loses memory on many of its paths (records of
// failed entities and sections, the strings of texts and block names), and
// a crash inside it would take the whole program: in a child both end with
// the child, and its memory goes back whole.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dxfwrap {

// `work` gives the bytes of a result, nothing for a file it cannot read, or
// throws. Run in a forked child, its result is handed to `take` here and
// true returned; a std::exception it throws comes back as a
// std::runtime_error of the same text; nothing, or a child that dies,
// gives false. Where no child can be started, `work` runs here.
bool runInChildProcess(const std::function<std::optional<std::string>()>& work,
                       const std::function<void(std::string_view)>& take);

} // namespace dxfwrap
