// The stock a road starts with, against parts it cannot hold, by hand in
// the program's window from a fresh data folder with every value at its
// default. The guided rotary road's default bar takes the part's length
// and the supports its Auto Tab adds at the part's ends: no question, a
// program. Elsewhere the fit question proposes the stock that holds the
// part, or moves the part onto the stock where it only lies off it; the
// user presses Apply once, and the road goes on to its toolpaths with the
// part inside the stock, no second question and no stock typed: height
// fields taller than the guided relief road's block, turned parts wider
// than the rotary road's bar, and in a custom project a block
// taller and longer than its stock cut by a 3D pocket on faces picked on
// it, and drawings three quarters off, beside or larger than the stock
// cut by a 2D contour that then stands over the stock.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditProgram.h"
#include "tests/audit/AuditRoads.h"
#include "tests/audit/RunCases.h"

#include "model/CutterChoice.h"
#include "tests/app/window/FeatureBlock.h"
#include "ui/design/ModelStockFit.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

void writeStl(const std::string& path, const std::vector<glm::vec3>& corners)
{
    std::ofstream out(path, std::ios::binary);
    const std::string header(80, '\0');
    out.write(header.data(), 80);
    const auto count = static_cast<std::uint32_t>(corners.size() / 3);
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const float normal[3] = {0.0f, 0.0f, 0.0f};
        out.write(reinterpret_cast<const char*>(normal), 12);
        for (std::size_t k = 0; k < 3; ++k)
            out.write(reinterpret_cast<const char*>(&corners[i + k]), 12);
        const std::uint16_t attribute = 0;
        out.write(reinterpret_cast<const char*>(&attribute), 2);
    }
}

// A part turned about X, 90 to 130 mm long (shorter, as long as and
// longer than the default bar), with a belly and a groove; its radius
// stays within the default bar's unless `wider`, where it reaches 18 to
// 21 mm from the axis (the default bar's is 17.5) over 60 to 90 mm.
std::vector<glm::vec3> turnedPart(std::uint32_t seed, bool wider = false)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float length = wider ? 60.0f + 30.0f * unit(random) : 90.0f + 40.0f * unit(random);
    const float base = (wider ? 17.0f : 11.0f) + 2.0f * unit(random);
    const float belly = 1.0f + (wider ? 1.0f : 2.0f) * unit(random);
    const float groove = length * (0.3f + 0.4f * unit(random));
    const auto radius = [&](float x) {
        const float r = base + belly * std::sin(3.14159265f * x / length);
        return std::fabs(x - groove) < 3.0f ? r - 1.0f : r;
    };
    constexpr int kSides = 64;
    const int steps = static_cast<int>(length);
    const auto at = [&](int i, int k) {
        const float x = length * static_cast<float>(i) / static_cast<float>(steps);
        const float a = 2.0f * 3.14159265f * static_cast<float>(k % kSides) / kSides;
        return glm::vec3(x, radius(x) * std::cos(a), radius(x) * std::sin(a));
    };
    std::vector<glm::vec3> out;
    for (int i = 0; i < steps; ++i)
        for (int k = 0; k < kSides; ++k)
            out.insert(out.end(), {at(i, k), at(i + 1, k), at(i + 1, k + 1), at(i, k),
                                   at(i + 1, k + 1), at(i, k + 1)});
    for (int k = 0; k < kSides; ++k) {
        out.insert(out.end(), {glm::vec3(0.0f), at(0, k + 1), at(0, k)});
        out.insert(out.end(), {glm::vec3(length, 0.0f, 0.0f), at(steps, k), at(steps, k + 1)});
    }
    return out;
}

