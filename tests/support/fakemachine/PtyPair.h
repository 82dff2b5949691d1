#pragma once
// A raw pseudo-terminal pair: the far end of a serial line for tests. The
// program opens the slave by path; the test or the fake machine works the
// master. Our own slave descriptor stays open so that the master never sees
// a hang-up while the program reopens the line.

#include "tests/support/fakemachine/FakeFrameCodec.h"

#include <string>

namespace fakemachine {

class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return m_master >= 0; }
    const std::string& slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }

    // Writes everything within the time limit; false when it could not.
    bool writeMaster(const Bytes& bytes, int timeoutMs = 30000);
    // Up to `max` bytes that arrive within the time limit.
    Bytes readMaster(size_t max, int timeoutMs);
    // Hangs the line up: the slave side sees its far end go away.
    void closeMaster();

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

} // namespace fakemachine
