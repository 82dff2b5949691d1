/*
 * Hands the descriptor to a detached thread, so the caller normally returns without waiting for
 * the close.
 */
#include "geometry/BackgroundClose.h"

#include <system_error>
#include <thread>

#include <unistd.h>

namespace Utility {

void closeInBackground(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

} // namespace Utility