// A height field 11 to 16 mm tall on a 40 to 80 by 30 to 60 mm base, a
// dome on its top.
std::vector<glm::vec3> tallHeightField(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float sizeX = 40.0f + 40.0f * unit(random);
    const float sizeY = 30.0f + 30.0f * unit(random);
    const float height = 11.0f + 5.0f * unit(random);
    const auto h = [&](float x, float y) {
        const float dx = x / sizeX - 0.5f, dy = y / sizeY - 0.5f;
        return height - 2.0f + 2.0f * std::exp(-8.0f * (dx * dx + dy * dy));
    };
    constexpr int n = 40;
    const auto top = [&](int i, int j) {
        const float x = sizeX * static_cast<float>(i) / n, y = sizeY * static_cast<float>(j) / n;
        return glm::vec3(x, y, h(x, y));
    };
    const auto low = [&](int i, int j) {
        return glm::vec3(sizeX * static_cast<float>(i) / n, sizeY * static_cast<float>(j) / n,
                         0.0f);
    };
    std::vector<glm::vec3> out;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            out.insert(out.end(), {top(i, j), top(i + 1, j), top(i + 1, j + 1), top(i, j),
                                   top(i + 1, j + 1), top(i, j + 1)});
            out.insert(out.end(), {low(i, j), low(i + 1, j + 1), low(i + 1, j), low(i, j),
                                   low(i, j + 1), low(i + 1, j + 1)});
        }
    for (int i = 0; i < n; ++i) {
        out.insert(out.end(),
                   {low(i, 0), low(i + 1, 0), top(i + 1, 0), low(i, 0), top(i + 1, 0), top(i, 0)});
        out.insert(out.end(),
                   {low(i, n), top(i + 1, n), low(i + 1, n), low(i, n), top(i, n), top(i + 1, n)});
        out.insert(out.end(),
                   {low(0, i), top(0, i + 1), low(0, i + 1), low(0, i), top(0, i), top(0, i + 1)});
        out.insert(out.end(),
                   {low(n, i), low(n, i + 1), top(n, i + 1), low(n, i), top(n, i + 1), top(n, i)});
    }
    return out;
}

// A rectangle drawn where its corner (x0, y0) puts it.
QString writeRectangleDxf(const QString& path, double x0, double y0, double width, double height)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                      "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n";
    const double corners[4][2] = {
        {x0, y0}, {x0 + width, y0}, {x0 + width, y0 + height}, {x0, y0 + height}};
    for (const auto& corner : corners)
        text += "10\n" + QByteArray::number(corner[0], 'f', 3) + "\n20\n" +
                QByteArray::number(corner[1], 'f', 3) + "\n";
    text += "0\nENDSEC\n0\nEOF\n";
    file.write(text);
    return path;
}

// A rectangle off the custom project's 100 x 100 stock: three quarters
// off it, off one side, or larger than it.
QString offStockDrawing(const QString& path, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double width = seed % 3 == 2 ? 105.0 + 20.0 * unit(random) : 40.0 + 50.0 * unit(random);
    const double height = 30.0 + 50.0 * unit(random);
    const double x0 = seed % 3 == 1 ? -width * (0.3 + 0.4 * unit(random)) : 100.0 - width / 4.0;
    const double y0 = seed % 3 == 1 ? 10.0 : 100.0 - height / 4.0;
    return writeRectangleDxf(path, x0, y0, width, height);
}

bool isFitQuestion(const ModalSeam::BoxRecord& record)
{
    return record.text.contains(QLatin1String("does not fit its stock"));
}

