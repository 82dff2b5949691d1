/*
 * Turns path data into chains of cubic curves. drawPathData gathers the numbers of one command and
 * hands them to runCommand, which makes them absolute, moves the pen and calls the builder; lines,
 * quadratics and arcs all end in cubicTo. The builder's open subpath is one start point followed
 * by three points a segment, so a moveTo must come first: the drawing calls return at once while
 * it is empty. commit transforms and stores the subpath, and takeShape hands over what was
 * committed. The point counter belongs to the caller and is raised through a reference.
 */
#include "import/svg/SvgPathData.h"

#include "geometry/MathConstants.h"
#include "import/svg/SvgNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace svg {

namespace {

// The start of the refusal, kept as the number check words it; the drawer
// adds the element.
const char* const kBeyondFinite =
    "SVG file holds a number out of range: the shape reaches past any finite coordinate once drawn";

// Tested on the double before the cast, since converting a value beyond float's range is
// undefined. Infinity and NaN fail the comparison too.
bool fitsFloat(double v)
{
    return std::abs(v) <= double(std::numeric_limits<float>::max());
}

// How many numbers one run of a command takes. Z gives -1 like an unknown letter, so the reader
// has to test for it apart.
int argumentsOf(char command)
{
    switch (command) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'T':
    case 't':
        return 2;
    case 'H':
    case 'h':
    case 'V':
    case 'v':
        return 1;
    case 'C':
    case 'c':
        return 6;
    case 'S':
    case 's':
    case 'Q':
    case 'q':
        return 4;
    case 'A':
    case 'a':
        return 7;
    default:
        return -1;
    }
}

bool isCommandLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool startsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The signed angle from u to v.
double angleBetween(double ux, double uy, double vx, double vy)
{
    const double lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
    double cosine = lengths > 0.0 ? (ux * vx + uy * vy) / lengths : 1.0;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    cosine = std::fmax(-1.0, std::fmin(1.0, cosine));
    // The cross product gives the direction: from (1, 0) to (0, -1) it is -1, so the result is
    // -pi/2.
    return (ux * vy - uy * vx < 0.0 ? -1.0 : 1.0) * std::acos(cosine);
}

// Reads an arc flag: a single "0" or "1", which may stand right before the
// next number ("a1 1 0 01 1 1").
bool readFlag(std::string_view d, std::size_t& pos, double& value)
{
    skipSeparators(d, pos);
    // On failure only separators have been passed, so the refusal names the offending character.
    if (pos < d.size() && (d[pos] == '0' || d[pos] == '1')) {
        value = d[pos] == '1' ? 1.0 : 0.0;
        ++pos;
        return true;
    }
    return false;
}

// The pen of one path element: the current point and the control point a
// following smooth curve reflects.
struct Pen
{
    double x = 0.0, y = 0.0;
    // Left stale by other commands; `previous` tells whether a pair may be reflected.
    double cubicX = 0.0, cubicY = 0.0, quadX = 0.0, quadY = 0.0;
    // Upper-case letter of the last command run, 'Z' after a close, 0 before the first.
    char previous = 0;
};

