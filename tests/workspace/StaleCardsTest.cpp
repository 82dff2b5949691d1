// A made toolpath holds for the origin, stock and placement it was made
// on. A table of changes, each made on a fresh project of two drawings in
// two layers with a card on each (and one with no chosen object, which
// machines every drawing): every card the change touches turns stale with
// words that say what changed, every other one stays as it was. Stale cards
// are written with their reason and read back; a project stored before
// staleness existed reads as before. A contour measured off a model turns
// stale when the model moves and its outline follows the model.
#include "workspace/StaleCards.h"
#include "model/Contour3DPath.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/workspace/FacadeScene.h"
#include "workspace/OutlinesFollowModel.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

struct StaleProject
{
    StaleProject()
    {
        layerA = work.group(MeshType::Vector2D);
        layerB = work.group(MeshType::Vector2D);
        drawingA = work.box(MeshType::Vector2D, glm::vec3(10, 10, 0), glm::vec3(30, 20, 0), layerA);
        drawingB = work.box(MeshType::Vector2D, glm::vec3(50, 40, 0), glm::vec3(70, 60, 0), layerB);
        auto* system = new Coordinates;
        system->setUuid(work.coordinateId);
        system->setOriginPoint(OriginPoint(0));
        auto* first = new Graphics;
        first->setMeshesUuidList({layerA->uuid, drawingA->uuid});
        auto* second = new Graphics;
        second->setMeshesUuidList({layerB->uuid, drawingB->uuid});
        system->setGraphics({first, second});
        onA = card("on A", {drawingA->uuid});
        onB = card("on B", {drawingB->uuid});
        onAll = card("on every drawing", {});
        failed = card("failed", {drawingA->uuid});
        system->setPath({onA, onB, onAll, failed});
        project.lstCoordinate.insert(0, system);
        for (Paths* path : system->getPath()) {
            StaleCards::record(*work.scene(), project, *path);
            path->setPathState(PathState::Success);
        }
        failed->setPathState(PathState::Failed);
    }

    static Paths* card(const QString& name, std::vector<std::string> ids)
    {
        auto* path = new Paths;
        path->setPathName(name);
        path->setSelectedMeshesUuid(std::move(ids));
        return path;
    }

    Coordinates& system() { return *project.lstCoordinate.value(0); }

    facadetest::FacadeScene work;
    ProjectInfo project;
    Mesh* layerA = nullptr;
    Mesh* layerB = nullptr;
    Mesh* drawingA = nullptr;
    Mesh* drawingB = nullptr;
    Paths* onA = nullptr;
    Paths* onB = nullptr;
    Paths* onAll = nullptr;
    Paths* failed = nullptr;
};

struct Change
{
    const char* what;
    std::function<void(StaleProject&)> make;
    // The cards made stale, by name; every other keeps its state.
    std::vector<QString> stale;
    // A word the reason holds.
    QString says;
};

const std::vector<Change>& changes()
{
    static const std::vector<Change> table = {
        {"the origin point chosen anew",
         [](StaleProject& p) { p.system().setOriginPoint(OriginPoint(2)); },
         {"on A", "on B", "on every drawing"},
         "work origin"},
        {"the work system moved on the stock",
         [](StaleProject& p) {
             p.work.scene()->changeCoordinateCenter(p.work.coordinateId, glm::vec3(50, 50, 0));
         },
         {"on A", "on B", "on every drawing"},
         "work origin"},
        {"the stock made longer",
         [](StaleProject& p) { p.project.stStockInfo.length += 20.0; },
         {"on A", "on B", "on every drawing"},
         "stock"},
        {"the stock made round",
         [](StaleProject& p) { p.project.stStockInfo.StockShape = RoundBar; },
         {"on A", "on B", "on every drawing"},
         "stock"},
        {"layer B moved whole, as a card's Apply moves it",
         [](StaleProject& p) { p.layerB->move(glm::vec3(0, -35, 0)); },
         {"on B", "on every drawing"},
         "moved"},
        {"drawing A moved by hand",
         [](StaleProject& p) { p.drawingA->move(glm::vec3(0.5f, 0, 0)); },
         {"on A", "on every drawing"},
         "moved"},
        {"drawing A turned in place",
         [](StaleProject& p) {
             p.drawingA->setTransform(glm::vec3(1.0f), glm::vec3(0, 0, 90), glm::vec3(0.0f));
         },
         {"on A", "on every drawing"},
         "moved"},
        {"drawing A deleted",
         [](StaleProject& p) {
             Mesh* gone = p.drawingA;
             p.layerA->remove(gone);
             p.work.scene()->retire(gone);
         },
         {"on A", "on every drawing"},
         "moved"},
        {"drawing B moved by less than a micrometre",
         [](StaleProject& p) { p.drawingB->move(glm::vec3(0.00001f, 0, 0)); },
         {},
         ""},
        {"nothing changed", [](StaleProject&) {}, {}, ""},
    };
    return table;
}

