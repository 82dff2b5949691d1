#pragma once
// Tolerance grouping of the FuncYK searches: a measured mesh joins every
// group whose reference values (those of the group's first member) all lie
// within the tolerance of its own; when it joins none it starts a group.

#include <cmath>
#include <vector>

class Mesh;

namespace funcykgrouping {

template <std::size_t N> struct Grouping
{
    std::vector<std::vector<Mesh*>> groups;
    std::vector<double> references[N];

    void add(Mesh* mesh, const double (&values)[N], double tolerance)
    {
        bool joined = false;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            bool match = !groups[i].empty();
            for (std::size_t r = 0; r < N && match; ++r)
                match =
                    i < references[r].size() && std::fabs(references[r][i] - values[r]) < tolerance;
            if (match) {
                groups[i].push_back(mesh);
                joined = true;
            }
        }
        if (joined)
            return;
        groups.push_back({mesh});
        for (std::size_t r = 0; r < N; ++r)
            references[r].push_back(values[r]);
    }
};

} // namespace funcykgrouping
