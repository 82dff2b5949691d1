#include "SafeFileWrite.h"

#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace Utility {

namespace fs = std::filesystem;

namespace {

// Unique per process and call, so concurrent writers never share a temporary.
std::string temporaryNameFor(const std::string& path)
{
    static std::atomic<unsigned long> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool writeAll(const std::string& target, const char* data, std::size_t size)
{
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    if (size > 0)
        out.write(data, static_cast<std::streamsize>(size));
    out.close();
    return !out.fail();
}

} // namespace

bool writeFileReplacing(const std::string& path, const char* data, std::size_t size,
                        std::string& error)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        if (fs::is_directory(status)) {
            error = "Could not open file for writing: " + path;
            return false;
        }
        if (!writeAll(path, data, size)) {
            error = "Could not write file: " + path;
            return false;
        }
        return true;
    }

    // Replace the file a symbolic link points to, not the link itself.
    std::string finalPath = path;
    if (fs::exists(status)) {
        const fs::path resolved = fs::canonical(path, ec);
        if (!ec)
            finalPath = resolved.string();
    }

    const std::string temporary = temporaryNameFor(finalPath);
    if (!writeAll(temporary, data, size)) {
        fs::remove(temporary, ec);
        error = "Could not write file: " + path;
        return false;
    }
    if (fs::exists(status))
        fs::permissions(temporary, status.permissions(), ec);
    fs::rename(temporary, finalPath, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "Could not replace file: " + path;
        return false;
    }
    return true;
}

} // namespace Utility
