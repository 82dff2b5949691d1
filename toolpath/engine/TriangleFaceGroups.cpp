/*
 * Splits a triangle mesh into flat patches and traces the border of each patch. groupTriangleFaces
 * floods from half-edge to twin, and its regions are the input of reLinkTriFaces, which walks the
 * half-edges whose twin lies outside the region. Both keep their marks in local containers keyed
 * by address, so the topology must stay alive and unchanged while they run.
 */
#include "toolpath/engine/TriangleFaceGroups.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

std::vector<std::vector<TvTopoFace*>> groupTriangleFaces(const std::vector<TvTopoFace*>& faces)
{
    std::vector<TvTopoHalfEdge*> halfEdges;
    for (TvTopoFace* face : faces)
        if (face)
            for (TvTopoHalfEdge* h : face->edges)
                if (h)
                    halfEdges.push_back(h);

    std::set<TvTopoHalfEdge*> visited;
    std::vector<std::vector<TvTopoFace*>> regions;
    for (TvTopoHalfEdge* h : halfEdges) {
        if (visited.count(h) || !h->face)
            continue;
        std::deque<TvTopoHalfEdge*> queue;
        auto enqueue = [&](TvTopoHalfEdge* e) {
            if (e) {
                queue.push_back(e);
                visited.insert(e);
            }
        };
        enqueue(h);
        enqueue(h->next);
        enqueue(h->prev);
        std::set<TvTopoFace*> region{h->face};
        while (!queue.empty()) {
            TvTopoHalfEdge* e = queue.front();
            queue.erase(std::remove(queue.begin(), queue.end(), e), queue.end());
            TvTopoHalfEdge* t = e->twin;
            if (!t || !t->face || !e->face)
                continue;
            // For unit normals, 0.999 is about 2.6 degrees. Tilts can add up along the flood:
            // faces at 0, 2 and 4 degrees in a row end in one region.
            if (std::abs(glm::dot(e->face->normal, t->face->normal)) < 0.999f)
                continue;
            if (!region.insert(t->face).second)
                continue;
            enqueue(t->next);
            enqueue(t->prev);
            // t only leads back to e's face, so it is not queued; without the mark the outer loop
            // could start the same region again from it.
            visited.insert(t);
        }
        regions.emplace_back(region.begin(), region.end());
    }
    return regions;
}

std::vector<std::vector<TvTopoHalfEdge*>>
reLinkTriFaces(const std::vector<std::vector<TvTopoFace*>>& regions)
{
    std::vector<std::vector<TvTopoHalfEdge*>> loops;
    for (const std::vector<TvTopoFace*>& region : regions) {
        std::map<TvTopoHalfEdge*, bool> used;
        for (TvTopoFace* face : region)
            if (face)
                for (TvTopoHalfEdge* h : face->edges)
                    if (h)
                        used.emplace(h, false);
        auto inRegion = [&](TvTopoHalfEdge* e) { return e && used.count(e) != 0; };

        for (auto& [b, bUsed] : used) {
            if (bUsed)
                continue;
            bUsed = true;
            if (inRegion(b->twin)) {
                used[b->twin] = true; // an inner edge
                continue;
            }
            // Two triangles a0 a1 a2 and b0 b1 b2 with a2 and b2 as twins, started at a0: a1 is
            // pushed, a2 is turned over to b0, b1 follows, and b2 turns back to a0. The loop is a0
            // a1 b0 b1.
            std::vector<TvTopoHalfEdge*> loop{b};
            TvTopoHalfEdge* c = b;
            // Every step marks a half-edge used, so the walk ends; the turn
            // around a vertex is bounded for a vertex that no border reaches.
            for (;;) {
                c = c->next;
                for (std::size_t turn = 0; c && inRegion(c->twin) && turn <= used.size(); ++turn) {
                    used[c] = true;
                    used[c->twin] = true;
                    c = c->twin->next;
                }
                // inRegion must be asked before used[c], because operator[] would add a missing
                // half-edge to the map and so to the region.
                if (!c || c == loop.front() || !inRegion(c) || used[c])
                    break;
                used[c] = true;
                loop.push_back(c);
            }
            loops.push_back(std::move(loop));
        }
    }
    return loops;
}
