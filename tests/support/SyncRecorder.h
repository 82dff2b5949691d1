#pragma once
// Watches the calls that make a file write durable: an executable that links
// this library has every fsync() and rename() of its own code (not of shared
// libraries) routed through a recorder by the linker (--wrap). While a
// SyncRecording lives it keeps each call in order, and can make the flushes
// of regular files fail, as a failing disk would; otherwise the calls pass
// straight through.

#include <string>
#include <vector>

struct SyncEvent
{
    enum Kind { FileSync, FolderSync, Rename };
    Kind kind;
    std::string path;   // the flushed file or folder, or the rename's source
    std::string to;     // the rename's target
    long long size = 0; // the flushed file's size at the flush
};

class SyncRecording
{
public:
    SyncRecording();
    ~SyncRecording();
    SyncRecording(const SyncRecording&) = delete;
    SyncRecording& operator=(const SyncRecording&) = delete;

    std::vector<SyncEvent> events() const;
    // From now on, flushing a regular file fails with this error number.
    void failFileSyncs(int error);
};

// "sync <path> <size>", "folder <path>" or "rename <from> -> <to>", for
// failure messages.
std::string describe(const std::vector<SyncEvent>& events);
