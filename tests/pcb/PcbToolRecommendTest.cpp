// Cutters picked for the PCB processes from the official library groups:
// per role and size, slot widths, hole-size rounding, engraving widths and
// the copper-isolation pair over a board's copper.

#include "tests/pcb/PcbCutterLibrary.h"
#include "tests/pcb/PcbProjectFixture.h"

#include "model/Tool.h"
#include "model/Tools.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/toolpath/PCBToolRecommendationService.h"
#include "render/core/Geometry.h"
#include "scene/MeshType.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using pcbtest::LibraryCutter;
using pcbtest::PcbCutterLibrary;
using Role = PCBToolRole;
using Service = PCBToolRecommendationService;
using Side = PCBExecutionSide;
using Points = std::vector<glm::vec3>;

// Returns eight points, two per edge, because layer() draws them as separate line segments. The
// modulo closes the loop: at i = 3 the segment runs from (x0, y1) back to (x0, y0).
Points box(float x0, float y0, float x1, float y1)
{
    const glm::vec3 c[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    Points out;
    for (int i = 0; i < 4; ++i) {
        out.push_back(c[i]);
        out.push_back(c[(i + 1) % 4]);
    }
    return out;
}

// The type is the raw number the service sorts tools by. In these tests 5 is a drill, 3 an
// engraver and 1 a flat or corn bit. The default diameter serves the cases where the size plays no
// part.
Tool tool(const QString& id, const QString& name, int type, double diameter = 1.0)
{
    Tool t;
    t.setId(id);
    t.setToolName(name);
    t.setToolType(type);
    t.setDiameter(diameter);
    return t;
}

Tools group(const QString& name, const QList<Tool>& tools)
{
    Tools g;
    g.setId(name);
    g.setName(name);
    g.setTools(tools);
    return g;
}

// Keeps the order of the list, so a comparison against the result also checks the order of the
// candidates.
QStringList ids(const QList<Tool>& tools)
{
    QStringList out;
    for (const Tool& t : tools)
        out << t.getId();
    return out;
}

// Each test chooses a cutter library, draws layers on the Top side as needed and asks the service.
// The outline tables are shared state outside the fixture, so they are reset on both sides of a
// test.
class PcbToolRecommend : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        PCBOutlineSelectionTables::reset();
        pcb().boardMode = PCBBoardMode::SingleTop;
    }
    void TearDown() override
    {
        // The library goes before the base fixture is torn down, the reverse of the order in which
        // the two were set up.
        library.reset();
        PCBOutlineSelectionTables::reset();
        PcbProjectFixture::TearDown();
    }

    // Call this or ownLibrary() once per test. A second call would build the new library before
    // the assignment destroys the old one.
    void standardLibrary() { library = std::make_unique<PcbCutterLibrary>(); }
    // Starts without the official groups. The test adds a group, puts cutters into it by the
    // group's key, and calls load() before it asks the service for anything.
    PcbCutterLibrary& ownLibrary()
    {
        library = std::make_unique<PcbCutterLibrary>(false);
        return *library;
    }

    // Builds what an imported and confirmed Top file leaves behind: line meshes in the scene, a
    // layer naming them by uuid, and a source record pointing at the layer by id. All three links
    // are needed to get from the record to the drawn contours.
    void layer(const QString& id, PCBLayerType type, const std::vector<Points>& meshes)
    {
        auto* graphics = new Graphics();
        graphics->setId(nextId++);
        graphics->setName(id);
        graphics->setType(static_cast<GraphicsType>(2));
        std::vector<std::string> uuids;
        for (const Points& points : meshes) {
            auto* geometry = new Geometry();
            geometry->drawMode = Geometry::kLines;
            geometry->position.data = points;
            auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
            scene()->add("pcb", mesh);
            uuids.push_back(mesh->uuid);
        }
        graphics->setMeshesUuidList(uuids);
        // The list is a copy, so the longer one has to be written back with setGraphics().
        QList<Graphics*> layers = top->getGraphics();
        layers.append(graphics);
        top->setGraphics(layers);
        PCBSourceRecord record;
        record.sourceId = id;
        record.layerType = type;
        record.sourceSide = PCBSourceSide::Top;
        record.executionSide = Side::Top;
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Confirmed");
        // This id ties the record to the drawn layer. It comes from nextId, which grows with each
        // layer, so an outline and a copper layer in one test cannot be confused.
        record.objectReference.graphicsId = graphics->getId();
        pcb().sources.append(record);
    }
    void board(float w, float h) { layer("outline", PCBLayerType::Outline, {box(0, 0, w, h)}); }
    // Two 1.6 mm pads `gap` apart, somewhere inside a 50 × 40 board.
    void padsWithGap(float gap)
    {
        // The pads face each other along their full 1.6 mm height, so the smallest clearance
        // equals the gap. With a gap of 0.3 the first pad ends at x = 11.6 and the second runs
        // from 11.9 to 13.5.
        board(50, 40);
        layer("copper", PCBLayerType::Copper,
              {box(10, 10, 11.6f, 11.6f), box(11.6f + gap, 10, 13.2f + gap, 11.6f)});
    }
    // Asks for the Top side. The progress values are collected if the caller passes a vector and
    // dropped otherwise.
    PCBCopperToolRecommendation recommend(std::vector<int>* heard = nullptr)
    {
        return Service::recommendCopperTools(scene(), project(), Side::Top, [heard](int p) {
            if (heard)
                heard->push_back(p);
        });
    }

    std::unique_ptr<PcbCutterLibrary> library;
    int nextId = 40;
};

} // namespace

