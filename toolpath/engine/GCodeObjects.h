#pragma once
// G-code line objects: each stands for one step of a simple program (a
// program start, a run of straight moves, an arc, one step of a laser
// raster) and renders itself as complete lines, each ended by "\n".
// GCodeHelper owns a list of them and joins their text into one program.
//
// Numbers are the stored floats, unrounded, in the shortest decimal form
// that reads back to the same float (100, 12.5, 1e-05), whatever the
// process locale is. The milling objects print a point's second component
// as Z and its third as Y; the laser objects print x, y, z as stored.

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

class GCodeObject
{
public:
    virtual ~GCodeObject() = default;
    virtual std::string toString() const = 0;

    float feed = 100.0f;      // mm/min, on the lines that carry an F word
    glm::vec3 position{0.0f}; // the point the object stands for
};

// "G90 G21", then a rapid move with feed to `position`.
class GCodeStart : public GCodeObject
{
public:
    std::string toString() const override;
};

// A run of straight moves through `points`: rapid, or at `feed`.
class GCodeLine : public GCodeObject
{
public:
    std::string toString() const override;

    std::vector<glm::vec3> points;
    bool rapid = false;
};

// One circular move to `position`; `centerOffset` is the centre relative to
// the arc's start (first component as i, third as j).
class GCodeArc : public GCodeObject
{
public:
    std::string toString() const override;

    bool clockwise = false;
    glm::vec3 centerOffset{0.0f};
};

// Start of a laser raster program: modes, laser off, rapid move with feed.
class GImageCodeStart : public GCodeObject
{
public:
    std::string toString() const override;
};

// Laser off, travel to `position`.
class GImageCodeMove : public GCodeObject
{
public:
    GImageCodeMove() = default;
    explicit GImageCodeMove(const glm::vec3& point) { position = point; }
    std::string toString() const override;
};

// Laser on, cutting move to `position`.
class GImageCodeLaserON : public GCodeObject
{
public:
    GImageCodeLaserON() = default;
    explicit GImageCodeLaserON(const glm::vec3& point) { position = point; }
    std::string toString() const override;
};

// Laser off, then a move to `position`.
class GImageCodeLaserOff : public GCodeObject
{
public:
    GImageCodeLaserOff() = default;
    explicit GImageCodeLaserOff(const glm::vec3& point) { position = point; }
    std::string toString() const override;
};

// An owning list of line objects, in the order they were added.
class GCodeHelper
{
public:
    GCodeHelper() = default;
    GCodeHelper(const GCodeHelper&) = delete;
    GCodeHelper& operator=(const GCodeHelper&) = delete;

    // Takes ownership. A raster start begins a new program: the objects held
    // before it are freed first. Throws std::invalid_argument for null.
    void addGCodeObject(GCodeObject* object);
    void clearGcodeObject();
    // The objects' text in list order; empty for an empty list.
    std::string toString() const;

    std::vector<std::unique_ptr<GCodeObject>> objects;
};