class DefaultsFitPartRoad : public auditroad::GuidedRoad
{
protected:
    // The fit question's Apply clicked on the real box, grabbed first for
    // the record; every other box goes to the road's own script.
    void answerTheFitQuestionWithApply(const QString& grab)
    {
        scripted = ModalSeam::setBoxAnswerer(
            [this, grab](QDialog& box, const ModalSeam::BoxRecord& record) {
                if (!isFitQuestion(record))
                    return scripted(box, record);
                script.boxes.push_back(record);
                QPushButton* apply = nullptr;
                for (QPushButton* button : box.findChildren<QPushButton*>())
                    if (button->text() == QLatin1String("Apply"))
                        apply = button;
                if (!apply)
                    return 0;
                stockBeforeApply = auditroad::project().stStockInfo;
                partBeforeApply = partBounds();
                box.show();
                byhand::saveGrab(&box, grab);
                applyClicked = byhand::click(apply);
                // What Apply alone did, once the question's caller has taken
                // the stock and before anything else can change it.
                QTimer::singleShot(0, [this] {
                    outsideAfterApply =
                        ModelStockFit::outsideProjectStock(*Interaction::getInstance(), partIds());
                });
                return box.result();
            });
    }
    void TearDown() override
    {
        if (scripted)
            ModalSeam::setBoxAnswerer(std::move(scripted));
        auditroad::GuidedRoad::TearDown();
    }
    // The part's meshes: the 3D models, else the work system's drawings.
    std::vector<std::string> partIds() const
    {
        std::vector<std::string> ids;
        for (const Graphics* model : auditroad::project().lst3DModels)
            for (const std::string& id : model->getMeshesUuidList())
                ids.push_back(id);
        if (ids.empty())
            for (Mesh* outline : drawings())
                ids.push_back(outline->uuid);
        return ids;
    }
    int fitQuestions() const
    {
        return static_cast<int>(
            std::count_if(script.boxes.begin(), script.boxes.end(), isFitQuestion));
    }
    // The fit questions asked, each with Apply, one of them, Apply clicked
    // and the part in its stock from then on.
    void expectOneQuestionApplied(const std::string& where)
    {
        for (const ModalSeam::BoxRecord& record : script.boxes) {
            if (isFitQuestion(record)) {
                EXPECT_TRUE(record.buttons.contains(QStringLiteral("Apply")))
                    << where << ": " << record.text.toStdString();
            }
        }
        EXPECT_EQ(fitQuestions(), 1)
            << where << ": the default stock cannot hold the part" << boxTexts();
        EXPECT_TRUE(applyClicked) << where;
        EXPECT_EQ(outsideAfterApply.toStdString(), "") << where << ": after Apply";
        EXPECT_EQ(ModelStockFit::outsideProjectStock(*Interaction::getInstance(), partIds())
                      .toStdString(),
                  "")
            << where;
    }
    // Each operation the road made, its program as exported.
    static std::vector<audit::ProgramRecord> programs()
    {
        std::vector<audit::ProgramRecord> out;
        for (Paths* path : auditroad::operations())
            if (path->getPathState() == PathState::Success)
                out.push_back(audit::readProgram(
                    Interaction::getInstance()->exportPathsToGcode({path}, false, false)));
        return out;
    }
    // Whether a program cuts: a feed move that goes somewhere.
    static bool cuts(const audit::ProgramRecord& program)
    {
        return std::any_of(program.moves.begin(), program.moves.end(), [](const audit::Move& m) {
            return m.code != 0 && (m.from[0] != m.to[0] || m.from[1] != m.to[1] ||
                                   m.from[2] != m.to[2] || m.from[3] != m.to[3]);
        });
    }
    ModalSeam::BoxAnswerer scripted;
    StockInfo stockBeforeApply;
    glm::AABB partBeforeApply;
    QString outsideAfterApply = QStringLiteral("(not asked)");
    bool applyClicked = false;
};

// The guided relief road: height fields taller than the default block.
class DefaultsFitPart : public DefaultsFitPartRoad,
                        public ::testing::WithParamInterface<std::uint32_t>
{
};

TEST_P(DefaultsFitPart, TheFitQuestionTakesTheStockThatHoldsThePart)
{
    const std::uint32_t seed = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.path().toStdString() + "/field.stl";
    writeStl(file, tallHeightField(seed));
    const std::string where = "relief, seed " + std::to_string(seed);
    ASSERT_TRUE(
        startWithPart(QStringLiteral("3-Axis Relief Carving"), QString::fromStdString(file), true))
        << where;
    answerTheFitQuestionWithApply(QStringLiteral("fit-question-relief"));
    ASSERT_TRUE(walkToToolpaths()) << where << boxTexts();
    expectOneQuestionApplied(where);
    // Apply was the one step: the road typed no stock after it, whatever
    // the recommendation said of the stock blank size.
    EXPECT_FALSE(stockFitted) << where << boxTexts();
    EXPECT_GT(auditroad::generatedOperations(), 0) << where;
    // Generate made a program that cuts, never under the stock Apply took.
    const float bottom = Interaction::getInstance()->getStockAABBInCoord().min.z;
    const std::vector<audit::ProgramRecord> made = programs();
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), cuts)) << where << boxTexts();
    for (const audit::ProgramRecord& program : made)
        for (const audit::Move& move : program.moves)
            if (move.code != 0 && move.heightKnown) {
                EXPECT_GE(move.to[2], bottom - 0.005) << where << ": " << move.text;
            }
}

