#pragma once
// The searches that find a drilled hole's two extreme points, and so its
// size and drill point, from the points of the hole's faces. Distances are
// measured in the X-Z plane (sqrt(dx^2 + dz^2) in double from float
// differences) unless a search says otherwise; a centre is the midpoint of
// the pair in x, y and z.

#include <glm/vec3.hpp>

#include <vector>

namespace HoleSearch {

struct FarthestPair
{
    int i = 0;
    int j = 0;
    double distance = 0.0;
    glm::vec3 centre{0.0f};
};

// The farthest pair among the points holding the two smallest and two
// largest x and z (the earlier index wins a tie). When no pair lies more
// than 0 apart, the distance is 0 and i, j and the centre stay as given.
void circularHole(const std::vector<glm::vec3>& points, FarthestPair& pair);

// The two points with the smallest and the largest projection on the
// principal axis of the points' X-Z spread (first occurrences). An empty
// list gives i = j = 0, distance 0 and a centre at the origin.
void slantedSemicircle(const std::vector<glm::vec3>& points, FarthestPair& pair);

// How much longer the X-Z spread is along its principal axis than across
// it: sqrt of the ratio of the two eigenvalues of the scatter matrix
// (infinite for points on one line, NaN for coinciding points).
double xzElongation(const std::vector<glm::vec3>& points);

// Every pair (a < b) compared in X-Z when the points hold exactly two
// distinct y and at least six distinct z values, in X-Y otherwise; the
// first pair strictly farther than the distance already in `pair` wins.
// Leaves `pair` alone for fewer than two points.
void allPairs(const std::vector<glm::vec3>& points, FarthestPair& pair);

// The drill point (centre) and size (distance, on the 0.001 grid) of a
// hole's working points: every pair searched for up to 1000 points, above
// that the slanted-semicircle search when the X-Z spread is at least 1.3
// times longer than wide, else the circular-hole search. Starts from the
// centre of the hole's box and a size of -1000000.
FarthestPair searchHole(const std::vector<glm::vec3>& points, const glm::vec3& boxCentre);

// Half away from zero on the 0.001 grid.
double roundToThousandth(double value);

} // namespace HoleSearch
