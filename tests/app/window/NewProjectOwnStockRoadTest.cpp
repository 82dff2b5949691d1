// New projects one after another, each with a part of its own size added
// through the left menu, on every road: a project starts from the set-up
// its mode's last project left, and the part stays inside the stock once
// the user types a stock height that holds it, wherever the remembered,
// taller stock had put it. Only input events reach the widgets; boxes and
// file dialogs are answered by the modal seam.
#include "app/window/ApplicationStyle.h"
#include "model/Graphics.h"
#include "project/ProjectDefaultConfigManager.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"
#include "project/StockShapeType.h"
#include "scene/Mesh.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/ModelStockFit.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMessageBox>
#include <QPair>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// A round part: along Z (a disc, for a block) or along X (a rod, for a
// bar), `across` wide and `along` long, in 48 facets.
void writeRoundPart(const std::string& path, float across, float along, bool alongX)
{
    constexpr int kSides = 48;
    const float r = across / 2.0f;
    const auto at = [&](int k, float h) {
        const float a = 6.2831853f * static_cast<float>(k % kSides) / kSides;
        const float u = r * std::cos(a), v = r * std::sin(a);
        return alongX ? glm::vec3(h, u, v) : glm::vec3(u, v, h);
    };
    const auto axis = [&](float h) { return alongX ? glm::vec3(h, 0, 0) : glm::vec3(0, 0, h); };
    std::vector<glm::vec3> t;
    for (int k = 0; k < kSides; ++k) {
        t.insert(t.end(), {at(k, 0), at(k + 1, 0), at(k + 1, along), at(k, 0), at(k + 1, along),
                           at(k, along)});
        t.insert(t.end(), {axis(0), at(k + 1, 0), at(k, 0)});
        t.insert(t.end(), {axis(along), at(k, along), at(k + 1, along)});
    }
    std::ofstream out(path, std::ios::binary);
    const std::string header(80, '\0');
    out.write(header.data(), 80);
    const auto count = static_cast<std::uint32_t>(t.size() / 3);
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const float normal[3] = {0.0f, 0.0f, 0.0f};
        out.write(reinterpret_cast<const char*>(normal), 12);
        for (std::size_t k = 0; k < 3; ++k)
            out.write(reinterpret_cast<const char*>(&t[i + k]), 12);
        const std::uint16_t attribute = 0;
        out.write(reinterpret_cast<const char*>(&attribute), 2);
    }
}

struct Road
{
    const char* mode;
    SchemeType scheme;
    bool bar;
    bool custom;
};

class NewProjectOwnStock : public WindowFixture, public ::testing::WithParamInterface<Road>
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        applyApplicationStyle(*qApp);
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        resetFacadeState();
    }
    static std::vector<std::string> partIds()
    {
        std::vector<std::string> ids;
        for (const Graphics* model : ProjectManager::getInstance().getProjectInfo().lst3DModels)
            for (const std::string& id : model->getMeshesUuidList())
                ids.push_back(id);
        return ids;
    }
    QWidget* setupPanel() const
    {
        for (const char* name : {"wgtCusProjectInfo", "pageStockWgt"})
            if (QWidget* panel = roadsteps::shownNamed(window, QLatin1String(name)))
                return panel;
        return nullptr;
    }
    std::string said() const { return roadsteps::saidInBoxes(script); }
    // How far the part reaches out of the project's stock, as the fit
    // question says it; empty inside.
    static std::string outside()
    {
        return ModelStockFit::outsideProjectStock(*Interaction::getInstance(), partIds())
            .toStdString();
    }
};

// The height of the stock the mode's remembered set-up holds (a bar's
// section for the four-axis modes); -1 while none is written.
double rememberedHeight(SchemeType scheme, bool bar)
{
    QFile file(ProjectDefaultConfigManager::getInstance()->configFilePath(scheme));
    if (!file.open(QIODevice::ReadOnly))
        return -1.0;
    const QJsonObject size =
        QJsonDocument::fromJson(file.readAll()).object()["workblank"].toObject()["size"].toObject();
    const QJsonValue height = (bar ? size["square"].toObject() : size)["height"];
    return height.isDouble() ? height.toDouble() : -1.0;
}