// Expects `a` to hold as many numbers as argumentsOf gives. The offsets are taken before the pen
// moves, so every point of a relative curve is measured from the curve's start.
void runCommand(char command, const double* a, Pen& pen, PathBuilder& builder)
{
    const bool rel = command >= 'a' && command <= 'z';
    const double ox = rel ? pen.x : 0.0, oy = rel ? pen.y : 0.0;
    const char upper = rel ? static_cast<char>(command - 'a' + 'A') : command;
    const char previous = pen.previous;
    // Replaced before the switch, with the old letter kept aside: S and T ask what came before
    // them, and the next command must see this one.
    pen.previous = upper;
    switch (upper) {
    case 'M':
        pen.x = ox + a[0];
        pen.y = oy + a[1];
        builder.moveTo(pen.x, pen.y);
        break;
    case 'L':
        pen.x = ox + a[0];
        pen.y = oy + a[1];
        builder.lineTo(pen.x, pen.y);
        break;
    case 'H':
        pen.x = ox + a[0];
        builder.lineTo(pen.x, pen.y);
        break;
    case 'V':
        pen.y = (rel ? pen.y : 0.0) + a[0];
        builder.lineTo(pen.x, pen.y);
        break;
    case 'C':
    case 'S': {
        double x1, y1;
        int k = 0;
        if (upper == 'C') {
            x1 = ox + a[0];
            y1 = oy + a[1];
            k = 2;
        } else if (previous == 'C' || previous == 'S') {
            // Mirrors the last control point through the pen: pen (10, 0) and control (8, 3) give
            // (12, -3), so the joint stays smooth.
            x1 = 2.0 * pen.x - pen.cubicX;
            y1 = 2.0 * pen.y - pen.cubicY;
        } else {
            x1 = pen.x;
            y1 = pen.y;
        }
        // `k` steps over the pair C has already used; S has only four numbers and starts at a[0].
        const double x2 = ox + a[k], y2 = oy + a[k + 1];
        const double x = ox + a[k + 2], y = oy + a[k + 3];
        builder.cubicTo(x1, y1, x2, y2, x, y);
        pen.cubicX = x2;
        pen.cubicY = y2;
        pen.x = x;
        pen.y = y;
        break;
    }
    case 'Q':
    case 'T': {
        double cx, cy;
        int k = 0;
        if (upper == 'Q') {
            cx = ox + a[0];
            cy = oy + a[1];
            k = 2;
        } else if (previous == 'Q' || previous == 'T') {
            cx = 2.0 * pen.x - pen.quadX;
            cy = 2.0 * pen.y - pen.quadY;
        } else {
            cx = pen.x;
            cy = pen.y;
        }
        const double x = ox + a[k], y = oy + a[k + 1];
        // The same curve raised to a cubic, each control point two thirds of the way from an end
        // to the quadratic's own. From (0, 0) by (3, 3) to (6, 0) they are (2, 2) and (4, 2).
        builder.cubicTo(pen.x + 2.0 / 3.0 * (cx - pen.x), pen.y + 2.0 / 3.0 * (cy - pen.y),
                        x + 2.0 / 3.0 * (cx - x), y + 2.0 / 3.0 * (cy - y), x, y);
        // Stored for T as well, although its control point is not in the data, so that a run of T
        // commands keeps reflecting.
        pen.quadX = cx;
        pen.quadY = cy;
        pen.x = x;
        pen.y = y;
        break;
    }
    case 'A': {
        // Only the end point is relative in the lower-case form; radii, rotation and flags are
        // taken as written.
        const double x = ox + a[5], y = oy + a[6];
        builder.arcTo(a[0], a[1], a[2], a[3] != 0.0, a[4] != 0.0, x, y);
        pen.x = x;
        pen.y = y;
        break;
    }
    default:
        break;
    }
}

} // namespace

PathBuilder::PathBuilder(const Affine& transform, std::size_t& pointsUsed)
    : transform_(transform), pointsUsed_(pointsUsed)
{
}

// The only place where points_ grows, so the limit and the range check cover each stored point.
// The unrounded position is kept beside it, and the next line or arc starts from that rather than
// from the float.
void PathBuilder::add(double x, double y)
{
    if (++pointsUsed_ > kMaxSvgPoints)
        throw std::runtime_error("SVG drawing has too many points");
    // A curve's control points may reach past the numbers it was written
    // with (a circle's lie outside it).
    if (!fitsFloat(x) || !fitsFloat(y))
        throw std::runtime_error(kBeyondFinite);
    points_.emplace_back(static_cast<float>(x), static_cast<float>(y));
    currentX_ = x;
    currentY_ = y;
}

void PathBuilder::moveTo(double x, double y)
{
    if (points_.empty()) {
        add(x, y);
    } else {
        if (!fitsFloat(x) || !fitsFloat(y))
            throw std::runtime_error(kBeyondFinite);
        // Overwrites the last point instead of adding one, which keeps the count at one plus three
        // a segment and uses nothing of the point limit.
        points_.back() = {static_cast<float>(x), static_cast<float>(y)};
        currentX_ = x;
        currentY_ = y;
    }
}

void PathBuilder::lineTo(double x, double y)
{
    if (points_.empty())
        return;
    const double px = currentX_, py = currentY_;
    const double dx = x - px, dy = y - py;
    // Control points at one and two thirds of the chord: from (0, 0) to (9, 0) they are (3, 0) and
    // (6, 0).
    cubicTo(px + dx / 3.0, py + dy / 3.0, x - dx / 3.0, y - dy / 3.0, x, y);
}

void PathBuilder::cubicTo(double x1, double y1, double x2, double y2, double x, double y)
{
    if (points_.empty())
        return;
    add(x1, y1);
    add(x2, y2);
    add(x, y);
}

