// The board contour the alignment measures is the board's outline, on
// both sides, wherever the board lies in its files: boards written here
// at several offsets and sizes, placed on 100 x 80 x 1.6 stock whose Top
// frame starts at the stock's front-left corner as a new PCB project's
// does, so that the files' own coordinates and the world's differ by half
// the stock. Every box of a placed layer, the sides' placement centres,
// the datum pair and the outcome of the Bottom page's automatic alignment
// are read as the program leaves them, with no synchronisation by the
// test: a box over meshes some of which still sit where the files put
// them measures the outline plus half the stock (86 x 66 mm for a 36 x 26
// mm board).
#include "tests/pcb/PcbAlignmentFixture.h"

#include "geometry/Aabb.h"
#include "pcb/services/outline/PCBOutlineSideMapping.h"
#include "scene/AxisNodeMesh.h"

#include <QRandomGenerator>

#include <vector>

namespace {

using Side = PCBExecutionSide;

// Where the program puts the Top frame of a new board: the stock's
// front-left corner on its top face.
const glm::vec3 kTopOrigin(-50.0f, -40.0f, 0.8f);
constexpr double kTolerance = 0.01;

struct Board
{
    glm::dvec2 low; // the outline's lower-left corner in the files
    glm::dvec2 size;
};

QByteArray boardHeader(const char* function)
{
    return QByteArray("G04 Alignment contour board*\n%TF.FileFunction,") + function +
           "*%\n%FSLAX46Y46*%\n%MOMM*%\n%LPD*%\n%ADD10C,1.600000*%\n%ADD11C,0.100000*%\n";
}

QByteArray boardPoint(const glm::dvec2& p)
{
    return "X" + QByteArray::number(qRound64(p.x * 1e6)) + "Y" +
           QByteArray::number(qRound64(p.y * 1e6));
}

class PcbAlignmentContour : public PcbAlignmentFixture
{
protected:
    void SetUp() override
    {
        PcbAlignmentFixture::SetUp();
        facade.changeCoordinateCenter(top->getUuid(), kTopOrigin);
    }

    // The board's files: two Top pads and a track, one Bottom pad, the
    // outline; imported, mapped as proposed and placed.
    void placeBoard(const Board& board)
    {
        const glm::dvec2 a = board.low + board.size * 0.25;
        const glm::dvec2 b = board.low + board.size * 0.7;
        const QByteArray top = boardHeader("Copper,L1,Top") + "D11*\n" + boardPoint(a) + "D02*\n" +
                               boardPoint(b) + "D01*\nD10*\n" + boardPoint(a) + "D03*\n" +
                               boardPoint(b) + "D03*\nM02*\n";
        const QByteArray bottom =
            boardHeader("Copper,L2,Bot") + "D10*\n" + boardPoint(a) + "D03*\nM02*\n";
        const glm::dvec2 high = board.low + board.size;
        QByteArray outline =
            boardHeader("Profile,NP") + "D11*\n" + boardPoint(board.low) + "D02*\n";
        for (const glm::dvec2& p :
             {glm::dvec2(high.x, board.low.y), high, glm::dvec2(board.low.x, high.y), board.low})
            outline += boardPoint(p) + "D01*\n";
        outline += "M02*\n";
        const QStringList files = {write("contour-top.gtl", top),
                                   write("contour-bottom.gbl", bottom),
                                   write("contour-outline.gko", outline)};
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
        QString error;
        ASSERT_TRUE(
            PCBSourceService::reconcileCoordinatePlacement(projectRecord(), &pcbScene, &error))
            << error.toStdString();
        PCBSourceService::refreshBoardMode(pcb());
        ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
    }

    // The box of every mesh a layer lists, as the scene answers it.
    glm::AABB sideBox(const char* file, Side side)
    {
        glm::AABB box;
        for (Mesh* mesh : meshesOf(file, side))
            box.extend(mesh->getWorldBounds());
        return box;
    }

    static void expectBox(const glm::AABB& box, const glm::dvec2& low, const glm::dvec2& size,
                          const std::string& what)
    {
        ASSERT_FALSE(box.isEmpty()) << what;
        EXPECT_NEAR(box.min.x, low.x, kTolerance) << what;
        EXPECT_NEAR(box.min.y, low.y, kTolerance) << what;
        EXPECT_NEAR(box.max.x - box.min.x, size.x, kTolerance) << what << " width";
        EXPECT_NEAR(box.max.y - box.min.y, size.y, kTolerance) << what << " height";
    }
    static void expectInside(const glm::AABB& inner, const glm::AABB& outer,
                             const std::string& what)
    {
        ASSERT_FALSE(inner.isEmpty()) << what;
        EXPECT_GE(inner.min.x, outer.min.x - kTolerance) << what;
        EXPECT_GE(inner.min.y, outer.min.y - kTolerance) << what;
        EXPECT_LE(inner.max.x, outer.max.x + kTolerance) << what;
        EXPECT_LE(inner.max.y, outer.max.y + kTolerance) << what;
    }
    static glm::AABB datumBox(const PCBAlignmentDatum& datum)
    {
        return glm::AABB(glm::vec3(float(datum.minX), float(datum.minY), 0.0f),
                         glm::vec3(float(datum.maxX), float(datum.maxY), 0.0f));
    }

