#pragma once
// Seeded STEP blocks written by FreeCAD (tests/data/step-freecad/
// make_blocks.py, run by its freecadcmd at test time): a STEP writer other
// than ours, whose files lay out their faces, loops, placements and
// document structure its own way. Each block holds the five hole kinds of
// HoleKindLayout.h in a row along its front half, a pocket with an island
// and a boss in its back half, on some seeds a ledge along the back, and
// some top edges chamfered; its top face at z = 0. The package
// freecad-python3 (scripts/setup) brings freecadcmd; without it the tests
// that need these blocks skip, saying so.

#include "tests/support/HoleKindLayout.h"
#include "tests/support/TestPaths.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace brenwick::test::freecad {

struct Box2
{
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

struct WrittenBlock
{
    unsigned seed = 0;
    std::string step;       // the file FreeCAD wrote
    holekinds::Block holes; // the block's size and its holes, x and y in the file's frame
    double x0 = 0.0, y0 = 0.0, z0 = 0.0; // the box's lowest corner
    double chamferWidth = 0.0, chamferHeight = 0.0;
    int edges = 0; // front, right, back, left: the first `edges` chamfered
    Box2 pocket;   // from the top down to pocketDepth
    double pocketDepth = 0.0;
    Box2 island; // standing in the pocket up to the top
    double bossX = 0.0, bossY = 0.0, bossDiameter = 0.0, bossTop = 0.0;
    bool ledge = false; // the back strip from ledgeY stepped down ledgeDepth
    double ledgeY = 0.0, ledgeDepth = 0.0;
    std::string writer; // how FreeCAD wrote it: bare, object, container (-refined)

    std::string name() const
    {
        return "FreeCAD block " + std::to_string(seed) + " (" + writer + ")";
    }
};

// Where freecadcmd is, or empty.
inline QString program()
{
    return QStandardPaths::findExecutable(QStringLiteral("freecadcmd"));
}

// Why the blocks cannot be written here, or empty.
inline std::string unavailable()
{
    if (program().isEmpty())
        return "freecadcmd is not installed (Debian package freecad-python3, see scripts/setup): "
               "the blocks written by FreeCAD are not tried";
    return {};
}

inline bool parse(const std::string& text, WrittenBlock& b)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        row.imbue(std::locale::classic());
        std::string key;
        row >> key;
        if (key == "block") {
            row >> b.holes.length >> b.holes.width >> b.holes.height >> b.x0 >> b.y0 >> b.z0 >>
                b.chamferWidth >> b.chamferHeight >> b.edges;
        } else if (key == "hole") {
            std::string kind;
            holekinds::Hole h;
            row >> kind >> h.x >> h.y >> h.diameter >> h.wallDepth >> h.stepDiameter >> h.stepDepth;
            if (kind == "blind")
                h.kind = holekinds::Kind::Blind;
            else if (kind == "through")
                h.kind = holekinds::Kind::Through;
            else if (kind == "drillpoint")
                h.kind = holekinds::Kind::DrillPoint;
            else if (kind == "counterbored")
                h.kind = holekinds::Kind::Counterbored;
            else if (kind == "countersunk")
                h.kind = holekinds::Kind::Countersunk;
            else
                return false;
            b.holes.holes.push_back(h);
        } else if (key == "pocket") {
            row >> b.pocket.x0 >> b.pocket.y0 >> b.pocket.x1 >> b.pocket.y1 >> b.pocketDepth;
        } else if (key == "island") {
            double top = 0.0;
            row >> b.island.x0 >> b.island.y0 >> b.island.x1 >> b.island.y1 >> top;
        } else if (key == "boss") {
            row >> b.bossX >> b.bossY >> b.bossDiameter >> b.bossTop;
        } else if (key == "ledge") {
            b.ledge = true;
            row >> b.ledgeY >> b.ledgeDepth;
        } else if (key == "writer") {
            row >> b.writer;
        } else if (!key.empty()) {
            return false;
        }
        if (!key.empty() && row.fail())
            return false;
    }
    return b.holes.holes.size() == 5 && b.holes.height > 0.0;
}

// The seeds' blocks written into `folder` by one run of freecadcmd and read
// back; false with `error` set when FreeCAD failed or wrote nothing usable.
// `narrow`: bores of 2 to 5 mm (HoleKindLayout.h's seededBlock).
inline bool writeBlocks(const std::vector<unsigned>& seeds, const std::string& folder,
                        std::vector<WrittenBlock>& blocks, std::string& error, bool narrow = false)
{
    std::string list;
    for (unsigned seed : seeds)
        list += std::to_string(seed) + " ";
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FREECAD_BLOCK_SEEDS"), QString::fromStdString(list));
    env.insert(QStringLiteral("FREECAD_BLOCK_DIR"), QString::fromStdString(folder));
    env.insert(QStringLiteral("FREECAD_BLOCK_NARROW"), narrow ? QStringLiteral("1") : QString());
    // FreeCAD keeps its settings below HOME: the folder's own, not the
    // user's.
    env.insert(QStringLiteral("HOME"), QString::fromStdString(folder));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program(), {QString::fromStdString(std::string(testDataDir()) +
                                                 "/step-freecad/make_blocks.py")});
    // Until it ends: it writes a block in a tenth of a second.
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0) {
        error = "freecadcmd failed: " + run.readAll().toStdString();
        return false;
    }
    const std::string said = run.readAll().toStdString();
    for (unsigned seed : seeds) {
        WrittenBlock b;
        b.seed = seed;
        const std::string base = folder + "/block-" + std::to_string(seed);
        b.step = base + ".step";
        std::ifstream in(base + ".txt");
        std::stringstream text;
        text << in.rdbuf();
        if (!QFileInfo::exists(QString::fromStdString(b.step)) || !parse(text.str(), b)) {
            error = "FreeCAD wrote no usable block for seed " + std::to_string(seed) + ": " + said;
            return false;
        }
        blocks.push_back(b);
    }
    return true;
}

} // namespace brenwick::test::freecad
