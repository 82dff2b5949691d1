#pragma once
// A breadth-first flood over a w x h grid of cells numbered x + y w, from
// the cells already queued, through the four neighbours of each: `enter`
// is asked of every neighbour on the grid and says (marking it) whether
// the flood goes on into it; `reached` hears of every cell taken off the
// queue.

#include <deque>
#include <utility>

namespace pcbtest {

template <class Enter, class Reached>
void floodGrid(int w, int h, std::deque<int>& queue, Enter&& enter, Reached&& reached)
{
    while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        reached(p);
        const int x = p % w;
        const int y = p / w;
        for (const auto& [dx, dy] : {std::pair(1, 0), {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                continue;
            if (enter(ny * w + nx))
                queue.push_back(ny * w + nx);
        }
    }
}

} // namespace pcbtest
