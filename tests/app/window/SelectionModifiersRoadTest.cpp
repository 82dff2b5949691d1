// Shift and Ctrl with a click in the program's view, by hand: a plain
// click takes one model alone, a click with Shift or with Ctrl adds the
// other to it, and such a click on a model already chosen takes it away
// again, whichever widget had the keyboard when the key went down (the
// modifiers come with the click itself).
#include "tests/app/window/FirstJobRoad.h"

#include "ui/objects/MoveDlg.h"
#include "workspace/commands/CommandManager.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

using testwait::pumpUntil;

class SelectionModifiers : public FirstJobRoad
{
protected:
    // A click on the middle of the model's top with `held`.
    bool clickWith(Mesh* model, Qt::KeyboardModifiers held)
    {
        model->updateBoundingBox();
        const glm::AABB bounds = model->getWorldBounds();
        const QPoint at = byhand::viewPixel(
            *design.view, glm::vec3(bounds.getCenter().x, bounds.getCenter().y, bounds.max.z));
        if (!byhand::reachable(design.view) || !design.view->rect().contains(at))
            return false;
        QTest::mouseClick(design.view, Qt::LeftButton, held, at);
        return true;
    }
    // The picked model's centre moved `dx` along X through the Move panel,
    // from where the status line says it stands.
    testing::AssertionResult moveAlongX(float dx)
    {
        auto* position = qobject_cast<QLabel*>(
            roadsteps::shownNamed(design.page, QStringLiteral("lblGraphPos")));
        const QRegularExpressionMatch read = QRegularExpression(QStringLiteral("X: (-?[0-9.]+)"))
                                                 .match(position ? position->text() : QString());
        if (!read.hasMatch())
            return testing::AssertionFailure() << "no position on the status line";
        CommandManager& history = *CommandManager::instance();
        const size_t done = history.undoStack.size();
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Move")))
            return testing::AssertionFailure() << "no Move button";
        auto* move = design.page->findChild<MoveDlg*>();
        if (!pumpUntil("the move panel", [&] { return byhand::onScreen(move); }) ||
            !byhand::clickMark(byhand::find(move, QStringLiteral("radioButton_3D_Center"))) ||
            !byhand::clickMark(byhand::find(move, QStringLiteral("radioButton_center"))) ||
            !byhand::type(byhand::find(move, QStringLiteral("lineEdt_Move_X")),
                          QString::number(read.captured(1).toDouble() + dx), Qt::Key_Return))
            return testing::AssertionFailure() << "the Move panel took no X";
        if (auto moved =
                pumpUntil("the typed move", [&] { return history.undoStack.size() > done; });
            !moved)
            return moved;
        // Closed, so that the clicks meet the view.
        if (!byhand::click(move, QStringLiteral("btnImgCloseWindow")))
            return testing::AssertionFailure() << "the Move panel cannot be closed";
        return pumpUntil("the Move panel closed", [&] { return !byhand::onScreen(move); });
    }
    testing::AssertionResult selected(const std::vector<Mesh*>& meshes)
    {
        return pumpUntil("the selection", [&] {
            std::vector<Mesh*> now = design.scene->selectedMeshes;
            std::vector<Mesh*> wanted = meshes;
            std::sort(now.begin(), now.end());
            std::sort(wanted.begin(), wanted.end());
            return now == wanted;
        });
    }

    roadsteps::DesignPage design;
};

TEST_F(SelectionModifiers, ShiftAndCtrlAddAndTakeAway)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    Mesh* first = nullptr;
    Mesh* second = nullptr;
    script.answerFile({roadsteps::writeBoxStl(files.filePath("a.stl"), {20, 20, 10})});
    ASSERT_TRUE(roadsteps::addModel(design, first));
    script.answerFile({roadsteps::writeBoxStl(files.filePath("b.stl"), {20, 20, 10})});
    ASSERT_TRUE(roadsteps::addAndPickModel(design, second));
    ASSERT_TRUE(moveAlongX(35.0f));
    ASSERT_TRUE(byhand::framesPainted(*design.view));
    // Side by side, so that each has its own pixel.
    ASSERT_FALSE(first->getWorldBounds().overlaps(second->getWorldBounds()))
        << "the two boxes were placed on one another";

    const struct
    {
        const char* what;
        Mesh* clicked;
        Qt::KeyboardModifiers held;
        std::vector<Mesh*> after;
    } steps[] = {
        {"a plain click", first, Qt::NoModifier, {first}},
        {"Shift adds", second, Qt::ShiftModifier, {first, second}},
        {"Ctrl takes away", first, Qt::ControlModifier, {second}},
        {"Ctrl adds", first, Qt::ControlModifier, {first, second}},
        {"Shift takes away", second, Qt::ShiftModifier, {first}},
        {"a plain click again", second, Qt::NoModifier, {second}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(clickWith(step.clicked, step.held));
        EXPECT_TRUE(selected(step.after)) << design.scene->selectedMeshes.size() << " selected";
    }
}

} // namespace
