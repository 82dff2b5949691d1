#pragma once
// The guided roads as a new user takes them in the program's window, from a
// fresh data folder (the seeded cutter library, the shipped operation
// defaults) with every value at its default: a new project of the mode, the
// family's part added through the left menu, then on each scheme page
// "Calculate Tools" where the page has it and "Next" (the last page's
// "Generate Path") until the toolpaths stand. Only input events reach the
// widgets; boxes and file dialogs are answered by the modal seam, which
// records every box, and a fit question is answered by fitting the stock
// (the one value the road cannot go without).

#include "app/window/ApplicationStyle.h"
#include "library/LibraryProvisioning.h"
#include "model/Contour3DPath.h"
#include "model/Coordinates.h"
#include "model/DefaultParamFiles.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "recommend/RecommendedToolValidity.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/audit/AuditSetup.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/design/ModelStockFit.h"
#include "ui/objects/ChooseObj3DContourDlg.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"
#include "workspace/Interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStringList>
#include <QTest>

#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace auditroad {

inline ProjectInfo& project()
{
    return ProjectManager::getInstance().getProjectInfo();
}

// The operations of every coordinate system, and those with a toolpath.
inline std::vector<Paths*> operations()
{
    std::vector<Paths*> out;
    for (const Coordinates* system : project().lstCoordinate)
        if (system)
            for (Paths* path : system->getPath())
                if (path)
                    out.push_back(path);
    return out;
}

inline int generatedOperations()
{
    int count = 0;
    for (const Paths* path : operations())
        if (!path->getMapGcodeMeshesUuid().empty())
            ++count;
    return count;
}

// The model's triangles in the frame of the current coordinate system, the
// frame the programs are written in.
inline std::vector<glm::vec3> modelTriangles(Scene& scene)
{
    glm::mat4 toFrame(1.0f);
    if (AxisNodeMesh* frame = scene.getCoordinateById(scene.currentCoordinateId))
        toFrame = glm::inverse(frame->worldMatrix);
    std::vector<glm::vec3> out;
    for (const Graphics* model : project().lst3DModels)
        for (const std::string& id : model->getMeshesUuidList())
            if (Mesh* root = scene.getMeshById(id))
                root->traverse([&](Mesh* node) {
                    // The four-axis road hangs the scene's primitives (the
                    // cones that join the part to the bar's ends) under the
                    // part: they are not the user's part.
                    if (!node->geometry ||
                        (node->kind != MeshType::Model && node->kind != MeshType::StepModel) ||
                        node->name == "TruncatedConeMesh" || node->name == "cylinderMesh")
                        return;
                    const glm::mat4 m = toFrame * node->worldMatrix;
                    for (const glm::vec3& corner : node->geometry->getTriangleList())
                        out.emplace_back(m * glm::vec4(corner, 1.0f));
                });
    return out;
}

// A drawing's corners where the view draws them: its bounds are kept
// in the world, while the corners of an outline the import moved may
// stand where the file put them, so they are shifted onto the bounds.
inline std::vector<glm::vec3> worldCorners(Mesh& outline)
{
    const std::vector<glm::vec3>& corners = outline.geometry->position.data;
    glm::vec3 low(1e9f);
    for (const glm::vec3& p : corners)
        low = glm::min(low, p);
    const glm::vec3 shift = outline.getWorldBounds().min - low;
    std::vector<glm::vec3> out;
    for (const glm::vec3& p : corners)
        out.push_back(p + shift);
    return out;
}

class GuidedRoad : public FreshLibraryWindow
{
protected:
    void SetUp() override
    {
        FreshLibraryWindow::SetUp();
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
        Interaction::setThumbnailWaitLimit(0);
    }
    void TearDown() override
    {
        if (beforeApply)
            ModalSeam::setBoxAnswerer(std::move(beforeApply));
        Interaction::setThumbnailWaitLimit(5000);
        FreshLibraryWindow::TearDown();
    }

    // A block's or bar's fit question answered with its Apply, pressed on
    // the real box as a user with the defaults does; every other box goes
    // to the script. The stock Apply takes and where it leaves the part
    // are the audit's own reckoning from `part` (the generator's
    // triangles, in its file's frame), never read back from the program.
    void pressApplyOnFitQuestions(std::vector<glm::vec3> part)
    {
        applyPart = std::move(part);
        beforeApply =
            ModalSeam::setBoxAnswerer([this](QDialog& box, const ModalSeam::BoxRecord& record) {
                QPushButton* apply = nullptr;
                if (record.text.contains(QLatin1String("does not fit its stock")))
                    for (QPushButton* button : box.findChildren<QPushButton*>())
                        if (button->text() == QLatin1String("Apply"))
                            apply = button;
                if (!apply || stockApplied)
                    return beforeApply(box, record);
                appliedBox = script.boxes.size();
                script.boxes.push_back(record);
                reckonApply();
                box.show();
                stockApplied = byhand::click(apply);
                return box.result();
            });
    }

    // The block or bar Apply takes for the part where it lies now, and the
    // part's place on it.
    void reckonApply()
    {
        const std::vector<glm::vec3> placed =
            audit::placedPart(applyPart, audit::knownStock(askedStock), askedPlacement);
        glm::dvec3 low(1e300), high(-1e300);
        for (const glm::vec3& p : placed) {
            low = glm::min(low, glm::dvec3(p));
            high = glm::max(high, glm::dvec3(p));
        }
        askedStock = askedStock.origin == audit::Origin::LeftCentre
                         ? audit::barHolding(askedStock, placed)
                         : audit::blockHolding(askedStock, high - low);
        appliedPart = audit::movedInto(placed, audit::knownStock(askedStock));
    }

