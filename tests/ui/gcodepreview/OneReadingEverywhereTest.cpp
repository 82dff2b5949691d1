// The readers of a program outside the two program readers read it as
// they do: the preview's time scan, the header's time and the cut check
// follow each line where the one interpreter (cutsim::interpretLine,
// through libcutsim's reader) takes it,
// and the header readers (the preview's scan and tool table, the Device
// page's header) find each field where cutsim::headerField does, a key
// written twice included.
#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "toolpath/gcode/ProgramCuts.h"
#include "toolpath/gcode/ProgramTime.h"
#include "ui/gcodepreview/GcodeHeaderRead.h"

#include "cutsim/CNC.h"
#include "cutsim/HeaderFields.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace {

class Seeded
{
public:
    explicit Seeded(std::uint32_t seed) : m_seed(seed) {}
    int next(int n)
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return static_cast<int>((m_seed >> 8) % static_cast<std::uint32_t>(n));
    }
    // Hundredths as a program writes them, whatever the locale.
    std::string number(int low, int high)
    {
        const int hundredths = low * 100 + next((high - low) * 100 + 1);
        const int whole = std::abs(hundredths);
        const std::string cents = std::to_string(whole % 100);
        return (hundredths < 0 ? "-" : "") + std::to_string(whole / 100) + "." +
               (cents.size() < 2 ? "0" : "") + cents;
    }

private:
    std::uint32_t m_seed;
};

// Over a seeded family of programs (full circles and helices of P turns in
// each plane, radius arcs, drilling cycles, G92, inches, relative moves,
// digits apart from their letter), the feed length the preview's scan
// times on each line is the length of libcutsim's pieces of that line,
// within the chords' shortfall.
TEST(OneReadingEverywhere, ThePreviewTimesTheInterpretersMoves)
{
    Seeded words(1009);
    // Arcs are whole turns from where the tool stands (relative end points).
    const char* const lines[] = {
        "G91 G2 X0 Y0 I{a} J0\nG90",
        "G91 G3 X0 Y0 Z-1 I{a} J0 P{p}\nG90",
        "G18\nG91 G2 X0 Z0 I{a} K0\nG90 G17",
        "G19\nG91 G3 Y0 Z0 J{a} K0\nG90 G17",
        "G1 X{a} Y{b}",
        "G91 G1 X{a}\nG90",
        "G92 X{b}",
        "G92.1",
        "G1 X 1 {p}",
        "G0 Z5\nG99 G81 X{a} Y{b} Z-2 R1\nG80",
        "G20\nG1 Y{p}\nG21",
    };
    for (int k = 0; k < 40; ++k) {
        std::string text = "G21 G90 G1 X0 Y0 Z0 F600\n";
        for (int n = 0; n < 6; ++n) {
            std::string line = lines[words.next(static_cast<int>(std::size(lines)))];
            for (const auto& [key, value] :
                 {std::pair<std::string, std::string>{"{a}", words.number(1, 9)},
                  {"{b}", words.number(-5, 5)},
                  {"{p}", std::to_string(1 + words.next(3))}}) {
                for (std::size_t at = line.find(key); at != std::string::npos; at = line.find(key))
                    line.replace(at, key.size(), value);
            }
            text += line + "\n";
        }
        SCOPED_TRACE(text);
        const cutsim::CNC program(text, "family.nc", false, false, false, false);
        std::map<std::int32_t, double> pieces; // feed length of each line
        glm::vec3 at(0.0f);
        for (const cutsim::CNCMove& move : program.moves) {
            if (move.command != "G0")
                pieces[static_cast<std::int32_t>(move.lineNumber)] +=
                    glm::length(move.programPosition - at);
            at = move.programPosition;
        }
        Controller::GcodeViewer viewer;
        viewer.prepareFromContent(text);
        std::map<std::int32_t, double> timed;
        for (const Controller::TimeSegment& segment : viewer.getTimeSegments()) {
            if (segment.feed > 0.0f)
                timed[segment.line] += segment.distance;
        }
        for (const auto& [line, length] : pieces) {
            SCOPED_TRACE(line);
            if (length < 1e-6)
                continue;
            // Chords fall short of the arc by well under one per cent here.
            EXPECT_NEAR(timed[line], length, 1e-4 + 0.01 * length);
            EXPECT_GE(timed[line] + 1e-4, length);
        }
        for (const auto& [line, length] : timed) {
            if (length > 1e-6) {
                EXPECT_EQ(pieces.count(line), 1u) << "line " << line << " timed but not moved";
            }
        }
        // The header's time and the cut check read the same moves: the
        // preview's estimate at its rapid speed, and a feed that moves.
        const double seconds = viewer.GetEstimatedTotalCuttingTime();
        EXPECT_NEAR(gcode::programSeconds(text, viewer.getFastMoveSpeed()), seconds,
                    1e-4 * seconds + 1e-3);
        bool feeds = false;
        for (const auto& [line, length] : pieces)
            feeds = feeds || length > 1e-6;
        EXPECT_EQ(gcode::programCuts(text), feeds);
    }
}

// Header lines with keys in any order and now and then written twice: each
// header reader finds what cutsim::headerField finds.
TEST(OneReadingEverywhere, HeaderReadersFindWhatTheOneFieldReaderFinds)
{
    Seeded words(1013);
    for (int k = 0; k < 60; ++k) {
        const std::string number = std::to_string(1 + words.next(9));
        const std::string diameter = words.number(1, 12);
        const std::string twice = words.next(2) ? "|diameter=" + words.number(1, 12) : "";
        const std::string tool = ";@KSW|TOOL|number=" + number + "|name=T" + number +
                                 "|type=Flat End|flutelength=20|diameter=" + diameter + twice +
                                 (words.next(2) ? "|name=other|number=77" : "");
        const std::string stock = ";@KSW|STOCK|id=cuboid|length=" + words.number(10, 90) +
                                  "|width=" + words.number(10, 90) +
                                  "|height=" + words.number(5, 20) +
                                  (words.next(2) ? "|length=" + words.number(10, 90) : "");
        SCOPED_TRACE(tool + "\n" + stock);
        const auto field = [](const std::string& line, const char* key) {
            return std::string(*cutsim::headerField(line, key));
        };
        const auto real = [&](const std::string& line, const char* key) {
            const std::string text = field(line, key);
            double value = 0.0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            return value;
        };
        // The Device page's header reader.
        QMap<std::int32_t, QString> names;
        QMap<std::int32_t, ToolPathInfo> paths;
        StockMaterialInfo material;
        gcodeheader::readHeader({QStringLiteral(";@KSW|BEGIN"), QString::fromStdString(tool),
                                 QString::fromStdString(stock), QStringLiteral(";@KSW|END")},
                                names, paths, material);
        const std::int32_t first = std::stoi(field(tool, "number"));
        ASSERT_TRUE(names.contains(first));
        EXPECT_EQ(names.value(first).toStdString(), field(tool, "name"));
        EXPECT_DOUBLE_EQ(material.length, real(stock, "length"));
        // The preview's tool table.
        CNC preview;
        preview.parseLine(tool, 1);
        preview.parseLine(stock, 2);
        ASSERT_EQ(preview.tools.count(first), 1u);
        EXPECT_FLOAT_EQ(preview.tools.at(first).r1,
                        static_cast<float>(real(tool, "diameter")) * 0.5f);
        EXPECT_EQ(preview.stock_length, static_cast<std::int32_t>(real(stock, "length")));
    }
}

} // namespace