    // Both sides measured on the board as placed, then the Bottom side
    // aligned by its page and measured again.
    void checkBoard(const Board& board)
    {
        ASSERT_NO_FATAL_FAILURE(placeBoard(board));
        const std::string name =
            "board at (" + std::to_string(board.low.x) + ", " + std::to_string(board.low.y) +
            "), " + std::to_string(board.size.x) + " x " + std::to_string(board.size.y);
        // The Top frame reads the files' own coordinates.
        const glm::dvec2 topLow = board.low + glm::dvec2(kTopOrigin);
        const glm::AABB topOutline = sideBox("contour-outline.gko", Side::Top);
        expectBox(topOutline, topLow, board.size, name + ": Top outline");
        expectBox(sideBox("contour-outline.gko", Side::Bottom),
                  sideBox("contour-outline.gko", Side::Bottom).min, board.size,
                  name + ": Bottom outline");
        expectInside(sideBox("contour-top.gtl", Side::Top), topOutline, name + ": Top copper");

        glm::vec3 centre(0.0f);
        ASSERT_TRUE(sidePlacementCenter(project(), Side::Top, scene(), centre));
        expectInside(glm::AABB(centre, centre), topOutline, name + ": Top placement centre");

        const PCBAlignmentDatumPair pair =
            PCBSourceService::alignmentDatumPair(project(), scene(), nullptr);
        ASSERT_TRUE(pair.matched) << name << ": " << pair.message.toStdString();
        expectBox(datumBox(pair.top), topLow, board.size, name + ": Top datum");
        expectBox(datumBox(pair.bottom), glm::dvec2(pair.bottom.minX, pair.bottom.minY), board.size,
                  name + ": Bottom datum");

        makePages();
        stack->setCurrentWidget(bottomPage);
        ASSERT_TRUE(
            PCBSourceService::activateExecutionSide(projectRecord(), Side::Bottom, &pcbScene));
        controller->runAutoAlignment(true);
        EXPECT_EQ(pcb().bottomFace.alignmentState, PCBAlignmentState::Aligned)
            << name << ": " << pcb().bottomFace.alignmentMessage.toStdString();
        const PCBAlignmentDatumPair aligned =
            PCBSourceService::alignmentDatumPair(project(), scene(), nullptr);
        expectBox(datumBox(aligned.bottom), topLow, board.size, name + ": aligned Bottom datum");
        expectBox(sideBox("contour-outline.gko", Side::Bottom), topLow, board.size,
                  name + ": aligned Bottom outline");
        expectInside(sideBox("contour-bottom.gbl", Side::Bottom), topOutline,
                     name + ": aligned Bottom copper");
        ASSERT_TRUE(sidePlacementCenter(project(), Side::Bottom, scene(), centre));
        expectInside(glm::AABB(centre, centre), topOutline, name + ": Bottom placement centre");
    }
};

class PcbAlignmentContourBoards : public PcbAlignmentContour,
                                  public ::testing::WithParamInterface<Board>
{
};

TEST_P(PcbAlignmentContourBoards, TheContourIsTheOutlineOnBothSides)
{
    checkBoard(GetParam());
}

INSTANTIATE_TEST_SUITE_P(PcbAlignmentContour, PcbAlignmentContourBoards,
                         ::testing::Values(Board{{0, 0}, {36, 26}}, Board{{5, 3}, {36, 26}},
                                           Board{{-20, -12}, {30, 25}}, Board{{35, 35}, {30, 25}},
                                           Board{{12, 7}, {70, 55}}));

// Boards of seeded sizes and offsets, off the stock centre and in it.
TEST_F(PcbAlignmentContour, SeededBoardsKeepTheirContour)
{
    QRandomGenerator random(183);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Board board{{random.bounded(-30, 40), random.bounded(-25, 30)},
                          {random.bounded(15, 60), random.bounded(10, 45)}};
        TearDown();
        SetUp();
        checkBoard(board);
    }
}

} // namespace