// A positive size has to match a cutter closely; the nearest one is not good enough. 0.80005 still
// finds the 0.8 mm drill, but 0.85 finds nothing, and neither does a 2.0 mm outline cutter. A role
// number without candidates gives an empty id.
TEST_F(PcbToolRecommend, EachRoleFindsItsCutterBySize)
{
    standardLibrary();
    struct Case
    {
        Role role;
        double size;
        QString id;
    };
    const Case cases[] = {
        // Sizes of 0 or less: dowel pins at 2.0 mm, slot and outline cutters
        // at 1.0 mm, the first candidate of every other role.
        {Role::RegistrationPinDrilling, 0, PcbCutterLibrary::drillId(2.0)},
        {Role::HoleDrilling, 0, PcbCutterLibrary::drillId(0.3)},
        {Role::HoleDrilling, -1, PcbCutterLibrary::drillId(0.3)},
        {Role::SoldermaskRemoval, 0, PcbCutterLibrary::maskRemoverId()},
        {Role::CopperIsolation, 0, PcbCutterLibrary::vBitId()},
        {Role::SlotMilling, 0, PcbCutterLibrary::cornId(1.0)},
        {Role::OutlineCutting, 0, PcbCutterLibrary::cornId(1.0)},
        {Role::HoleDrilling, 0.8, PcbCutterLibrary::drillId(0.8)},
        {Role::HoleDrilling, 0.80005, PcbCutterLibrary::drillId(0.8)},
        {Role::HoleDrilling, 0.85, QString()},
        {Role::RegistrationPinDrilling, 3.0, PcbCutterLibrary::drillId(3.0)},
        {Role::SlotMilling, 1.5, PcbCutterLibrary::cornId(1.5)},
        {Role::OutlineCutting, 0.6, PcbCutterLibrary::cornId(0.6)},
        {Role::OutlineCutting, 2.0, QString()},
        {static_cast<Role>(9), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.role) << " at " << c.size);
        EXPECT_EQ(Service::recommendToolId(c.role, c.size), c.id);
    }
}

// The last number of a cutter is its drill diameter. At 0.0 the plain diameter counts, so "plain"
// is found at 0.7. Once it is set it replaces the diameter: "stepped" is found at 0.9 and not at
// 3.175.
TEST_F(PcbToolRecommend, ADrillWithoutADrillDiameterIsSizedByItsDiameter)
{
    PcbCutterLibrary& own = ownLibrary();
    own.group("g", "Drills");
    own.cutter("g", {"plain", "Plain drill", 5, 0.7, 0, 118, 59, 0.0});
    own.cutter("g", {"stepped", "Stepped drill", 5, 3.175, 0, 118, 59, 0.9});
    own.load();
    EXPECT_EQ(Service::recommendToolId(Role::HoleDrilling, 0.7), "plain");
    EXPECT_EQ(Service::recommendToolId(Role::HoleDrilling, 0.9), "stepped");
    EXPECT_EQ(Service::recommendToolId(Role::HoleDrilling, 3.175), "");
}

