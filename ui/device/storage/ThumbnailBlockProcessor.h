#pragma once
// Brings the thumbnail block at the end of a G-code job (between
// ";(thumbnail_image_begin)" and ";(thumbnail_image_end)") into comment lines
// of at most 100 payload bytes, which machines and the preview read, and
// rewrites the file in place only when a line needs it. The file is read
// backwards from its end and forward only inside the block, and a file found
// normal is not read again while its size and times stay the same.

#include <QString>

#include <functional>

class ThumbnailBlockProcessor
{
public:
    ThumbnailBlockProcessor() = delete;

    // True when the file is in that form afterwards, with or without a
    // block; false when it cannot be read, its block is malformed, it
    // changed while it was read, or the rewrite failed.
    static bool ProcessFile(const QString& path);

    // Called with the path after a file was examined and before its
    // fingerprint is taken again: lets a test change the file under the
    // check, or count the files actually read. Empty by default.
    static void setScanHookForTests(std::function<void(const QString&)> hook);
    // False makes a rewrite read and write every byte itself, as on file
    // systems where the kernel cannot copy between the two files. True by
    // default.
    static void setKernelCopyForTests(bool allowed);
};
