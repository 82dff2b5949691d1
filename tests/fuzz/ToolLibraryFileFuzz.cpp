// The tool library exchange file from outside: read whole or not at all.
// A file that reads writes bytes that read back to the same bytes; a file
// that does not read leaves the result as it was.
#include "tests/fuzz/FuzzSupport.h"

#include "library/ToolLibraryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        fuzz::silenceLogs();
        return true;
    }();
    (void)ready;

    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    ToolLibraryFile::Content content;
    content.groups << Tools();
    if (!ToolLibraryFile::read(bytes, content)) {
        fuzz::require(content.groups.size() == 1 && content.materials.isEmpty(),
                      "a failed read changed the result");
        return 0;
    }
    const QByteArray written = ToolLibraryFile::write(content);
    ToolLibraryFile::Content again;
    fuzz::require(ToolLibraryFile::read(written, again), "written file does not read");
    fuzz::require(ToolLibraryFile::write(again) == written, "round trip changed the bytes");
    return 0;
}
