#pragma once
// One parsed Gerber RS-274X or Excellon layer as plain data: the aperture
// table, the aperture macros, the recorded commands in file order and the
// modal state the reader carried to the end of the file. Values stay in file
// units; `unitScale` turns them into millimetres where geometry is built.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One entry of the aperture table. A macro instance keeps its first
// primitive in `name`/`params` and each further one in the parallel
// `extraNames`/`extraParams`.
struct GAperture
{
    std::string name; // "C", "R", "O", "P", any other name as written; "M" for a macro; empty if
                      // never defined
    std::vector<double> params;
    std::vector<std::string> extraNames;
    std::vector<std::vector<double>> extraParams;
};

// Fills the first primitive of an empty entry, else appends a further one.
void addApertureItem(GAperture& aperture, const std::string& name,
                     const std::vector<double>& values);

enum class GCommandKind : std::int32_t {
    Polarity = 1,
    Quadrant = 2,
    Region = 3,
    Operation = 4,
};

struct GCommand
{
    // Polarity: 1 clear, 0 dark; Quadrant: 1 multi (G75), 0 single (G74);
    // Region: 1 on (G36), 0 off (G37); Operation: the polarity in force.
    std::int32_t value = 0;
    GCommandKind kind = GCommandKind::Operation;
    double x = 0.0;
    double y = 0.0;
    double i = 0.0; // arc centre offset from the start point
    double j = 0.0;
    std::int32_t aperture = 0;  // index into the table; not checked when recorded
    std::int32_t operation = 0; // 1 draw, 2 move, 3 flash
    bool hole = false;          // a flash recorded by the drill reader
    std::int32_t interpolation = 1;

    // A marker of kinds Polarity, Quadrant or Region.
    static GCommand marker(GCommandKind kind, std::int32_t value)
    {
        GCommand command;
        command.kind = kind;
        command.value = value;
        return command;
    }
};

// The command record of the older reader (GerberParser).
struct GLegacyCommand
{
    // Operation: mode word x 4 + D operation; marker: the marker value.
    std::int32_t code = 0;
    // Operation: the selected aperture; marker: the tag (32 region, 64 polarity).
    std::int32_t aperture = 0;
    double x = 0.0;
    double y = 0.0;
    double i = 0.0;
    double j = 0.0;
    bool hole = false;
    // A region or polarity marker rather than an operation: the bounds and
    // the rendering of the older reader pass over it.
    bool marker = false;
};

struct GStruct
{
    double offsetA = 0.0; // the OF values, kept and never applied
    double offsetB = 0.0;
    // D number n at index n - 10 (Gerber), tool number n at index n (drill).
    std::vector<GAperture> apertures;
    std::vector<GLegacyCommand> legacyCommands;
    std::vector<GCommand> commands;
    bool leadingZerosOmitted = false;
    bool absoluteNotation = false;
    std::int32_t totalDigits = 0;
    std::int32_t decimalDigits = 0;
    std::int32_t integerDigits = 0;
    double unitScale = 1.0; // millimetres per file unit
    std::int32_t currentAperture = -1;
    std::int32_t interpolation = 1;
    bool clearPolarity = false;
    std::map<std::string, std::vector<std::string>> apertureMacros;
    double currentX = 0.0;
    double currentY = 0.0;
    bool headerEnded = false; // drill files: the header closed by "%" or "M95"
};