// Seeded round parts of sizes far apart, each in a new project of the
// road's mode after the one before left its set-up with Next: a part the
// remembered stock's sizes hold lies inside it as added, and once a stock
// height that holds it is typed (a bar's section), every part lies inside.
TEST_P(NewProjectOwnStock, EachPartStaysInItsStockOnceItsHeightIsTyped)
{
    const Road road = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(showProgramWindow(1400, 950));
    roadsteps::DesignPage design;
    std::mt19937 random(1031u + static_cast<std::uint32_t>(road.scheme));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Large, small, larger than the first, small again.
    const float scale[] = {1.0f, 0.25f, 1.2f, 0.3f};
    for (int i = 0; i < 4; ++i) {
        const float across = (road.bar ? 30.0f : 48.0f) * scale[i] * (0.9f + 0.2f * unit(random));
        const float along = road.bar
                                ? 60.0f * (0.8f + 0.4f * unit(random))
                                : std::max(3.0f, 24.0f * scale[i] * (0.8f + 0.4f * unit(random)));
        const std::string file = folder.path().toStdString() + "/part" + std::to_string(i) + ".stl";
        writeRoundPart(file, across, along, road.bar);
        const std::string where = std::string(road.mode) + ", part " + std::to_string(i) + " (" +
                                  std::to_string(across) + " across, " + std::to_string(along) +
                                  " long)";
        SCOPED_TRACE(where);
        if (i == 0) {
            ASSERT_TRUE(roadsteps::newSchemeProject(*window, QLatin1String(road.mode), design));
        } else {
            ASSERT_TRUE(
                roadsteps::newProjectByKeys(*window, script, QLatin1String(road.mode), design));
        }
        script.answerFile({QString::fromStdString(file)});
        Mesh* model = nullptr;
        ASSERT_TRUE(roadsteps::addModel(design, model)) << said();
        const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
        // What the part needs of the stock: a block its footprint and
        // thickness, a bar its length and section.
        const double section =
            stock.StockShape == RoundBar ? stock.diameter : std::min(stock.width, stock.height);
        const bool held =
            road.bar ? stock.length >= along && section >= across
                     : stock.length >= across && stock.width >= across && stock.height >= along;
        if (held) {
            EXPECT_EQ(outside(), "") << "as added, on the remembered stock " << stock.length
                                     << " x " << stock.width << " x " << stock.height;
        }

        QWidget* panel = setupPanel();
        ASSERT_NE(panel, nullptr);
        window->activateWindow();
        ASSERT_TRUE(testwait::pumpUntil("the window active",
                                        [&] { return QApplication::activeWindow() == window; }));
        const double typed = std::ceil(road.bar ? across : along) + 1.0;
        const bool round = stock.StockShape == RoundBar;
        QStringList fields;
        if (round)
            fields << QStringLiteral("dspbDiameter");
        else if (road.bar)
            fields << QStringLiteral("dspbWidth") << QStringLiteral("dspbHeight");
        else
            fields << QStringLiteral("dspbHeight");
        for (const QString& field : fields) {
            QWidget* input = byhand::find(panel, field);
            ASSERT_TRUE(input && byhand::scrollTo(input) &&
                        byhand::type(input, QString::number(typed)))
                << field.toStdString();
        }
        ASSERT_TRUE(testwait::pumpUntil("the height typed", [&] {
            return std::fabs((round ? stock.diameter : stock.height) - typed) < 1e-6;
        }));
        EXPECT_EQ(outside(), "") << "with the height " << typed << " typed, on the stock "
                                 << stock.length << " x " << stock.width << " x " << stock.height;

        // Next leaves the set-up the next project starts from.
        ASSERT_TRUE(byhand::click(design.page, road.custom ? QStringLiteral("btnMainCusNext")
                                                           : QStringLiteral("btnTxtMainNext")));
        ASSERT_TRUE(testwait::pumpUntil("the set-up remembered", [&] {
            return std::fabs(rememberedHeight(road.scheme, road.bar) - typed) < 1e-6;
        })) << said();
    }
}

// The stock's sizes and the part's place in it: how far the part's top
// lies under the stock's top (a block), or the part's reach from the axis
// against the bar's radius.
struct Placed
{
    StockInfo stock;
    float underTop = 0.0f;
};

Placed placedNow(bool bar)
{
    Interaction& facade = *Interaction::getInstance();
    std::vector<std::string> ids;
    for (const Graphics* model : ProjectManager::getInstance().getProjectInfo().lst3DModels)
        for (const std::string& id : model->getMeshesUuidList())
            ids.push_back(id);
    Placed placed;
    placed.stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const glm::AABB models = facade.getModelsAABBInCoord(ids);
    const glm::AABB stock = facade.getStockAABBInCoord();
    placed.underTop = bar ? 0.0f : stock.max.z - models.max.z;
    return placed;
}