// A type 1 tool is a corn bit if its group or its own name says so, in any letter case. That lets
// in "Plain 0.8" from the corn group and "My corn bits 1.4" from the end mills, but not "Flat
// 1.2". The tool type still counts: the engraver in the corn group goes to copper isolation.
TEST_F(PcbToolRecommend, CandidatesByGroupAndToolName)
{
    const QList<Tools> groups = {
        group("cORN mILL", {tool("corn-group", "Plain 0.8", 1, 0.8), tool("", "No id", 1),
                            tool("corn-engraver", "Engraver", 3)}),
        group("End Mills", {tool("plain-flat", "Flat 1.2", 1, 1.2),
                            tool("named-flat", "My corn bits 1.4", 1, 1.4)}),
        group(QString::fromUtf8("阻焊层去除刀"), {tool("mask-group", "Wide engraver", 3)}),
        group("Engravers", {tool("mask-named", "Solder mask removal 2", 3),
                            tool("engraver", "V 20", 3), tool("drill", "Drill", 5)}),
    };
    EXPECT_EQ(ids(Service::candidateToolsForRole(groups, Role::SlotMilling)),
              QStringList({"corn-group", "named-flat"}));
    EXPECT_EQ(ids(Service::candidateToolsForRole(groups, Role::OutlineCutting)),
              QStringList({"corn-group", "named-flat"}));
    // The two roles for type 3 tools exclude each other. An engraver marked for the solder mask,
    // by its group or by its name, is missing from the copper isolation list below.
    EXPECT_EQ(ids(Service::candidateToolsForRole(groups, Role::SoldermaskRemoval)),
              QStringList({"mask-group", "mask-named"}));
    EXPECT_EQ(ids(Service::candidateToolsForRole(groups, Role::CopperIsolation)),
              QStringList({"corn-engraver", "engraver"}));
    EXPECT_EQ(ids(Service::candidateToolsForRole(groups, Role::HoleDrilling)),
              QStringList({"drill"}));
    // No candidate: a tool without an id.
    EXPECT_TRUE(Service::toolForRole(groups, Role::SlotMilling, 5.0).getId().isEmpty());
    EXPECT_TRUE(Service::toolForRole({}, Role::HoleDrilling, 0).getId().isEmpty());
    // The first candidate is the 0.8 mm bit, so this answer comes from the size and not from the
    // order.
    EXPECT_EQ(Service::toolForRole(groups, Role::SlotMilling, 1.4).getId(), "named-flat");
}

