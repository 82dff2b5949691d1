/*
 * Runs the open, write and commit of a file replacement as one step that either succeeds or throws
 * the caller's message.
 */
#include "toolpath/fouraxis/rest/RestCsvFile.h"

#include "geometry/SafeFileWrite.h"

#include <stdexcept>

namespace Path4d {

void ReplaceCsvFile(const std::filesystem::path& path, const fmt::memory_buffer& content,
                    const std::string& message)
{
    Utility::SafeFileWrite file(path.string());
    if (!file.open() || !file.write(content.data(), content.size()) || !file.commit())
        throw std::runtime_error(message);
}

} // namespace Path4d