    std::string boxTexts() const
    {
        std::string all;
        for (const ModalSeam::BoxRecord& box : script.boxes)
            all += "\n  box: [" + box.title.toStdString() + "] " + box.text.toStdString();
        return all;
    }

    // The window, the mode's new project and the left menu's Add, its file
    // dialog answered with `file`.
    testing::AssertionResult newProjectAdding(const QString& mode, const QString& file)
    {
        if (auto shown = showProgramWindow(1400, 950); !shown)
            return shown;
        askShippedStock(mode);
        if (auto made = roadsteps::newSchemeProject(*window, mode, design); !made)
            return made;
        script.answerFile({file});
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
            return testing::AssertionFailure() << "MenuBtn_Add cannot be clicked";
        return testing::AssertionSuccess();
    }

    // The mode's new project with the part added, and picked in the view
    // where the road works on the selection; false with the reason.
    testing::AssertionResult startWithPart(const QString& mode, const QString& file, bool pick)
    {
        if (auto opened = newProjectAdding(mode, file); !opened)
            return opened;
        if (auto added = testwait::pumpUntil("the part in the scene",
                                             [&] { return !project().lst3DModels.isEmpty(); });
            !added)
            return added;
        return pick ? pickPart() : testing::AssertionSuccess();
    }

    // The drawings of the current coordinate system, largest first.
    std::vector<Mesh*> drawings() const
    {
        std::vector<Mesh*> out;
        if (Coordinates* system = ProjectManager::getInstance().getCurCoordinates())
            for (const Graphics* layer : system->getGraphics())
                for (const std::string& id : layer->getMeshesUuidList())
                    if (Mesh* root = design.scene->getMeshById(id))
                        root->traverse([&](Mesh* node) {
                            if (node->kind == MeshType::Vector2D && node->geometry)
                                out.push_back(node);
                        });
        const auto area = [](Mesh* mesh) {
            const glm::AABB b = mesh->getWorldBounds();
            return (b.max.x - b.min.x) * (b.max.y - b.min.y);
        };
        std::stable_sort(out.begin(), out.end(),
                         [&](Mesh* a, Mesh* b) { return area(a) > area(b); });
        return out;
    }

    // The mode's new project with the drawing added.
    testing::AssertionResult startWithDrawing(const QString& mode, const QString& file)
    {
        if (auto opened = newProjectAdding(mode, file); !opened)
            return opened;
        // A drawing lands where its file's coordinates put it.
        askedPlacement = audit::Placement::AsDrawn;
        return testwait::pumpUntil("the drawing in the scene", [&] { return !drawings().empty(); });
    }

    // The pictures in the scene.
    std::vector<Mesh*> pictures() const
    {
        std::vector<Mesh*> out;
        for (auto& layer : design.scene->layers)
            for (Mesh* root : layer.second)
                if (root)
                    root->traverse([&](Mesh* node) {
                        if (node->kind == MeshType::Image)
                            out.push_back(node);
                    });
        return out;
    }

    // The mode's new project with the picture added.
    testing::AssertionResult startWithPicture(const QString& mode, const QString& file)
    {
        if (auto opened = newProjectAdding(mode, file); !opened)
            return opened;
        return testwait::pumpUntil("the picture in the scene", [&] { return !pictures().empty(); });
    }

    // The outline's corner farthest up the view: a click there lands on
    // its line whatever its shape, and away from the origin's arrows along
    // X at Y 0.
    static glm::vec3 farthestCorner(Mesh& outline)
    {
        glm::vec3 best(0.0f, -1e9f, 0.0f);
        for (const glm::vec3& q : worldCorners(outline))
            if (q.y > best.y)
                best = q;
        return best;
    }

    // The card's recommended cutter once its objects are chosen (boxes
    // from `boxes` on are its notices); its Recommend pressed where none
    // came by itself. A card for which the library holds none says so in a
    // box.
    testing::AssertionResult cardRecommended(QWidget* card, std::size_t boxes)
    {
        auto* base = dynamic_cast<SchemeItemCardBase*>(card);
        // A card without Recommend takes no cutter (a laser's).
        if (!base || !base->recommendButton())
            return testing::AssertionSuccess();
        const auto answered = [&] {
            // A card without a cutter holds a default one, diameter and all;
            // a pocket's cutters are in its slots.
            const QList<CutterCmbWgt*> toolSlots = card->findChildren<CutterCmbWgt*>();
            return RecommendedToolValidity::isValidTool(base->currentTool()) ||
                   std::any_of(toolSlots.begin(), toolSlots.end(),
                               [](const CutterCmbWgt* slot) {
                                   return RecommendedToolValidity::isValidTool(
                                       slot->getCurrentTool());
                               }) ||
                   script.boxes.size() > boxes;
        };
        if (testwait::pumpUntil("the card's cutter", answered, std::chrono::seconds(5)))
            return testing::AssertionSuccess();
        if (!byhand::scrollTo(base->recommendButton()) || !byhand::click(base->recommendButton()))
            return testing::AssertionFailure() << "Recommend cannot be clicked";
        return testwait::pumpUntil("the card's cutter", answered, std::chrono::seconds(60));
    }