// Halves round up as written in decimal. 1.005 is stored slightly below its written value, and
// 1.005 * 100 comes out just under 100.5, so simply rounding that product would give 1.00 instead
// of 1.01. Negative and non-finite sizes become 0.
TEST_F(PcbToolRecommend, HoleSizesRoundToAHundredth)
{
    const struct
    {
        double in, out;
    } cases[] = {{0.8, 0.8},
                 {1.005, 1.01},
                 {0.004, 0.0},
                 {0.005, 0.01},
                 {-1.0, 0.0},
                 {0.0, 0.0},
                 {std::numeric_limits<double>::quiet_NaN(), 0.0},
                 {std::numeric_limits<double>::infinity(), 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_DOUBLE_EQ(Service::roundedHoleSizeMm(c.in), c.out);
    }
}

// Unlike recommendToolId(), which gives the 1.5 mm bit for a 1.5 mm slot, this lookup needs a bit
// narrower than the slot. After rounding, a lead of 0.01 mm is too little and 0.02 mm is enough:
// 0.61 finds nothing, 0.62 finds the 0.6 mm bit. 1.499 rounds to 1.50 and so gets the 1.0 mm bit.
TEST_F(PcbToolRecommend, SlotWidthsPickACornBit)
{
    standardLibrary();
    const struct
    {
        double width;
        QString id;
    } cases[] = {// A bit as wide as the slot finds nothing to pocket: the next
                 // narrower one, none below the narrowest.
                 {0.59, QString()},
                 {0.6, QString()},
                 // Widths count to 0.01 mm: 0.612 mm as 0.61 mm.
                 {0.612, QString()},
                 {0.62, PcbCutterLibrary::cornId(0.6)},
                 {0.99, PcbCutterLibrary::cornId(0.6)},
                 {1.0, PcbCutterLibrary::cornId(0.6)},
                 {1.02, PcbCutterLibrary::cornId(1.0)},
                 {1.2, PcbCutterLibrary::cornId(1.0)},
                 {1.499, PcbCutterLibrary::cornId(1.0)},
                 {1.52, PcbCutterLibrary::cornId(1.5)},
                 {3.0, PcbCutterLibrary::cornId(1.5)},
                 {0.0, QString()},
                 {std::numeric_limits<double>::quiet_NaN(), QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Service::recommendSlotToolId(c.width), c.id);
    }
}

// The width is the tip plus twice the depth times the tangent of the half angle, capped at the
// tool's diameter. A full angle of 0 makes the half angle count; otherwise the full angle is
// halved, so 30 and 15 give the same width.
TEST_F(PcbToolRecommend, EngravingWidthsAtADepth)
{
    Tool halfOnly = tool("v", "V", 3, 3.175);
    halfOnly.setAngle(0);
    halfOnly.setHalfAngle(15);
    halfOnly.setTipDiameter(0.1);
    const double expected = 0.1 + 0.1 * std::tan(15.0 * M_PI / 180.0);
    EXPECT_NEAR(Service::engravingWidthAtDepth(halfOnly, 0.05), expected, 1e-12);
    EXPECT_NEAR(expected, 0.1268, 1e-4);
    Tool full = halfOnly;
    full.setAngle(30);
    full.setHalfAngle(0);
    EXPECT_NEAR(Service::engravingWidthAtDepth(full, 0.05), expected, 1e-12);
    // Deep enough to pass the tool's diameter: the diameter.
    Tool narrow = full;
    // Uncapped, the width at 1.0 mm would be 0.1 + 2 tan 15°, about 0.636 mm.
    narrow.setDiameter(0.2);
    EXPECT_DOUBLE_EQ(Service::engravingWidthAtDepth(narrow, 1.0), 0.2);

    // Infinity stands for a width that cannot be worked out. It is larger than any gap, so it
    // cannot be mistaken for a very fine cut.
    const double inf = std::numeric_limits<double>::infinity();
    Tool noAngle = halfOnly;
    noAngle.setHalfAngle(90);
    Tool noTip = full;
    noTip.setTipDiameter(0);
    EXPECT_EQ(Service::engravingWidthAtDepth(noAngle, 0.05), inf);
    EXPECT_EQ(Service::engravingWidthAtDepth(noTip, 0.05), inf);
    EXPECT_EQ(Service::engravingWidthAtDepth(full, 0.0), inf);
    EXPECT_EQ(Service::engravingWidthAtDepth(full, std::nan("")), inf);
}

// Copper alone is refused, and so is copper with an outline while the board mode is unknown. The
// mode is changed after the outline is added, so the second refusal can come from the mode alone.
TEST_F(PcbToolRecommend, CopperToolsWaitForAConfirmedOutline)
{
    standardLibrary();
    layer("copper", PCBLayerType::Copper, {box(10, 10, 11, 11)});
    PCBCopperToolRecommendation r = recommend();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Confirm the PCB outline before recommending copper tools.");
    EXPECT_TRUE(r.toolIds.isEmpty());
    // A mapped outline on a board without a mode has no outline side.
    board(50, 40);
    pcb().boardMode = PCBBoardMode::Unknown;
    r = recommend();
    EXPECT_EQ(r.error, "Confirm the PCB outline before recommending copper tools.");
}

// 50 × 40 mm leaves plenty to clear, so the corn bit joins the engraver. The list runs from the
// clearing tool to the engraver, which is why other tests read the engraver with last(). The V-bit
// needs 0.1368 mm of the 0.3 mm gap.
TEST_F(PcbToolRecommend, ABoardWithRoomGetsTheCornBitFirst)
{
    standardLibrary();
    padsWithGap(0.3f);
    std::vector<int> heard;
    const PCBCopperToolRecommendation r = recommend(&heard);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.toolIds, QStringList({PcbCutterLibrary::cornId(1.0), PcbCutterLibrary::vBitId()}));
    EXPECT_TRUE(r.secondToolRecommended);
    EXPECT_TRUE(r.engravingToolRecommended);
    EXPECT_TRUE(r.coverageAnalysed);
    EXPECT_FALSE(r.clearanceAnalysed);
    EXPECT_TRUE(r.warning.isEmpty());
    EXPECT_FALSE(heard.empty());
}

// The board has 144 mm² even before the pads are taken off. The 0.3 mm gap, from x = 6 to 6.3,
// still lets the V-bit through, so the size of the board is what drops the corn bit.
TEST_F(PcbToolRecommend, ASmallBoardGetsTheEngraverAlone)
{
    standardLibrary();
    // 12 × 12 mm: less than 200 mm² for any tool to clear.
    board(12, 12);
    layer("copper", PCBLayerType::Copper, {box(5, 5, 6, 6), box(6.3f, 5, 7.3f, 6)});
    const PCBCopperToolRecommendation r = recommend();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.toolIds, QStringList({PcbCutterLibrary::vBitId()}));
    EXPECT_TRUE(r.coverageAnalysed);
    EXPECT_FALSE(r.secondToolRecommended);
}

