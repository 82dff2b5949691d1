#pragma once
// The bounds every reader of board files checks before it sizes a table or
// loops on a count from the file, so that a hostile or damaged file gets a
// clear error instead of exhausting memory or time. Each error names the
// bound it broke.

#include <cstddef>
#include <cstdint>

namespace gerber {

constexpr std::size_t kMaxFileBytes = std::size_t(256) * 1024 * 1024;
constexpr std::int64_t kMinDCode = 10;
constexpr std::int64_t kMaxDCode = 99999;
constexpr std::int64_t kMaxToolNumber = 9999;
constexpr std::int64_t kMaxRepeatCount = 100000;
// Holes and routed pieces of one drill file, repeats included: each becomes
// a mesh of its own, and the largest boards hold some forty thousand.
constexpr std::int64_t kMaxDrillFeatures = 50000;
// And no more than this many for each byte of the file's content, at least
// the minimum: written out a hole takes five bytes or more, so only repeat
// codes come near it, and a few kilobytes of them no longer make half a
// gigabyte of meshes.
constexpr std::int64_t kDrillFeaturesPerByte = 1;
constexpr std::int64_t kMinDrillFeatures = 10000;
// Holes repeat codes add: this many for each hole or routed piece the file
// writes out, and at least this many.
constexpr std::int64_t kRepeatedHolesPerWritten = 20;
constexpr std::int64_t kMinRepeatedHoles = 1000;
constexpr int kMaxDigits = 9;
constexpr std::size_t kMaxCommands = 10000000;
constexpr int kMinPolygonVertices = 3;
constexpr int kMaxPolygonVertices = 1000;
constexpr int kMaxMacroNesting = 64;
// Rings of one moire primitive (real ones have a handful).
constexpr int kMaxMoireRings = 20;
// Copies of one step and repeat block, and the commands all copies add:
// twenty for each byte of the file, at least ten thousand. A panel of
// boards repeats what its file holds some tens of times; a few bytes must
// not ask for millions of outlines.
constexpr std::int64_t kMaxStepRepeatCopies = 10000;
constexpr std::size_t kRepeatedCommandsPerByte = 20;
constexpr std::size_t kMinRepeatedCommands = 10000;

// The bound on all commands step and repeat adds to a file of `bytes`.
constexpr std::size_t maxRepeatedCommands(std::size_t bytes)
{
    return bytes > kMinRepeatedCommands / kRepeatedCommandsPerByte
               ? bytes * kRepeatedCommandsPerByte
               : kMinRepeatedCommands;
}
// Coordinates, sizes and macro values are finite and below this magnitude
// in file units: the polygon layer works on integer grids that larger
// values would overflow.
constexpr double kMaxMagnitude = 1e9;
// Aperture and tool sizes in file units (millimetres or inches): a track
// is stroked with round ends whose vertex count grows with the width, and
// no board needs a pen wider than a metre or so.
constexpr double kMaxApertureSize = 1000.0;

// Throws std::runtime_error when the file text is larger than the bound.
void checkFileSize(std::size_t bytes);
// Throws std::runtime_error when one more command would pass the bound.
void checkCommandCount(std::size_t commands);
// Throws std::runtime_error naming `what` unless the value is finite and
// within kMaxMagnitude.
double checkedValue(double value, const char* what);
// Throws std::runtime_error unless |size| is within kMaxApertureSize.
double checkApertureSize(double size);

} // namespace gerber