    // The 2D and laser roads: on the contour or laser vector page a card on
    // the outer outline, Next through the others, then Generate Path. (A pocket card in a gear's
    // bore finds no recommended cutter and the road then stops: noted for
    // the road's owner, it would hide the contour's audit.)
    testing::AssertionResult walkVectorRoad()
    {
        const std::vector<Mesh*> outlines = drawings();
        QStackedWidget* stack = roadsteps::schemeStack(design);
        if (!stack)
            return testing::AssertionFailure() << "no scheme pages";
        for (int step = 0; step < 16 && generatedOperations() == 0; ++step) {
            SchemeStepWidget* page = roadsteps::shownSchemePage(design);
            if (page && page->schemeItems().isEmpty()) {
                std::vector<Mesh*> chosen;
                const PathType kind = page->config().pathType;
                if ((kind == PathType::Contour2D || kind == PathType::LaserVector) &&
                    !outlines.empty())
                    chosen = {outlines.front()};
                if (!chosen.empty()) {
                    QWidget* card = roadsteps::addSchemeCard<QWidget>(page);
                    if (!card)
                        return testing::AssertionFailure() << "no card added";
                    if (auto taken = chooseOnCard(card, {farthestCorner(*chosen.front())}); !taken)
                        return taken;
                } else if (kind == PathType::LaserImage && !pictures().empty()) {
                    // The picture chosen by a click on its middle.
                    QWidget* card = roadsteps::addSchemeCard<QWidget>(page);
                    if (!card)
                        return testing::AssertionFailure() << "no card added";
                    if (auto taken =
                            chooseOnCard(card, {pictures().front()->getWorldBounds().getCenter()});
                        !taken)
                        return taken;
                }
            }
            const int before = stack->currentIndex();
            const std::size_t boxes = script.boxes.size();
            QWidget* next = roadsteps::shownNamed(design.page, QStringLiteral("btnTxtMainNext"));
            if (!next || !next->isEnabled())
                return testing::AssertionFailure() << "no Next to press" << boxTexts();
            byhand::click(next);
            if (!testwait::pumpUntil(
                    "the next page or the toolpaths",
                    [&] {
                        return stack->currentIndex() != before || generatedOperations() > 0 ||
                               script.boxes.size() > boxes;
                    },
                    std::chrono::seconds(300)) ||
                (stack->currentIndex() == before && generatedOperations() == 0)) {
                // The road said which collet would serve: the user takes it,
                // and the cards recommend afresh on their way back.
                if (colletAdvised.isEmpty() && takeAdvisedCollet(0))
                    continue;
                return testing::AssertionFailure() << "the road stopped" << boxTexts();
            }
        }
        if (generatedOperations() == 0)
            return testing::AssertionFailure() << "no toolpath after the last page" << boxTexts();
        return testing::AssertionSuccess();
    }