// At 0.05 mm the tips of 0.1, 0.2 and 0.4 mm cut 0.1268, 0.2268 and 0.4268 mm. With the 0.01 mm
// margin the 0.2 mm tip is the widest to pass a 0.3 mm gap. Two tools have that tip, and the one
// listed first wins. The missing corn bit gives a warning, not a failure.
TEST_F(PcbToolRecommend, TheWidestPassingEngraverWinsTheFirstAmongEquals)
{
    PcbCutterLibrary& own = ownLibrary();
    own.group("g", "Engravers");
    own.cutter("g", {"tip-0.1", "V 0.1", 3, 3.175, 0.1, 30, 15});
    own.cutter("g", {"tip-0.2-a", "V 0.2 a", 3, 3.175, 0.2, 30, 15});
    own.cutter("g", {"tip-0.4", "V 0.4", 3, 3.175, 0.4, 30, 15});
    own.cutter("g", {"tip-0.2-b", "V 0.2 b", 3, 3.175, 0.2, 30, 15});
    own.load();
    padsWithGap(0.3f);
    const PCBCopperToolRecommendation r = recommend();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.toolIds.last(), "tip-0.2-a");
    // No corn bit in this library.
    EXPECT_EQ(r.toolIds.size(), 1);
    EXPECT_EQ(r.warning,
              "The 1.0 mm Corn tool was not found; only the engraving tool was recommended.");
}

TEST_F(PcbToolRecommend, ClearancesNoEngraverFits)
{
    // The V-bit cuts 0.1268 mm at 0.05 mm and is listed with 0.01 mm more:
    // a 0.13 mm gap is wide enough for the tool but not for the margin.
    standardLibrary();
    padsWithGap(0.13f);
    PCBCopperToolRecommendation r = recommend();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.clearanceAnalysed);
    EXPECT_FALSE(r.clearanceBelowTrigger);
    // The gap is the difference of two float coordinates, so it is compared with a tolerance.
    EXPECT_NEAR(r.minClearanceMm, 0.13, 1e-4);
    EXPECT_EQ(r.error, "No engraving tool fits the minimum 0.130 mm copper clearance at a depth "
                       "of 0.05 mm.");
}

// A gap below the narrowest cut, here 0.1 against 0.1268 mm, still gets a tool and sets
// clearanceBelowTrigger. The 0.13 mm gap of the previous test lies between that cut and its margin
// and is refused. The narrowest tool is listed second, so taking the first one would fail.
TEST_F(PcbToolRecommend, AGapNarrowerThanEveryEngraverTakesTheNarrowest)
{
    PcbCutterLibrary& own = ownLibrary();
    own.group("g", "Engravers");
    own.cutter("g", {"tip-0.2", "V 0.2", 3, 3.175, 0.2, 30, 15});
    own.cutter("g", {"tip-0.1", "V 0.1", 3, 3.175, 0.1, 30, 15});
    own.load();
    padsWithGap(0.1f);
    const PCBCopperToolRecommendation r = recommend();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.clearanceAnalysed);
    EXPECT_TRUE(r.clearanceBelowTrigger);
    EXPECT_EQ(r.toolIds.last(), "tip-0.1");
}

TEST_F(PcbToolRecommend, ACopperDepthFromTheProcess)
{
    // 0.2 mm deep the V-bit cuts 0.1 + 0.4 tan 15° ≈ 0.207 mm: no longer
    // through a 0.21 mm gap that it cuts at the default 0.05 mm.
    standardLibrary();
    padsWithGap(0.21f);
    // The same gap passes first at the default depth, where 0.1368 mm is needed. The refusal below
    // therefore comes from the strategy's depth.
    ASSERT_TRUE(recommend().ok);
    PCBLayerStrategyInfo copper;
    copper.executionSide = Side::Top;
    copper.layerType = PCBLayerType::Copper;
    // At this depth the cut of about 0.207 mm is still below the gap. With the 0.01 mm margin it
    // needs about 0.217 mm, which is too much.
    copper.parameters.insert("endDepthMm", 0.2);
    pcb().layerStrategies.append(copper);
    const PCBCopperToolRecommendation r = recommend();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "No engraving tool fits the minimum 0.210 mm copper clearance at a depth "
                       "of 0.20 mm.");
}