void PathBuilder::arcTo(double rxIn, double ryIn, double rotationDegrees, bool largeArc, bool sweep,
                        double xEnd, double yEnd)
{
    if (points_.empty())
        return;
    const double x1 = currentX_, y1 = currentY_;
    const double x2 = xEnd, y2 = yEnd;
    double rx = std::abs(rxIn), ry = std::abs(ryIn);
    const double dx = x1 - x2, dy = y1 - y2;
    // A zero radius would be divided by below, and ends that coincide fix no centre, so such an
    // arc becomes a line.
    if (std::sqrt(dx * dx + dy * dy) < 1e-6 || rx < 1e-6 || ry < 1e-6) {
        lineTo(xEnd, yEnd);
        return;
    }
    // From the end points to the centre form (the SVG implementation notes).
    const double phi = Math::radiansOf(rotationDegrees);
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Half the chord, turned into the ellipse's own axes.
    const double x1p = cosPhi * dx / 2.0 + sinPhi * dy / 2.0;
    const double y1p = -sinPhi * dx / 2.0 + cosPhi * dy / 2.0;
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    // Radii too small to span the ends grow just enough to reach: ends 4 apart with both radii 1
    // give lambda 4, so the radii become 2.
    if (lambda > 1.0) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // After that growth `num` is zero but for rounding, which may leave it negative; the clamp
    // keeps the root real.
    double s = den > 0.0 ? std::sqrt(std::fmax(num, 0.0) / den) : 0.0;
    // Two ellipses pass through both ends, their centres on opposite sides of the chord; the two
    // flags together choose one.
    if (largeArc == sweep)
        s = -s;
    const double cxp = s * rx * y1p / ry;
    const double cyp = -s * ry * x1p / rx;
    const double cx = (x1 + x2) / 2.0 + cosPhi * cxp - sinPhi * cyp;
    const double cy = (y1 + y2) / 2.0 + sinPhi * cxp + cosPhi * cyp;
    const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    const double start = angleBetween(1.0, 0.0, ux, uy);
    double delta = angleBetween(ux, uy, vx, vy);
    // angleBetween returns the shorter way round, so the sweep flag has to correct the direction:
    // pi/2 without sweep becomes -3 pi/2.
    if (!sweep && delta > 0.0)
        delta -= 2.0 * Math::kPi;
    else if (sweep && delta < 0.0)
        delta += 2.0 * Math::kPi;

    arcAround(cx, cy, rx, ry, phi, start, delta, x2, y2);
}

void PathBuilder::arcAround(double cx, double cy, double rx, double ry, double phi, double start,
                            double delta, double x2, double y2)
{
    if (points_.empty())
        return;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Cubics of at most a sixteenth of a turn each: a cubic strays from its
    // arc by about 1.3e-7 of the radius there (5e-4 for a quarter turn, far
    // beyond the flattening's tolerance on a large circle).
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (Math::kPi / 8.0) - 1e-9)));
    const double half = delta / pieces / 2.0;
    // Length of the control handles for a unit radius, equal to 4/3 tan(half / 2). Near zero the
    // quotient tends to 0/0, so the tangent is replaced by half / 2. A negative sweep makes it
    // negative, which turns the handles to the direction of travel.
    const double kappa = std::abs(half) < 1e-3
                             ? half * 0.5 * 4.0 / 3.0
                             : 4.0 / 3.0 * (1.0 - std::cos(half)) / std::sin(half);
    auto point = [&](double angle, double& px, double& py, double& tx, double& ty) {
        const double c = std::cos(angle), sn = std::sin(angle);
        const double ex = c * rx, ey = sn * ry;
        px = cx + cosPhi * ex - sinPhi * ey;
        py = cy + sinPhi * ex + cosPhi * ey;
        const double gx = -sn * rx * kappa, gy = c * ry * kappa;
        tx = cosPhi * gx - sinPhi * gy;
        ty = sinPhi * gx + cosPhi * gy;
    };
    double px, py, ptx, pty;
    point(start, px, py, ptx, pty);
    for (int i = 1; i <= pieces; ++i) {
        double x, y, tx, ty;
        point(start + delta * i / pieces, x, y, tx, ty);
        // The last piece ends on the caller's point rather than the computed one, so rounding
        // leaves no gap before the next segment.
        if (i == pieces) {
            x = x2;
            y = y2;
        }
        cubicTo(px + ptx, py + pty, x - tx, y - ty, x, y);
        px = x;
        py = y;
        ptx = tx;
        pty = ty;
    }
}