    // A click on the part's top in the view, as a user picks it: at its
    // middle, or beside it where the middle is a hole.
    testing::AssertionResult pickPart()
    {
        Scene& scene = *design.scene;
        if (!scene.selectedMeshes.empty())
            return testing::AssertionSuccess();
        const glm::AABB bounds = partBounds();
        if (bounds.isEmpty())
            return testing::AssertionFailure() << "the part has no bounds";
        for (const glm::vec3& at : partPoints(bounds)) {
            if (!byhand::clickView(*design.view, at))
                continue;
            if (testwait::pumpUntil(
                    "the part picked", [&] { return !scene.selectedMeshes.empty(); },
                    std::chrono::seconds(10)))
                return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "the part cannot be picked in the view";
    }

    glm::AABB partBounds() const
    {
        glm::AABB bounds;
        for (const Graphics* model : project().lst3DModels)
            for (const std::string& id : model->getMeshesUuidList())
                if (Mesh* root = design.scene->getMeshById(id)) {
                    root->updateBoundingBox();
                    bounds.extend(root->getWorldBounds());
                }
        return bounds;
    }

    // Where a click on the part's top lands on it: its middle, or beside
    // the middle where that is a hole.
    static std::vector<glm::vec3> partPoints(const glm::AABB& bounds)
    {
        const glm::vec3 middle = bounds.getCenter();
        const glm::vec3 half = (bounds.max - bounds.min) * 0.5f;
        const float shares[][2] = {{0, 0}, {0.3f, 0}, {0, 0.3f}, {-0.3f, 0}, {0.6f, 0}};
        std::vector<glm::vec3> points;
        for (const auto& share : shares)
            points.emplace_back(middle.x + share[0] * half.x, middle.y + share[1] * half.y,
                                bounds.max.z);
        return points;
    }

    // On a page of the kinds a part needs that holds no card: Add, the
    // part chosen in the view and the choice confirmed.
    testing::AssertionResult addCardForThePart()
    {
        SchemeStepWidget* page = roadsteps::shownSchemePage(design);
        if (!page || !page->schemeItems().isEmpty())
            return testing::AssertionSuccess();
        const PathType kind = page->config().pathType;
        if (std::find(cardKinds.begin(), cardKinds.end(), kind) == cardKinds.end())
            return testing::AssertionSuccess();
        if (!byhand::onScreen(roadsteps::shownNamed(page, QStringLiteral("btnTxtAddPath"))))
            return testing::AssertionSuccess();
        QWidget* card = roadsteps::addSchemeCard<QWidget>(page);
        if (!card)
            return testing::AssertionFailure() << "no card added";
        return chooseOnCard(card, partPoints(partBounds()));
    }

    // The card's objects chosen by hand: its choose button (unless its page
    // started the choice), clicks at `points` in the view until one picks
    // something, the selection card's confirm, then its cutter.
    testing::AssertionResult chooseOnCard(QWidget* card, const std::vector<glm::vec3>& points)
    {
        auto* chooser = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
        if (!chooser)
            return testing::AssertionFailure() << "the card has no choose button";
        SelectObjectPopupBase* popup = chooser->popup();
        if (!popup || !popup->isOpen()) {
            if (!byhand::click(chooser, QStringLiteral("btnChooseObj")))
                return testing::AssertionFailure() << "the choose button cannot be clicked";
            popup = chooser->popup();
        }
        auto* selection = qobject_cast<SelectObject3DCard*>(popup);
        if (!selection ||
            !testwait::pumpUntil("the selection card", [&] { return byhand::onScreen(selection); }))
            return testing::AssertionFailure() << "no selection card";
        Scene& scene = *design.scene;
        // A click picks the part, or one of its faces where the card
        // chooses faces.
        ChooseObjBtnWgt* executor = selection->chooseObjBtn();
        for (const glm::vec3& at : points) {
            const std::size_t before = scene.selectedMeshes.size();
            const int counted = executor->getObjCount();
            if (byhand::clickView(*design.view, at) &&
                testwait::pumpUntil(
                    "the part picked",
                    [&] {
                        return scene.selectedMeshes.size() > before ||
                               executor->getObjCount() > counted;
                    },
                    std::chrono::seconds(10)))
                break;
        }
        const std::size_t boxes = script.boxes.size();
        if (!byhand::click(executor, QStringLiteral("btnImgOkObj")))
            return testing::AssertionFailure() << "the confirm cannot be clicked";
        if (auto ended = testwait::pumpUntil("the choice ended",
                                             [&] {
                                                 return !selection->isVisible() &&
                                                        chooser->getIsEndChoose() &&
                                                        chooser->getObjCount() > 0;
                                             });
            !ended)
            return ended;
        return cardRecommended(card, boxes);
    }

    // A fit question that offered no Apply (the one Apply answered needs
    // nothing more), or a recommendation that asks for the stock to be
    // adjusted while the stock truly does not hold the part, among the
    // boxes from `first` on: the stock typed on the set-up page to hold
    // the part. The recommendation's refusal says to try the stock blank
    // size whatever its rule; where the fit question's Apply already took
    // a stock that holds the part, a user types nothing.
    bool fitStockToThePart(std::size_t first)
    {
        bool asked = false;
        for (std::size_t i = first; i < script.boxes.size(); ++i)
            asked = asked ||
                    (i != appliedBox &&
                     script.boxes[i].text.contains(QLatin1String("does not fit its stock"))) ||
                    script.boxes[i].text.contains(QLatin1String("adjusting the stock blank size"));
        if (!asked || partInItsStock() || !backToSetUp())
            return false;
        return typeStockToHoldThePart(
            roadsteps::shownNamed(design.page, QStringLiteral("pageStockWgt")));
    }

    // Whether the project's stock (block or bar) holds the part as it lies,
    // by the fit question's own measure.
    bool partInItsStock() const
    {
        std::vector<std::string> ids;
        for (const Graphics* model : project().lst3DModels)
            for (const std::string& id : model->getMeshesUuidList())
                ids.push_back(id);
        return !ids.empty() &&
               ModelStockFit::outsideProjectStock(*Interaction::getInstance(), ids).isEmpty();
    }

    // A custom project's stock typed on its project panel where the part
    // does not fit it: the generation would otherwise ask and stop.
    bool fitCustomStockToThePart()
    {
        const glm::AABB part = partBounds();
        const glm::vec3 size = part.max - part.min;
        const StockInfo& stock = project().stStockInfo;
        if (size.x <= stock.length && size.y <= stock.width && size.z <= stock.height)
            return true;
        return typeStockToHoldThePart(
            roadsteps::shownNamed(design.page, QStringLiteral("wgtCusProjectInfo")));
    }

    // The stock's sizes typed on the panel to hold the part: its footprint
    // with a margin, its height exactly.
    bool typeStockToHoldThePart(QWidget* setup)
    {
        if (!setup)
            return false;
        // The window active again, as a user's is when they type into it:
        // a box or progress dialog closed under Xvfb (no window manager)
        // leaves no window active, and the field would then never lose
        // the focus that ends its entry.
        window->activateWindow();
        if (!testwait::pumpUntil("the window active",
                                 [&] { return QApplication::activeWindow() == window; }))
            return false;
        const glm::AABB part = partBounds();
        const glm::vec3 size = part.max - part.min;
        const ProjectInfo& info = project();
        const auto up = [](double need, double have) {
            return QString::number(std::max(have, std::ceil(need) + 2.0));
        };
        const QString length = up(size.x, info.stStockInfo.length);
        const QString width = up(size.y, info.stStockInfo.width);
        const QString height =
            QString::number(std::max(info.stStockInfo.height, std::ceil(size.z * 100.0) / 100.0));
        for (const auto& [field, text] : {std::pair<QString, QString>{"dspbLength", length},
                                          {"dspbWidth", width},
                                          {"dspbHeight", height}}) {
            QWidget* input = byhand::find(setup, field);
            if (!input || !byhand::scrollTo(input) || !byhand::type(input, text))
                return false;
        }
        if (!testwait::pumpUntil(
                "the stock typed",
                [&] {
                    return std::fabs(info.stStockInfo.length - length.toDouble()) < 1e-6 &&
                           std::fabs(info.stStockInfo.height - height.toDouble()) < 1e-6;
                },
                std::chrono::seconds(10)))
            return false;
        askedStock.length = length.toDouble();
        askedStock.width = width.toDouble();
        askedStock.height = height.toDouble();
        // The part set on the stock's bottom face, as the fit question
        // tells a user to: "Bottom center", then Apply.
        QWidget* bottom = byhand::findAll(setup, QStringLiteral("rbBottomCenter")).value(0);
        QWidget* apply = byhand::findAll(setup, QStringLiteral("btnAlign")).value(0);
        // Below the sizes, scrolled into view where the panel is short.
        if (bottom && apply && bottom->isVisible() && byhand::scrollTo(bottom)) {
            QTest::mouseClick(bottom, Qt::LeftButton, Qt::NoModifier,
                              QPoint(bottom->height() / 2, bottom->height() / 2));
            if (byhand::scrollTo(apply) && byhand::click(apply) &&
                (askedPlacement == audit::Placement::Centred || stockApplied))
                askedPlacement = audit::Placement::OnTheBottom;
        }
        // The typed stock and the part on its bottom stand in for what the
        // fit question's Apply took.
        stockApplied = false;
        stockFitted = true;
        return true;
    }

    // Back until the set-up page shows.
    bool backToSetUp()
    {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        for (int back = 0; back < 8 && stack && stack->currentIndex() > 0; ++back) {
            const int before = stack->currentIndex();
            if (!byhand::click(design.page, QStringLiteral("btnBcak")) ||
                !testwait::pumpUntil("the page before",
                                     [&] { return stack->currentIndex() != before; }))
                return false;
        }
        return stack && stack->currentIndex() == 0;
    }

    static bool insideACard(const QWidget* widget)
    {
        for (const QWidget* up = widget; up; up = up->parentWidget())
            if (dynamic_cast<const SchemeItemCardBase*>(up))
                return true;
        return false;
    }

    // Whether a cutter list of the shown page holds a cutter, or a card's
    // tool slot on it shows one.
    bool cuttersListed() const
    {
        for (QListWidget* list : design.page->findChildren<QListWidget*>())
            if (byhand::onScreen(list) && list->objectName().endsWith(QLatin1String("Cutter")) &&
                list->count() > 0)
                return true;
        for (CutterCmbWgt* slot : design.page->findChildren<CutterCmbWgt*>())
            if (byhand::onScreen(slot) &&
                RecommendedToolValidity::isValidTool(slot->getCurrentTool()))
                return true;
        return false;
    }

    // "Calculate Tools" where a page has it, "Next" until the toolpaths
    // stand or a page stays; what the road said on its way is in the boxes.
    // A road may send the user back to the set-up twice (an advised collet,
    // then the stock's fit) and through its pages again each time.
    testing::AssertionResult walkToToolpaths()
    {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        if (!stack)
            return testing::AssertionFailure() << "no scheme pages";
        for (int step = 0; step < 24 && generatedOperations() == 0; ++step) {
            if (auto added = addCardForThePart(); !added)
                return added;
            // The page's own "Calculate Tools"; a card's button of that name
            // (the 3D cards') recommends for the card alone, which a user
            // presses again on each page once the advised collet is ticked:
            // those cards recommend only when asked. Once a finishing cutter
            // is chosen by hand, a new calculation would put the rows back
            // at "None".
            const bool afresh =
                !colletAdvised.isEmpty() && recommendedAfresh.insert(stack->currentIndex()).second;
            for (QWidget* calculate : byhand::findAll(design.page, "btnTxtGenerateCutter"))
                if (byhand::onScreen(calculate) && calculate->isEnabled() &&
                    (afresh || !insideACard(calculate)) && finishingChosen.isEmpty()) {
                    const std::size_t boxes = script.boxes.size();
                    byhand::scrollTo(calculate);
                    byhand::click(calculate);
                    if (!testwait::pumpUntil(
                            "the cutters",
                            [&] { return script.boxes.size() > boxes || cuttersListed(); },
                            std::chrono::seconds(120)))
                        return testing::AssertionFailure() << "Calculate Tools gave nothing";
                }
            if (beforeNextOnPage) {
                SchemeStepWidget* page = roadsteps::shownSchemePage(design);
                if (auto done = beforeNextOnPage(page); !done)
                    return done;
            }
            const int before = stack->currentIndex();
            const std::size_t boxes = script.boxes.size();
            QWidget* next = roadsteps::shownNamed(design.page, QStringLiteral("btnTxtMainNext"));
            if (!next || !next->isEnabled())
                return testing::AssertionFailure() << "no Next to press" << boxTexts();
            byhand::click(next);
            const bool moved = testwait::pumpUntil(
                "the next page or the toolpaths",
                [&] {
                    return stack->currentIndex() != before || generatedOperations() > 0 ||
                           script.boxes.size() > boxes;
                },
                std::chrono::seconds(300));
            if (!moved)
                return testing::AssertionFailure() << "the road stands still" << boxTexts();
            if (stack->currentIndex() == before && generatedOperations() == 0) {
                // The road said which collet would serve: the user takes it.
                if (takeAdvisedCollet(0))
                    continue;
                if (!stockFitted && fitStockToThePart(0))
                    continue;
                if (chooseFinishingCutters(finishingByHand))
                    continue;
                return testing::AssertionFailure() << "the road stopped" << boxTexts();
            }
        }
        if (generatedOperations() == 0)
            return testing::AssertionFailure() << "no toolpath after the last page" << boxTexts();
        // The stages after the first may still be under way.
        testwait::pumpUntil(
            "every stage generated",
            [&] {
                for (const Paths* path : operations())
                    if (path->getPathState() == PathState::None)
                        return false;
                return true;
            },
            std::chrono::seconds(300));
        return testing::AssertionSuccess();
    }

    // The panel's Close button, named by each form its own way, until the
    // operation list shows again.
    static testing::AssertionResult closePanel(BasePathWgt& panel)
    {
        QWidget* close = nullptr;
        for (QWidget* button : panel.findChildren<QWidget*>()) {
            const QString name = button->objectName();
            if ((name == QLatin1String("pushButton_cancel") ||
                 name == QLatin1String("pushButton_cancel_2")) &&
                byhand::onScreen(button))
                close = button;
        }
        if (!close || !byhand::click(close))
            return testing::AssertionFailure() << "Close cannot be clicked";
        return testwait::pumpUntil("the operation list", [&] { return !byhand::onScreen(&panel); });
    }

    // The shown operation panel of the page.
    BasePathWgt* shownPanel() const { return roadsteps::shownPanel(design.page); }

    // A custom project's operation of `kind` as a user makes it: "Next"
    // where the page has it, "Add Toolpath", the kind's card; the library's
    // `cutter` where the panel holds none (none for a laser's kinds), or in
    // place of the one it holds where `replace` says, then Calculate until
    // the operation has its toolpath or says why not.
    testing::AssertionResult customOperation(const QString& kind, const QString& cutter,
                                             bool replace = false)
    {
        BasePathWgt* panel = nullptr;
        Paths* operation = nullptr;
        if (auto opened = roadsteps::openOperation(design, kind, panel, operation); !opened)
            return opened;
        if (replace && !operation->getTools().isEmpty())
            if (auto taken = replacePanelCutter(*panel, cutter); !taken)
                return taken;
        // The kinds that choose their faces once made keep a cutter taken
        // on the panel through its Calculate, which with nothing chosen yet
        // says how to choose.
        if (replace && (operation->getType() == PathType::Pocket3D ||
                        operation->getType() == PathType::Contour3D)) {
            const std::size_t said = script.boxes.size();
            QWidget* store = byhand::findAll(panel, QStringLiteral("btnMainCalculate")).value(0);
            if (!store || !byhand::scrollTo(store) || !byhand::click(store) ||
                !testwait::pumpUntil("the panel's word", [&] {
                    return script.boxes.size() > said ||
                           operation->getPathState() != PathState::None;
                }))
                return testing::AssertionFailure() << "Calculate cannot be clicked" << boxTexts();
            if (operation->getTools().isEmpty() || !operation->getTools().front() ||
                operation->getTools().front()->getToolName() != cutter)
                return testing::AssertionFailure()
                       << "the operation did not keep " << cutter.toStdString() << boxTexts();
        }
        // A laser's kinds take no cutter.
        if (!cutter.isEmpty() && operation->getTools().isEmpty()) {
            script.act([cutter](QDialog& dialog, const ModalSeam::BoxRecord&) {
                return roadsteps::chooseInLibraryByHand(dialog, cutter);
            });
            QWidget* add = byhand::findAll(panel, QStringLiteral("pushButton_AddTool")).value(0);
            if (!add || !byhand::scrollTo(add) || !byhand::click(add))
                return testing::AssertionFailure() << "the panel's tool button cannot be clicked";
            if (!testwait::pumpUntil("the cutter chosen",
                                     [&] { return !operation->getTools().isEmpty(); }))
                return testing::AssertionFailure() << "no cutter taken" << boxTexts();
        }
        const std::size_t boxes = script.boxes.size();
        // The kinds that choose their faces or contours once made: the
        // panel closed, the choice on the operation's card in the list, and
        // the card's Generate Toolpath.
        const PathType type = operation->getType();
        if (type == PathType::Pocket3D || type == PathType::Contour3D) {
            if (auto closed = closePanel(*panel); !closed)
                return closed;
            KnifePathDragWdg* card = operationCard(*operation);
            if (!card)
                return testing::AssertionFailure() << "no card for " << kind.toStdString();
            if (auto chosen = type == PathType::Pocket3D ? chooseOnCard(card, facePoints)
                                                         : chooseContourOnCard(*card, *operation);
                !chosen)
                return chosen;
            QWidget* generate = byhand::findAll(card, QStringLiteral("btnApplyPath")).value(0);
            if (!generate || !byhand::scrollTo(generate) || !byhand::click(generate))
                return testing::AssertionFailure() << "Generate Toolpath cannot be clicked";
            return madeOrSaid(*operation, boxes);
        }
        // A drawing the road keeps at its file's place may reach past the
        // stock: the user answers the fit question "as it lies".
        if (generateAsItLies)
            script.act([](QDialog&, const ModalSeam::BoxRecord& record) {
                return record.text.contains(QLatin1String("does not fit its stock"))
                           ? int(QMessageBox::Yes)
                           : 0;
            });
        if (!clickCalculate(*panel))
            return testing::AssertionFailure() << "Calculate cannot be clicked";
        testing::AssertionResult made = madeOrSaid(*operation, boxes);
        if (generateAsItLies)
            script.dropUnused();
        // Refused with a reason the user acts on in the panel (a cutter
        // that reaches, say): what they do then, before they close it.
        if (!made && whenRefused)
            made = whenRefused(*panel, *operation, boxes, made);
        // Close, as a user leaves the panel for the next operation (the
        // one shown: the user's answer to a refusal may have opened it
        // again).
        if (BasePathWgt* shown = shownPanel())
            closePanel(*shown);
        return made;
    }

    // The panel's Calculate, brought into view and clicked.
    static bool clickCalculate(BasePathWgt& panel)
    {
        QWidget* calculate = byhand::findAll(&panel, QStringLiteral("btnMainCalculate")).value(0);
        return calculate && byhand::scrollTo(calculate) && byhand::click(calculate);
    }

    // The panel's cutter replaced by the library's `cutter`: its choose
    // button, the library's box answered by hand.
    testing::AssertionResult replacePanelCutter(BasePathWgt& panel, const QString& cutter)
    {
        const std::size_t boxes = script.boxes.size();
        script.act([cutter](QDialog& dialog, const ModalSeam::BoxRecord&) {
            return roadsteps::chooseInLibraryByHand(dialog, cutter);
        });
        QWidget* choose = byhand::findAll(&panel, QStringLiteral("btnChooseTool")).value(0);
        if (!choose || !byhand::scrollTo(choose) || !byhand::click(choose))
            return testing::AssertionFailure() << "the panel's cutter cannot be chosen";
        return testwait::pumpUntil("the library asked",
                                   [&] { return script.boxes.size() > boxes; });
    }

    // Until the operation has its toolpath or a box (from `boxes` on) says
    // why not.
    testing::AssertionResult madeOrSaid(const Paths& operation, std::size_t boxes)
    {
        if (auto done = testwait::pumpUntil(
                "the toolpath",
                [&] {
                    return operation.getPathState() != PathState::None ||
                           script.boxes.size() > boxes;
                },
                std::chrono::seconds(300));
            !done)
            return done;
        testwait::pumpUntil(
            "the toolpath", [&] { return operation.getPathState() != PathState::None; },
            std::chrono::seconds(300));
        if (operation.getPathState() != PathState::Success)
            return testing::AssertionFailure() << "the operation has no toolpath" << boxTexts();
        return testing::AssertionSuccess();
    }

    // The operation's card in the operation list, once on screen.
    KnifePathDragWdg* operationCard(const Paths& operation)
    {
        auto* list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
        KnifePathDragWdg* card = nullptr;
        if (!list || !testwait::pumpUntil("the operation's card", [&] {
                card = list->cardOf(operation.getId());
                return card && byhand::onScreen(card);
            }))
            return nullptr;
        // The operation's panel took the keyboard with it; the window takes
        // it back as a window manager would give it.
        window->activateWindow();
        testwait::pumpUntil("the window active",
                            [&] { return QApplication::activeWindow() == window; });
        return card;
    }

    // A 3D contour's two-step choice on its card: the part by a click on
    // its top, then, of the contours that makes, the outer one (the widest)
    // by a click on its line.
    testing::AssertionResult chooseContourOnCard(KnifePathDragWdg& card, Paths& operation)
    {
        auto* chooser = card.findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
        if (!chooser || !byhand::click(chooser, QStringLiteral("btnChooseObj")))
            return testing::AssertionFailure() << "the card's choose button cannot be clicked";
        auto* panel = qobject_cast<ChooseObj3DContourDlg*>(chooser->popup());
        if (!panel ||
            !testwait::pumpUntil("the contour panel", [&] { return byhand::onScreen(panel); }))
            return testing::AssertionFailure() << "no contour panel";
        auto* objects = panel->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObjBtn"));
        auto* contours = panel->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseContourBtn"));
        if (!objects || !contours || !byhand::click(objects, QStringLiteral("btnChooseObj")))
            return testing::AssertionFailure() << "the panel's object button cannot be clicked";
        for (const glm::vec3& at : partPoints(partBounds())) {
            if (byhand::clickView(*design.view, at) &&
                testwait::pumpUntil(
                    "the part picked", [&] { return objects->getObjCount() > 0; },
                    std::chrono::seconds(10)))
                break;
        }
        if (objects->getObjCount() == 0)
            return testing::AssertionFailure() << "the part cannot be picked for the contour";
        auto* contour = dynamic_cast<Contour3DPath*>(&operation);
        if (!byhand::click(objects, QStringLiteral("btnImgOkObj")) || !contour ||
            contour->getContourMeshList().empty())
            return testing::AssertionFailure() << "no contour made" << boxTexts();
        if (!testwait::pumpUntil("the contour phase", [&] { return !contours->getIsEndChoose(); }))
            return testing::AssertionFailure() << "the contour phase does not start";
        Mesh* outer = nullptr;
        const auto width = [](Mesh* line) {
            const glm::AABB b = line->getWorldBounds();
            return (b.max.x - b.min.x) + (b.max.y - b.min.y);
        };
        for (const std::string& id : contour->getContourMeshList()) {
            Mesh* line = design.scene->getMeshById(id);
            if (line && line->geometry && line->geometry->position.data.size() >= 2 &&
                (!outer || width(line) > width(outer)))
                outer = line;
        }
        if (!outer)
            return testing::AssertionFailure() << "the contours have no lines";
        // A corner of the outline.
        const glm::vec3 at(outer->worldMatrix *
                           glm::vec4(outer->geometry->position.data.front(), 1.0f));
        if (!byhand::clickView(*design.view, at) ||
            !testwait::pumpUntil("the contour picked", [&] { return contours->getObjCount() > 0; }))
            return testing::AssertionFailure() << "the outer contour cannot be picked";
        if (!byhand::click(contours, QStringLiteral("btnImgOkObj")))
            return testing::AssertionFailure() << "the contours' confirm cannot be clicked";
        return testwait::pumpUntil("the panel closed", [&] { return !panel->isVisible(); });
    }

    // The drawing picked by a click on its line.
    testing::AssertionResult pickDrawing()
    {
        const std::vector<Mesh*> outlines = drawings();
        if (outlines.empty())
            return testing::AssertionFailure() << "no drawing";
        if (!byhand::clickView(*design.view, farthestCorner(*outlines.front())))
            return testing::AssertionFailure() << "the drawing cannot be clicked";
        return testwait::pumpUntil("the drawing picked",
                                   [&] { return !design.scene->selectedMeshes.empty(); });
    }

    // "A 4 mm collet would hold ..." among the boxes from `first` on: the
    // first such collet the project lacks ticked on the set-up page.
    bool takeAdvisedCollet(std::size_t first)
    {
        const QRegularExpression advice(QStringLiteral("A ([0-9.]+) mm collet would hold"));
        for (std::size_t i = first; i < script.boxes.size(); ++i) {
            for (QRegularExpressionMatchIterator it = advice.globalMatch(script.boxes[i].text);
                 it.hasNext();) {
                const QString size = it.next().captured(1);
                if (project().lstClamDiameter.contains(size.toDouble()))
                    continue;
                QString name = QStringLiteral("ck_") + size + QStringLiteral("mm");
                name.replace(QLatin1Char('.'), QLatin1Char('_'));
                // The collets are on the set-up page.
                if (!backToSetUp())
                    return false;
                auto* box = qobject_cast<QCheckBox*>(roadsteps::shownNamed(design.page, name));
                if (!box || !byhand::scrollTo(box))
                    return false;
                // On its indicator: the box's rectangle reaches past its text.
                if (!box->isChecked())
                    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                                      QPoint(box->height() / 2, box->height() / 2));
                colletAdvised += (colletAdvised.isEmpty() ? QString() : QStringLiteral(", ")) +
                                 size + QStringLiteral(" mm");
                return box->isChecked();
            }
        }
        return false;
    }