INSTANTIATE_TEST_SUITE_P(Relief, DefaultsFitPart, ::testing::Values(1u, 2u, 3u));

// The guided rotary road on its default bar: the bar takes the part's
// length and the supports Auto Tab adds at its ends, so the road makes its
// program without a question.
class DefaultsFitPartRotary : public DefaultsFitPartRoad,
                              public ::testing::WithParamInterface<std::uint32_t>
{
};

TEST_P(DefaultsFitPartRotary, TheDefaultBarHoldsThePartAndItsSupports)
{
    const std::uint32_t seed = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.path().toStdString() + "/turned.stl";
    writeStl(file, turnedPart(seed));
    const std::string where = "rotary, seed " + std::to_string(seed);
    ASSERT_TRUE(
        startWithPart(QStringLiteral("4-Axis Rotary Carving"), QString::fromStdString(file), false))
        << where;
    // The road's user types no stock: the default is to hold the part.
    stockFitted = true;
    ASSERT_TRUE(walkToToolpaths()) << where << boxTexts();
    EXPECT_EQ(fitQuestions(), 0) << where << boxTexts();
    EXPECT_GT(auditroad::generatedOperations(), 0) << where;
    std::vector<std::string> everything = partIds();
    for (const std::string& id : design.page->get4DReliefSupportMeshes())
        everything.push_back(id);
    EXPECT_EQ(
        ModelStockFit::outsideProjectStock(*Interaction::getInstance(), everything).toStdString(),
        "")
        << where;
}

// Seeds 4, 5 and 7 in a run of scripts/audit.
INSTANTIATE_TEST_SUITE_P(Rotary, DefaultsFitPartRotary,
                         ::testing::ValuesIn(audit::runCases<std::uint32_t>({1u}, {4u, 5u, 7u})));

// The guided rotary road on a part wider than the default bar: the fit
// question proposes the bar that holds it, Apply takes it in one step (no
// stock typed after it), and Generate makes a program whose rapids all
// pass over the part.
TEST_P(DefaultsFitPartRotary, APartWiderThanTheBarTakesTheBarApplyProposes)
{
    const std::uint32_t seed = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.path().toStdString() + "/wide.stl";
    const std::vector<glm::vec3> part = turnedPart(seed, true);
    writeStl(file, part);
    double reach = 0.0;
    for (const glm::vec3& p : part)
        reach = std::max(reach, std::hypot(double(p.y), double(p.z)));
    const std::string where = "wide rotary, seed " + std::to_string(seed);
    ASSERT_GT(reach, 17.5 + 0.4) << where << ": the part must not fit the default bar";
    ASSERT_TRUE(
        startWithPart(QStringLiteral("4-Axis Rotary Carving"), QString::fromStdString(file), false))
        << where;
    answerTheFitQuestionWithApply(QStringLiteral("fit-question-rotary"));
    ASSERT_TRUE(walkToToolpaths()) << where << boxTexts();
    expectOneQuestionApplied(where);
    EXPECT_FALSE(stockFitted) << where << boxTexts();
    const StockInfo& bar = auditroad::project().stStockInfo;
    EXPECT_GE(bar.StockShape == RoundBar ? bar.diameter / 2.0
                                         : std::min(bar.width, bar.height) / 2.0,
              reach - 0.01)
        << where;
    const std::vector<audit::ProgramRecord> made = programs();
    ASSERT_FALSE(made.empty()) << where << boxTexts();
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), cuts)) << where << boxTexts();
    // A rotary program's Z is the distance from the axis, its X the
    // part's as it lies in the work system: a rapid stays farther from the
    // axis than the part reaches within a cutter's radius of its path.
    const float shift = Interaction::getInstance()->getModelsAABBInCoord(partIds()).min.x;
    const auto reachNear = [&](double low, double high) {
        double most = 0.0;
        for (const glm::vec3& p : part)
            if (p.x + shift >= low && p.x + shift <= high)
                most = std::max(most, std::hypot(double(p.y), double(p.z)));
        return most;
    };
    int overThePart = 0;
    for (const audit::ProgramRecord& program : made)
        for (const audit::Move& move : program.moves) {
            if (move.code != 0 || !move.heightKnown || !move.startKnown)
                continue;
            const auto cutter = program.cutters.find(move.tool);
            const double radius =
                cutter == program.cutters.end() ? 3.175 : cutter->second.diameter / 2.0;
            const double lowest = std::min(move.from[2], move.to[2]);
            const double near = reachNear(std::min(move.from[0], move.to[0]) - radius,
                                          std::max(move.from[0], move.to[0]) + radius);
            overThePart += near > 0.0 ? 1 : 0;
            EXPECT_GE(lowest, near) << where << ": " << move.text;
        }
    EXPECT_GT(overThePart, 0) << where << ": no rapid passed over the part";
}

