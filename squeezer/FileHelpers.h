#pragma once
#include <string>

namespace squeezer {

// True when both paths name the same file (same text, or the same existing file).
bool sameFile(const std::string& a, const std::string& b);

// Deletes a file if it exists; errors are ignored.
void removeFileQuietly(const std::string& path);

} // namespace squeezer
