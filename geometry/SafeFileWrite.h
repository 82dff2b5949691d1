#pragma once
// Replaces a file's content so that a failed write never destroys the old
// file: the data goes to a temporary file beside it, which is renamed into
// place only when everything was written and closed.

#include <cstddef>
#include <string>

namespace Utility {

// Returns false and sets `error` (an English sentence naming the path) on
// failure. A target that exists and is not a regular file (a device, a
// pipe) is written in place, since it cannot be replaced by a rename.
bool writeFileReplacing(const std::string& path, const char* data, std::size_t size,
                        std::string& error);

} // namespace Utility