// Thin parts of the audit's bar families (largest radius 5 to 7 mm) on the
// default 35 mm bar with the default collet: most of the bar is cut away,
// deeper than the flute of every cutter that collet holds. The road still
// makes its program with every value at its default, each stage with a
// cutter of the shipped library in that collet (the finishing one chosen
// on its row where the road says none qualifies on metal).
class DefaultsFitPartThinRotary
    : public DefaultsFitPartRoad,
      public ::testing::WithParamInterface<std::pair<audit::Family, std::uint32_t>>
{
};

TEST_P(DefaultsFitPartThinRotary, TheDefaultsMakeAProgram)
{
    const auto [family, seed] = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeThinBarPart(family, seed, folder.path().toStdString());
    ASSERT_TRUE(startWithPart(QStringLiteral("4-Axis Rotary Carving"),
                              QString::fromStdString(part.file), false))
        << part.description;
    stockFitted = true;
    ASSERT_TRUE(walkToToolpaths()) << part.description << boxTexts();
    EXPECT_EQ(fitQuestions(), 0) << part.description << boxTexts();
    const std::vector<Paths*> made = auditroad::operations();
    ASSERT_GE(made.size(), 2u) << part.description << boxTexts();
    for (const Paths* path : made) {
        EXPECT_EQ(path->getPathState(), PathState::Success)
            << part.description << ": " << path->getPathName().toStdString() << boxTexts();
        const QList<Tool*> tools = path->getTools();
        EXPECT_TRUE(std::all_of(tools.begin(), tools.end(), isChosenCutter))
            << part.description << ": " << path->getPathName().toStdString();
    }
    EXPECT_EQ(auditroad::generatedOperations(), static_cast<int>(made.size()))
        << part.description << boxTexts();
    // No collet was ticked: the default one holds every cutter.
    EXPECT_TRUE(colletAdvised.isEmpty()) << part.description << boxTexts();
    for (const ModalSeam::BoxRecord& box : script.boxes)
        EXPECT_FALSE(box.text.contains(QLatin1String("none satisfy")))
            << part.description << ": " << box.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Thin, DefaultsFitPartThinRotary,
    // CI takes one part of each bar family; scripts/audit the other seeds.
    ::testing::ValuesIn(audit::runCases<std::pair<audit::Family, std::uint32_t>>(
        {{audit::Family::Revolution, 1u}, {audit::Family::Section, 1u}},
        {{audit::Family::Revolution, 2u},
         {audit::Family::Revolution, 3u},
         {audit::Family::Section, 2u}})),
    [](const testing::TestParamInfo<std::pair<audit::Family, std::uint32_t>>& info) {
        return std::string(audit::familyName(info.param.first)) + "_" +
               std::to_string(info.param.second);
    });

