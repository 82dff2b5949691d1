#pragma once
// A two-sided board written in code goes through import, alignment and
// the Design page's generation with the recommended copper cutters on
// both sides; each side's copper job is then judged against the copper as
// gerbv draws the layer file: no cutting move brings its tool within its
// radius of copper, every copper feature is enclosed by the cut, and no
// stretch of the cut is run twice. The mapping from a side's machining
// frame to the file's coordinates is the copper layer's own placement.
// Links: pcb_workflow, design_page, workspace, render, resources, library.

#include "tests/library/LibraryDbFixture.h"
#include "tests/pcb/GerbvCopper.h"
#include "tests/pcb/PcbBoardJobFixture.h"
#include "tests/support/ModalScript.h"

#include <glm/mat4x4.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct IsolationBoard
{
    QByteArray top;    // Top copper file text
    QByteArray bottom; // Bottom copper file text
    QByteArray outline;
    QByteArray drills;
    // The window gerbv draws the copper over (file millimetres).
    glm::dvec2 low{0.0};
    glm::dvec2 high{0.0};
};

// What the judge found on one side's copper job.
struct IsolationVerdict
{
    int cuts = 0;            // cutting moves
    int intoCopper = 0;      // cutting moves that bring the tool within its radius of copper
    int centreInCopper = 0;  // cutting moves whose tool centre runs over copper
    int features = 0;        // copper features (connected copper) in the picture
    int unenclosed = 0;      // features the cut leaves joined to another or to the board's edge
    double worstMm = 0.0;    // deepest reach of a tool into its radius of copper
    double cutMm = 0.0;      // length of the cutting moves
    double retracedMm = 0.0; // length of cutting moves run before at the same depth
    double hours = 0.0;      // the cutting moves at their feeds
    std::string firstBreach;
};

class PcbIsolationBoardFixture : public PcbBoardJobFixture
{
protected:
    void TearDown() override
    {
        if (shipped) {
            CutterLibraryStore::tool_list.setTool_list({});
            CutterLibraryStore::tool_list_customer.setTool_list({});
            shipped.reset();
        }
        PcbBoardJobFixture::TearDown();
    }
    // The cutter library a fresh data folder starts with, in place of the
    // test library, and the board's stock of its FR-4 laminate.
    void useShippedLibrary();
    // The board imported, aligned and its copper generated on both sides
    // with the cutters the recommendation picks.
    void generateBoard(const IsolationBoard& board, const QString& stem,
                       const QStringList& toolIds = {});
    // The machining frame of `side` to the millimetres of the layer file
    // `file`, through that layer's placement; false when it has none.
    bool frameToFile(Side side, const QString& file, glm::dmat4& toFile);
    // The copper job of `side` judged against gerbv's drawing of `file`.
    IsolationVerdict judge(Side side, const QString& file, const IsolationBoard& board);

    // An outline rectangle in millimetres, format 4.6.
    static QByteArray outlineRectangle(const glm::dvec2& low, const glm::dvec2& high);
    static QByteArray drillFile(const std::vector<std::pair<glm::dvec2, double>>& holesMm);

    std::unique_ptr<librarytest::LibraryFile> shipped;
    // A box the generation raises is a failure of its own; it is answered
    // "no" and reported.
    ModalScript boxes;
    QString topFile;
    QString bottomFile;
    QString topPath;
    QString bottomPath;
};