TEST(StaleAfterMove, EachChangeMakesTheCardsOnItStaleAndNoOther)
{
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.what);
        StaleProject p;
        // A first check after the generation changes nothing.
        EXPECT_TRUE(StaleCards::check(*p.work.scene(), p.project).isEmpty());
        change.make(p);
        const QList<Paths*> madeStale = StaleCards::check(*p.work.scene(), p.project);
        for (Paths* path : p.system().getPath()) {
            const bool expected = std::find(change.stale.begin(), change.stale.end(),
                                            path->getPathName()) != change.stale.end();
            SCOPED_TRACE(path->getPathName().toStdString());
            EXPECT_EQ(madeStale.contains(path), expected);
            if (expected) {
                EXPECT_EQ(path->getPathState(), PathState::Stale);
                EXPECT_TRUE(path->getStaleReason().contains(change.says))
                    << path->getStaleReason().toStdString();
                EXPECT_TRUE(path->getStaleReason().contains("left out of the export"));
            } else {
                EXPECT_EQ(path->getPathState(),
                          path == p.failed ? PathState::Failed : PathState::Success);
                EXPECT_TRUE(path->getStaleReason().isEmpty());
            }
        }
        // Checked again, nothing more turns stale and nothing turns back.
        EXPECT_TRUE(StaleCards::check(*p.work.scene(), p.project).isEmpty());
        for (Paths* path : madeStale)
            EXPECT_EQ(path->getPathState(), PathState::Stale);
    }
}

TEST(StaleAfterMove, GeneratedAgainItHoldsForTheNewPlace)
{
    StaleProject p;
    p.drawingA->move(glm::vec3(5, 0, 0));
    ASSERT_EQ(StaleCards::check(*p.work.scene(), p.project).size(), 2);
    // Stale stays stale when the drawing goes back: only a generation
    // makes a toolpath again.
    p.drawingA->move(glm::vec3(-5, 0, 0));
    EXPECT_TRUE(StaleCards::check(*p.work.scene(), p.project).isEmpty());
    EXPECT_EQ(p.onA->getPathState(), PathState::Stale);

    p.drawingA->move(glm::vec3(5, 0, 0));
    StaleCards::record(*p.work.scene(), p.project, *p.onA);
    p.onA->setPathState(PathState::Success);
    EXPECT_TRUE(p.onA->getStaleReason().isEmpty());
    EXPECT_TRUE(StaleCards::check(*p.work.scene(), p.project).isEmpty());
    EXPECT_EQ(p.onA->getPathState(), PathState::Success);
    p.layerA->move(glm::vec3(0, 1, 0));
    EXPECT_EQ(StaleCards::check(*p.work.scene(), p.project), QList<Paths*>{p.onA});
}