// The custom three-axis project, whose operations are made one by one:
// the feature block (taller and longer than the default stock) for a 3D
// pocket, and drawings off the stock for a 2D contour.
class DefaultsFitPartCustom : public DefaultsFitPartRoad,
                              public ::testing::WithParamInterface<std::pair<bool, std::uint32_t>>
{
protected:
    // The toolpath's box in the work system.
    glm::AABB toolpathBox(const Paths& operation) const
    {
        Scene& scene = *design.scene;
        glm::mat4 toFrame(1.0f);
        if (AxisNodeMesh* frame = scene.getCoordinateById(scene.currentCoordinateId))
            toFrame = glm::inverse(frame->worldMatrix);
        glm::AABB box;
        for (const auto& [number, ids] : operation.getMapGcodeMeshesUuid())
            for (const std::string& id : ids)
                if (Mesh* mesh = scene.getMeshById(id))
                    for (const glm::vec3& corner :
                         mesh->getWorldBounds().getCorners(glm::vec3(0.0f)))
                        box.extend(glm::vec3(toFrame * glm::vec4(corner, 1.0f)));
        return box;
    }
};

TEST_P(DefaultsFitPartCustom, TheFitQuestionTakesTheStockThatHoldsThePart)
{
    const auto [drawing, seed] = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString mode = QStringLiteral("Custom 3-Axis Machining");
    const std::string where =
        std::string(drawing ? "custom drawing" : "custom block") + ", seed " + std::to_string(seed);
    if (drawing) {
        ASSERT_TRUE(startWithDrawing(mode, offStockDrawing(folder.filePath("off.dxf"), seed)))
            << where;
        ASSERT_TRUE(pickDrawing()) << where;
    } else {
        // Its bosses and pocket within the flute of the custom panel's
        // cutter, from the block's top.
        featureblock::Block block = featureblock::blockOf(seed);
        block.height = block.body + 3.0;
        block.pocketDepth = 6.0;
        const std::string file = folder.path().toStdString() + "/block.step";
        ASSERT_TRUE(featureblock::writeBlock(block, file)) << where;
        ASSERT_TRUE(startWithPart(mode, QString::fromStdString(file), true)) << where;
        // The pocket's floor beside its island, where the block now lies.
        facePoints.push_back(partBounds().min + glm::vec3(block.pocketX0 + 3.0,
                                                          (block.pocketY0 + block.pocketY1) / 2,
                                                          block.body - block.pocketDepth));
    }
    answerTheFitQuestionWithApply(drawing ? QStringLiteral("fit-question-custom-drawing")
                                          : QStringLiteral("fit-question-custom-block"));
    ASSERT_TRUE(
        customOperation(drawing ? QStringLiteral("2D Contour") : QStringLiteral("3D Pocket"),
                        QStringLiteral("Flat End 3.175 mm")))
        << where;
    expectOneQuestionApplied(where);
    ASSERT_EQ(auditroad::generatedOperations(), 1) << where;
    // The cut stands over the stock: the outline's contour within a
    // cutter's width of its sides.
    const glm::AABB cut = toolpathBox(*auditroad::operations().back());
    const glm::AABB stock = Interaction::getInstance()->getStockAABBInCoord();
    const float reach = drawing ? 3.175f : 0.0f;
    EXPECT_GE(cut.min.x, stock.min.x - reach) << where;
    EXPECT_GE(cut.min.y, stock.min.y - reach) << where;
    EXPECT_LE(cut.max.x, stock.max.x + reach) << where;
    EXPECT_LE(cut.max.y, stock.max.y + reach) << where;
}

// Undo after the fit question's Apply: one Ctrl+Z, and the stock and the
// part are back as they stood when the question was asked; Redo takes the
// fitted stock again. Then a length typed in the set-up panel: one Ctrl+Z
// puts the stock and the panel's field back.
class DefaultsFitPartUndo : public DefaultsFitPartRoad,
                            public ::testing::WithParamInterface<std::uint32_t>
{
protected:
    static bool sameStock(const StockInfo& a, const StockInfo& b)
    {
        return a.StockShape == b.StockShape && std::fabs(a.length - b.length) < 1e-6 &&
               std::fabs(a.width - b.width) < 1e-6 && std::fabs(a.height - b.height) < 1e-6;
    }
    static bool sameBox(const glm::AABB& a, const glm::AABB& b)
    {
        return glm::length(a.min - b.min) < 1e-3f && glm::length(a.max - b.max) < 1e-3f;
    }
    bool press(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : design.page;
        QTest::keyClick(target, key, Qt::ControlModifier);
        return true;
    }
};