    // "No suitable finishing tool found" said, and the road's word that
    // no library cutter serves with any collet: on the page where it
    // stopped, each finishing row left at "None" gets `cutter` from the
    // library by hand, as the road tells a user to.
    bool chooseFinishingCutters(const QString& cutter)
    {
        const bool said = std::any_of(
            script.boxes.begin(), script.boxes.end(), [](const ModalSeam::BoxRecord& box) {
                return box.text.contains(QLatin1String("No suitable finishing tool found"));
            });
        if (!said)
            return false;
        const int chosen = roadsteps::chooseCutterOnEmptyRows(design.page, script, cutter);
        if (chosen > 0)
            finishingChosen = cutter;
        return chosen > 0;
    }

    // What a user does on a page of the guided road before its Next, once
    // its cards stand (null: nothing); false with the reason stops the road.
    std::function<testing::AssertionResult(SchemeStepWidget*)> beforeNextOnPage;
    // Where the custom 3D pocket's faces are picked in the view (world).
    std::vector<glm::vec3> facePoints;
    // The scheme pages on which the part gets a card of its own.
    std::vector<PathType> cardKinds{PathType::Pocket3D, PathType::Contour3D};
    // The collet the road advised and the user took, if any.
    QString colletAdvised;
    // The scheme pages whose cards recommended again with that collet.
    std::set<int> recommendedAfresh;
    // The finishing cutter chosen by hand where the road found none, and
    // the one a user would choose there.
    QString finishingChosen;
    QString finishingByHand = QStringLiteral("Ball Nose 3.175 mm");
    // Whether the stock was typed to hold the part when the road asked.
    bool stockFitted = false;
    // Whether the fit question's Apply took the stock, and the part where
    // the audit reckons Apply left it (in the programs' frame).
    bool stockApplied = false;
    // The box of the fit question Apply answered (none: past the end).
    std::size_t appliedBox = static_cast<std::size_t>(-1);
    std::vector<glm::vec3> appliedPart;
    std::vector<glm::vec3> applyPart;
    ModalSeam::BoxAnswerer beforeApply;
    // What the user does in a custom operation's panel when its Calculate
    // was refused (the boxes from the third argument on say why, the last
    // is the refusal): the operation's end then (null: the refusal stands).
    std::function<testing::AssertionResult(BasePathWgt&, Paths&, std::size_t,
                                           testing::AssertionResult)>
        whenRefused;
    // Whether custom operations answer the fit question "as it lies" (a
    // drawing judged at its file's place, wherever the stock is).
    bool generateAsItLies = false;
    // The stock the road set (the mode's shipped one until it types
    // another) and where it put the part on it: what the programs are
    // audited against, never their header.
    audit::AskedStock askedStock;
    audit::Placement askedPlacement = audit::Placement::Centred;
    // The mode's shipped stock, its origin and where a new part lands.
    void askShippedStock(const QString& mode)
    {
        if (mode.contains(QLatin1String("4-Axis"))) {
            // The part's box centred on the bar's axis and along its
            // length (a part of revolution with a flat turns about its
            // box's middle, not its own axis).
            askedStock = {false, 100.0, 35.0, 35.0, 35.0, audit::Origin::LeftCentre};
            askedPlacement = audit::Placement::Centred;
        } else {
            askedStock = {false, 100.0, 100.0, 10.0, 0.0, audit::Origin::TopFrontLeft};
            askedPlacement = audit::Placement::Centred;
        }
    }
};

} // namespace auditroad