// A part brought into a new project starts from the stock a fresh start
// gives it, whatever stock the mode's last project left: one far larger
// (the part deep under its top, out of the cutters' reach) or one smaller
// than the part. Over seeded round parts on every road that takes a
// model: the same sizes and the same place under the top as on a fresh
// data folder, and the part inside.
TEST_P(NewProjectOwnStock, EachPartStartsFromItsFreshStock)
{
    const Road road = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(showProgramWindow(1400, 950));
    roadsteps::DesignPage design;
    std::mt19937 random(307u + 11u * static_cast<std::uint32_t>(road.scheme));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float across = (road.bar ? 24.0f : 40.0f) * (0.8f + 0.4f * unit(random));
    const float along =
        road.bar ? 60.0f * (0.8f + 0.4f * unit(random)) : 6.0f + 10.0f * unit(random);
    const std::string file = folder.path().toStdString() + "/part.stl";
    writeRoundPart(file, across, along, road.bar);
    SCOPED_TRACE(std::string(road.mode) + ", a part " + std::to_string(across) + " across, " +
                 std::to_string(along) + " long");

    ASSERT_TRUE(roadsteps::newSchemeProject(*window, QLatin1String(road.mode), design));
    script.answerFile({QString::fromStdString(file)});
    Mesh* model = nullptr;
    ASSERT_TRUE(roadsteps::addModel(design, model)) << said();
    const Placed fresh = placedNow(road.bar);
    ASSERT_EQ(outside(), "") << "on a fresh data folder";

    // What the last project leaves: a stock three times the part's size,
    // then one under half of it.
    const struct
    {
        const char* name;
        double section; // the block's length and width, the bar's section
        double height;  // the block's height, the bar's length
    } remembered[] = {
        {"larger", std::ceil(3.0 * across), std::ceil(3.0 * along)},
        {"smaller", std::ceil(0.4 * across), std::max(2.0, std::ceil(0.4 * along))},
    };
    for (const auto& last : remembered) {
        SCOPED_TRACE(std::string("after a ") + last.name + " remembered stock");
        QWidget* panel = setupPanel();
        ASSERT_NE(panel, nullptr);
        window->activateWindow();
        ASSERT_TRUE(testwait::pumpUntil("the window active",
                                        [&] { return QApplication::activeWindow() == window; }));
        const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
        const bool round = stock.StockShape == RoundBar;
        QList<QPair<QString, double>> fields;
        if (round)
            fields << qMakePair(QStringLiteral("dspbDiameter"), last.section);
        else
            fields << qMakePair(QStringLiteral("dspbWidth"), last.section);
        if (road.bar && !round)
            fields << qMakePair(QStringLiteral("dspbHeight"), last.section);
        if (!road.bar)
            fields << qMakePair(QStringLiteral("dspbLength"), last.section)
                   << qMakePair(QStringLiteral("dspbHeight"), last.height);
        else
            fields << qMakePair(QStringLiteral("dspbLength"), last.height);
        for (const auto& field : fields) {
            QWidget* input = byhand::find(panel, field.first);
            ASSERT_TRUE(input && byhand::scrollTo(input) &&
                        byhand::type(input, QString::number(field.second)))
                << field.first.toStdString();
        }
        const double typedSection = round ? stock.diameter : stock.width;
        ASSERT_TRUE(testwait::pumpUntil("the stock typed", [&] {
            return std::fabs((round ? stock.diameter : stock.width) - last.section) < 1e-6;
        })) << typedSection;
        // A part the stock no longer holds is asked about: it goes on as
        // it lies, and Next leaves the set-up behind.
        script.answer(QMessageBox::Yes);
        ASSERT_TRUE(byhand::click(design.page, road.custom ? QStringLiteral("btnMainCusNext")
                                                           : QStringLiteral("btnTxtMainNext")));
        ASSERT_TRUE(testwait::pumpUntil("the set-up remembered", [&] {
            return std::fabs(rememberedHeight(road.scheme, road.bar) -
                             (road.bar ? last.section : last.height)) < 1e-6;
        })) << said();
        script.dropUnused();

        ASSERT_TRUE(roadsteps::newProjectByKeys(*window, script, QLatin1String(road.mode), design));
        script.answerFile({QString::fromStdString(file)});
        ASSERT_TRUE(roadsteps::addModel(design, model)) << said();
        const Placed now = placedNow(road.bar);
        EXPECT_EQ(now.stock.StockShape, fresh.stock.StockShape);
        EXPECT_DOUBLE_EQ(now.stock.length, fresh.stock.length);
        if (now.stock.StockShape == RoundBar) {
            EXPECT_DOUBLE_EQ(now.stock.diameter, fresh.stock.diameter);
        } else {
            EXPECT_DOUBLE_EQ(now.stock.width, fresh.stock.width);
            EXPECT_DOUBLE_EQ(now.stock.height, fresh.stock.height);
        }
        EXPECT_NEAR(now.underTop, fresh.underTop, 0.01);
        EXPECT_EQ(outside(), "");
    }
}

std::string roadName(const ::testing::TestParamInfo<Road>& info)
{
    static const char* const names[] = {"Relief", "Model3D", "Custom3Axis", "Rotary",
                                        "Custom4Axis"};
    return names[info.index];
}

const Road kRoads[] = {
    {"3-Axis Relief Carving", SchemeType::Relief3D, false, false},
    {"3D Model Machining", SchemeType::CNC3D, false, false},
    {"Custom 3-Axis Machining", SchemeType::Custom3D, false, true},
    {"4-Axis Rotary Carving", SchemeType::Relief4D, true, false},
    {"Custom 4-Axis Machining", SchemeType::Custom4D, true, true},
};

INSTANTIATE_TEST_SUITE_P(Roads, NewProjectOwnStock, ::testing::ValuesIn(kRoads), roadName);

} // namespace