TEST_P(DefaultsFitPartUndo, ApplyIsOneStepThatUndoTakesBackWhole)
{
    const std::uint32_t seed = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string where = "custom block, seed " + std::to_string(seed);
    featureblock::Block block = featureblock::blockOf(seed);
    block.height = block.body + 3.0;
    block.pocketDepth = 6.0;
    const std::string file = folder.path().toStdString() + "/block.step";
    ASSERT_TRUE(featureblock::writeBlock(block, file)) << where;
    ASSERT_TRUE(startWithPart(QStringLiteral("Custom 3-Axis Machining"),
                              QString::fromStdString(file), true))
        << where;
    facePoints.push_back(partBounds().min + glm::vec3(block.pocketX0 + 3.0,
                                                      (block.pocketY0 + block.pocketY1) / 2,
                                                      block.body - block.pocketDepth));
    answerTheFitQuestionWithApply(QStringLiteral("fit-question-undo"));
    ASSERT_TRUE(customOperation(QStringLiteral("3D Pocket"), QStringLiteral("Flat End 3.175 mm")))
        << where;
    expectOneQuestionApplied(where);
    const StockInfo fitted = auditroad::project().stStockInfo;
    const glm::AABB placed = partBounds();
    ASSERT_FALSE(sameStock(fitted, stockBeforeApply)) << where;

    // The window active again, as a user's is when they press a key in it
    // (a box closed under Xvfb leaves none active).
    window->activateWindow();
    ASSERT_TRUE(testwait::pumpUntil("the window active",
                                    [&] { return QApplication::activeWindow() == window; }));
    press(Qt::Key_Z);
    EXPECT_TRUE(testwait::pumpUntil("the stock back", [&] {
        return sameStock(auditroad::project().stStockInfo, stockBeforeApply);
    })) << where;
    EXPECT_TRUE(sameBox(partBounds(), partBeforeApply))
        << where << ": the part is not where it lay before Apply";
    const glm::AABB drawn = Interaction::getInstance()->getStockAABBInCoord();
    EXPECT_NEAR(drawn.max.x - drawn.min.x, stockBeforeApply.length, 1e-3) << where;

    press(Qt::Key_Y);
    EXPECT_TRUE(testwait::pumpUntil("the fitted stock again", [&] {
        return sameStock(auditroad::project().stStockInfo, fitted);
    })) << where;
    EXPECT_TRUE(sameBox(partBounds(), placed)) << where;
}

// A length typed in the custom project's set-up panel is one undo step:
// Ctrl+Z puts the stock, the drawn stock and the panel's field back.
TEST_F(DefaultsFitPartUndo, ATypedStockSizeIsOneStepThatUndoTakesBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    featureblock::Block block = featureblock::blockOf(1);
    block.height = 8.0;
    block.body = 5.0;
    const std::string file = folder.path().toStdString() + "/block.step";
    ASSERT_TRUE(featureblock::writeBlock(block, file));
    ASSERT_TRUE(startWithPart(QStringLiteral("Custom 3-Axis Machining"),
                              QString::fromStdString(file), false));
    QWidget* panel = roadsteps::shownNamed(design.page, QStringLiteral("wgtCusProjectInfo"));
    ASSERT_TRUE(panel);
    const StockInfo before = auditroad::project().stStockInfo;
    const glm::AABB partBefore = partBounds();
    window->activateWindow();
    ASSERT_TRUE(testwait::pumpUntil("the window active",
                                    [&] { return QApplication::activeWindow() == window; }));
    QWidget* length = byhand::find(panel, QStringLiteral("dspbLength"));
    ASSERT_TRUE(length && byhand::scrollTo(length));
    const QString typed = QString::number(before.length + 37.0);
    ASSERT_TRUE(byhand::type(length, typed));
    ASSERT_TRUE(testwait::pumpUntil("the stock typed", [&] {
        return std::fabs(auditroad::project().stStockInfo.length - typed.toDouble()) < 1e-6;
    }));

    press(Qt::Key_Z);
    EXPECT_TRUE(testwait::pumpUntil(
        "the stock back", [&] { return sameStock(auditroad::project().stStockInfo, before); }));
    const glm::AABB drawn = Interaction::getInstance()->getStockAABBInCoord();
    EXPECT_NEAR(drawn.max.x - drawn.min.x, before.length, 1e-3);
    EXPECT_TRUE(sameBox(partBounds(), partBefore));
    auto* field = qobject_cast<UnitDoubleSpinBox*>(length);
    ASSERT_TRUE(field);
    EXPECT_NEAR(field->getValue(), before.length, 1e-6) << "the panel shows the stock it had";
}