TEST(StaleAfterMove, AnOpenedProjectTakesThePresentBasis)
{
    StaleProject p;
    // As read from a file: made, no basis known.
    for (Paths* path : p.system().getPath())
        path->setBasis(std::nullopt);
    EXPECT_TRUE(StaleCards::check(*p.work.scene(), p.project).isEmpty());
    p.drawingB->move(glm::vec3(0, 2, 0));
    const QList<Paths*> stale = StaleCards::check(*p.work.scene(), p.project);
    EXPECT_EQ(stale.size(), 2);
    EXPECT_TRUE(stale.contains(p.onB));
    EXPECT_TRUE(stale.contains(p.onAll));
}

// A 3D contour measured off a model machines outlines projected from it,
// which stand apart from the model: a move of the model makes the contour
// stale, and before it is made again its outline is carried to where the
// model lies; a move of both together (the work system's) carries nothing.
TEST(StaleAfterMove, AContourMeasuredOffAModelFollowsIt)
{
    facadetest::FacadeScene work;
    Mesh* model = work.box(MeshType::Model, glm::vec3(10, 10, 0), glm::vec3(40, 30, 5));
    Mesh* outline = work.box(MeshType::Vector2D, glm::vec3(10, 10, 0), glm::vec3(40, 30, 0));
    auto* system = new Coordinates;
    system->setUuid(work.coordinateId);
    auto* contour = new Contour3DPath;
    contour->setSelectedMeshesUuid({outline->uuid});
    contour->setContourMeshList({outline->uuid});
    contour->setModelMeshList({model->uuid});
    system->setPath({contour});
    ProjectInfo project;
    project.lstCoordinate.insert(0, system);
    StaleCards::record(*work.scene(), project, *contour);
    contour->setPathState(PathState::Success);

    EXPECT_FALSE(OutlinesFollowModel::follow(*work.scene(), *contour));
    model->move(glm::vec3(10, -4, 0));
    EXPECT_EQ(StaleCards::check(*work.scene(), project), QList<Paths*>{contour});
    EXPECT_TRUE(contour->getStaleReason().contains("moved"));
    ASSERT_TRUE(OutlinesFollowModel::follow(*work.scene(), *contour));
    outline->updateBoundingBox();
    const glm::AABB carried = outline->getWorldBounds();
    EXPECT_NEAR(carried.min.x, 20.0f, 1e-4f);
    EXPECT_NEAR(carried.min.y, 6.0f, 1e-4f);
    EXPECT_NEAR(carried.max.x, 50.0f, 1e-4f);

    // Made again there; then the work system moves, outline and model with it.
    StaleCards::record(*work.scene(), project, *contour);
    contour->setPathState(PathState::Success);
    work.scene()->changeCoordinateCenter(work.coordinateId, glm::vec3(50, 50, 0));
    EXPECT_FALSE(OutlinesFollowModel::follow(*work.scene(), *contour));
}

TEST(StaleAfterMove, TheStaleStateAndItsReasonAreStoredAndReadBack)
{
    Paths made;
    made.setPathState(PathState::Success);
    ASSERT_TRUE(made.makeStale(QStringLiteral("Stale: the stock's size changed.")));
    const QJsonObject stored = made.toJson();
    EXPECT_EQ(stored.value("emPathState").toInt(), 3);
    Paths read;
    read.fromJson(stored);
    EXPECT_EQ(read.getPathState(), PathState::Stale);
    EXPECT_EQ(read.getStaleReason(), "Stale: the stock's size changed.");
    EXPECT_FALSE(read.getBasis().has_value());

    // Only a made toolpath turns stale.
    for (const PathState other : {PathState::None, PathState::Failed}) {
        Paths path;
        path.setPathState(other);
        EXPECT_FALSE(path.makeStale(QStringLiteral("x")));
        EXPECT_EQ(path.getPathState(), other);
    }

    // A project stored before: no "stale" key, read as it was.
    Paths old;
    old.setPathState(PathState::Success);
    QJsonObject before = old.toJson();
    EXPECT_FALSE(before.contains("stale"));
    Paths again;
    again.fromJson(before);
    EXPECT_EQ(again.getPathState(), PathState::Success);
    EXPECT_TRUE(again.getStaleReason().isEmpty());
}

} // namespace
