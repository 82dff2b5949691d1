#pragma once
// The rest planner's diagnostic files are built in memory and then replace
// the file whole through SafeFileWrite, so a failed write never leaves a
// torn file and is never reported as success.

#include <fmt/format.h>

#include <filesystem>
#include <string>

namespace Path4d {

// Writes `content` to `path`, replacing it; any failure (open, write,
// commit) throws std::runtime_error with `message`.
void ReplaceCsvFile(const std::filesystem::path& path, const fmt::memory_buffer& content,
                    const std::string& message);

} // namespace Path4d