INSTANTIATE_TEST_SUITE_P(Custom, DefaultsFitPartUndo, ::testing::Values(0u, 2u));

INSTANTIATE_TEST_SUITE_P(Custom, DefaultsFitPartCustom,
                         ::testing::Values(std::pair{false, 0u}, std::pair{false, 1u},
                                           std::pair{false, 2u}, std::pair{true, 1u},
                                           std::pair{true, 2u}, std::pair{true, 3u},
                                           std::pair{true, 4u}),
                         [](const testing::TestParamInfo<std::pair<bool, std::uint32_t>>& info) {
                             return std::string(info.param.first ? "drawing" : "block") + "_" +
                                    std::to_string(info.param.second);
                         });

} // namespace

// The guided 3D road's set-up page after the fit question's Apply: Back to
// it shows the stock as it now is, its height and its size list, not the
// shipped 100 x 100 x 10 block the question replaced.
TEST_F(DefaultsFitPartUndo, BackToTheSetUpPageShowsTheAppliedStock)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    featureblock::Block block = featureblock::blockOf(3);
    block.height = 15.0;
    block.body = 12.0;
    block.ledgeTop = 6.0;
    block.pocketDepth = 4.0;
    const std::string file = folder.path().toStdString() + "/block.step";
    ASSERT_TRUE(featureblock::writeBlock(block, file));
    ASSERT_TRUE(
        startWithPart(QStringLiteral("3D Model Machining"), QString::fromStdString(file), true));
    answerTheFitQuestionWithApply(QStringLiteral("fit-question-back"));
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_TRUE(stack);
    QWidget* next = roadsteps::shownNamed(design.page, QStringLiteral("btnTxtMainNext"));
    ASSERT_TRUE(next && byhand::click(next));
    ASSERT_TRUE(testwait::pumpUntil("the page after the set-up", [&] {
        return stack->currentIndex() > 0;
    })) << boxTexts();
    const StockInfo fitted = auditroad::project().stStockInfo;
    ASSERT_GT(fitted.height, 10.0 + 1e-6);

    QWidget* back = roadsteps::shownNamed(design.page, QStringLiteral("btnBcak"));
    ASSERT_TRUE(back && byhand::click(back));
    ASSERT_TRUE(testwait::pumpUntil("the set-up page", [&] { return stack->currentIndex() == 0; }));
    EXPECT_EQ(fitQuestions(), 1) << boxTexts();
    EXPECT_TRUE(applyClicked);
    QWidget* panel = roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt"));
    ASSERT_TRUE(panel);
    const auto* height = panel->findChild<UnitDoubleSpinBox*>(QStringLiteral("dspbHeight"));
    ASSERT_TRUE(height);
    EXPECT_NEAR(height->getValue(), fitted.height, 1e-6);
    const auto* sizes = panel->findChild<QComboBox*>(QStringLiteral("cmbMaterial_3"));
    ASSERT_TRUE(sizes);
    EXPECT_FALSE(sizes->currentText().contains(QLatin1String("x 10 mm")))
        << sizes->currentText().toStdString();
    byhand::saveGrab(window, QStringLiteral("setup-after-apply"));
}
