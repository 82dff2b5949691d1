/*
 * Small file helpers that report trouble through return values or ignore it, so that a failed
 * progress update cannot stop a job.
 */
#include "squeezer/FileHelpers.h"

#include "squeezer/BlockContainer.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace squeezer {

void writeProgress(const std::string& progressPath, double percent)
{
    if (progressPath.empty())
        return;
    std::FILE* file = std::fopen(progressPath.c_str(), "wb");
    if (!file)
        return;
    char text[64];
    // to_chars ignores the locale, so 12.5 becomes 12.50 everywhere; it adds no terminator, hence
    // the length taken from end.ptr.
    const auto end = std::to_chars(text, text + sizeof text, percent, std::chars_format::fixed, 2);
    if (end.ec == std::errc())
        std::fwrite(text, 1, std::size_t(end.ptr - text), file);
    std::fclose(file);
}

std::int64_t getFileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : std::int64_t(size);
}

bool sameFile(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::error_code error;
    // Catches different spellings, links and hard links to one file; a comparison that fails
    // counts as different files.
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

void removeFileQuietly(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace squeezer
