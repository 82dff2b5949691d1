#pragma once
// Closes a file descriptor on a short-lived thread of its own. Closing the
// last descriptor of a large file that a rename has replaced frees the
// file's memory and blocks, and on a file system mounted to discard freed
// blocks at once that waits for the disk (about 50 ms for 500 MB). A caller
// that must not wait for it (the user-interface thread) keeps a descriptor
// of the old file across the rename and hands it here afterwards.

namespace Utility {

// Takes ownership of `fd`; closes it on this thread when no other can start.
void closeInBackground(int fd);

} // namespace Utility