// A subpath of fewer than four points has no segment and is dropped. Closing adds a line even when
// the last point already lies on the start; that line then has no length.
void PathBuilder::commit(bool closed)
{
    if (points_.size() >= 4) {
        if (closed)
            lineTo(points_.front().x, points_.front().y);
        // One start point and three a segment: 4, 7, 10 and so on.
        if (points_.size() % 3 == 1) {
            Path path;
            path.closed = closed;
            path.points.reserve(points_.size());
            for (const glm::vec2& p : points_) {
                glm::vec2 q;
                transform_.apply(p.x, p.y, q.x, q.y);
                // The points fitted a float before the transform, but a large scale can still
                // carry them out of range.
                if (!std::isfinite(q.x) || !std::isfinite(q.y))
                    throw std::runtime_error(kBeyondFinite);
                path.points.push_back(q);
            }
            shape_.paths.push_back(std::move(path));
        }
    }
    // Cleared whether kept or dropped, so a moveTo is needed before anything more is drawn.
    points_.clear();
}

Shape PathBuilder::takeShape()
{
    // Moves the paths out, so it is called once, after the last commit; an open subpath is not
    // included.
    return std::move(shape_);
}

void drawPathData(std::string_view d, PathBuilder& builder)
{
    // Path data that breaks off is refused rather than drawn in part: what
    // follows the break may be most of the drawing.
    auto refuse = [&](std::size_t at, const std::string& what) {
        throw std::runtime_error("SVG path data cannot be read: " + what + " at character " +
                                 std::to_string(at + 1));
    };
    Pen pen;
    char command = 0;
    double args[7] = {};
    int count = 0;
    std::size_t pos = 0;
    while (true) {
        while (pos < d.size() && (d[pos] == ' ' || d[pos] == '\t' || d[pos] == '\n' ||
                                  d[pos] == '\r' || d[pos] == '\f' || d[pos] == ','))
            ++pos;
        if (pos >= d.size())
            break;
        const char c = d[pos];
        if (startsNumber(c)) {
            double value = 0.0;
            // The fourth and fifth numbers of an arc are flags and may stand without a separator.
            const bool flag = (command == 'A' || command == 'a') && (count == 3 || count == 4);
            if (command == 0)
                refuse(pos, "a number with no command before it");
            if (!(flag ? readFlag(d, pos, value) : readNumber(d, pos, value)))
                refuse(pos, flag ? "an arc flag that is neither 0 nor 1" : "a malformed number");
            args[count++] = value;
            // The command stays set once it has run, so another full group repeats it: "L 1 2 3 4"
            // draws two lines.
            if (count == argumentsOf(command)) {
                runCommand(command, args, pen, builder);
                count = 0;
                // Further pairs after a move are lines.
                if (command == 'M' || command == 'm')
                    command = command == 'm' ? 'l' : 'L';
            }
            continue;
        }
        if (count != 0)
            refuse(pos, std::string("too few numbers for the command '") + command + "'");
        if (!isCommandLetter(c) || (argumentsOf(c) < 0 && c != 'Z' && c != 'z'))
            refuse(pos, std::string("an unknown command '") + c + "'");
        // Both are 0 only before the first command. After a close `command` is 0 again but the pen
        // remembers 'Z', so drawing may go on without a move.
        if (command == 0 && pen.previous == 0 && c != 'M' && c != 'm')
            refuse(pos, "path data that does not begin with a move");
        ++pos;
        command = c;
        if (command == 'M' || command == 'm') {
            // A move leaves the earlier subpath open; a lone start point, as a close leaves
            // behind, is dropped here.
            if (!builder.empty())
                builder.commit(false);
        } else if (command == 'Z' || command == 'z') {
            if (!builder.empty()) {
                // Read before the commit, which clears the points.
                const glm::vec2 first = builder.firstPoint();
                builder.commit(true);
                pen.x = first.x;
                pen.y = first.y;
                // The next subpath begins where the closed one did: in "M0 0 L5 0 Z L0 5" the last
                // line starts at (0, 0).
                builder.moveTo(pen.x, pen.y);
            }
            pen.previous = 'Z';
            command = 0;
        }
    }
    // The text may also end in the middle of a group, which no later letter would reveal.
    if (count != 0)
        refuse(pos, std::string("too few numbers for the command '") + command + "'");
    if (!builder.empty())
        builder.commit(false);
}

} // namespace svg
