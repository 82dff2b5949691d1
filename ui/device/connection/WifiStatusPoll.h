#pragma once
// What one tick of the BluFi status poll decides from the device's station
// state ("staConn"; -1 before any report) and the tick count so far:
// joined with an address ends at once with success; a failed join, a join
// without an address yet and anything else keep polling for 4, 10 and 15
// ticks, then end with failure, success and failure respectively.

namespace wifi_status_poll {

enum class Decision { KeepPolling, Joined, Failed };

inline Decision decide(int staConn, int tick)
{
    switch (staConn) {
    case 0:
        return Decision::Joined;
    case 1:
        return tick < 4 ? Decision::KeepPolling : Decision::Failed;
    case 3:
        return tick < 10 ? Decision::KeepPolling : Decision::Joined;
    default:
        return tick < 15 ? Decision::KeepPolling : Decision::Failed;
    }
}

} // namespace wifi_status_poll
