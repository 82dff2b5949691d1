// The Design page's edit actions and the view's context menu: which entries
// the selection enables, the layer submenu, and the actions reaching the
// scene's clipboard and history.
#include "tests/ui/design/DesignPageFixture.h"
#include "workspace/commands/CommandManager.h"

#include <QAction>
#include <QMenu>

namespace {

using designpage::DesignPageTest;

// Drives the Design page through its slots and actions and reads the result back from the menu,
// the scene and the layer entries. openMenu installs a menu answerer, fires the context-menu slot
// and returns what the answerer saw, optionally picking a layer entry on the way. The tests set
// the scene's selection and clipboard lists directly where only the enabling rules matter, and go
// through the page's own selection and named actions where copy, delete, undo and redo are
// followed. Meshes come from the fixture's helpers.
class EditActions : public DesignPageTest
{
protected:
    struct MenuSeen
    {
        bool opened = false;
        std::map<QString, bool> enabled; // by entry object name
        bool layerMenuEnabled = false;
        QStringList layerEntries;
    };

    // Runs the context menu; `choose` may pick a layer entry by its text.
    MenuSeen openMenu(const QString& choose = QString())
    {
        // Filled by the answerer through a reference capture while the slot below runs, so it is
        // complete only because the menu is answered before the slot returns.
        MenuSeen seen;
        ModalSeam::setMenuAnswerer([&](QMenu& menu, const QPoint&) -> QAction* {
            seen.opened = true;
            // Stays null unless a layer entry's text equals the requested one, in which case the
            // slot gets that action as the user's choice.
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions()) {
                if (QMenu* sub = action->menu()) {
                    seen.layerMenuEnabled = action->isEnabled();
                    for (QAction* layer : sub->actions()) {
                        seen.layerEntries << layer->text();
                        if (layer->text() == choose)
                            chosen = layer;
                    }
                    // The submenu's own entry is kept out of the map; its state is reported by
                    // layerMenuEnabled alone.
                    continue;
                }
                // Entries without an object name share the empty key, which no test looks up.
                seen.enabled[action->objectName()] = action->isEnabled();
            }
            return chosen;
        });
        page->sltGLWidgetCustomContextMenuRequested(QPoint(3, 4));
        return seen;
    }
};

TEST_F(EditActions, ContextMenuEntriesFollowTheSelectionAndTheCopyBuffer)
{
    Mesh* model = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(1.0f));
    Mesh* step = group(MeshType::StepModel);
    Mesh* drawing = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 0.0f));
    Mesh* toolpath = box(MeshType::Toolpath, glm::vec3(0.0f), glm::vec3(1.0f));
    // Stands in for copied content; it is never part of a row's selection.
    Mesh* held = box(MeshType::Vector2D, glm::vec3(3.0f), glm::vec3(4.0f, 4.0f, 3.0f));
    struct Row
    {
        const char* what;
        std::vector<Mesh*> selection;
        bool copyBuffer;
        bool edit;
        bool paste;
        bool layers;
    };
    // Paste needs a filled buffer, yet the toolpath row has one and still expects paste off. The
    // layer submenu opens for the drawing row alone.
    const Row rows[] = {
        {"nothing, empty buffer", {}, false, false, false, false},
        {"nothing, buffer", {}, true, false, true, false},
        {"a 3D model", {model}, true, true, true, false},
        {"a STEP model", {step}, false, true, false, false},
        {"a toolpath", {toolpath}, true, false, false, false},
        {"a drawing", {drawing}, true, true, true, true},
    };
    for (const Row& row : rows) {
        scene()->selectedMeshes = row.selection;
        scene()->clipboardMeshes = row.copyBuffer ? std::vector<Mesh*>{held} : std::vector<Mesh*>{};
        const MenuSeen seen = openMenu();
        ASSERT_TRUE(seen.opened) << row.what;
        // The lookup uses at(), which throws on an absent name, so a renamed or dropped entry
        // fails the test instead of reading as disabled.
        for (const char* name : {"actionCut", "actionCopy", "actionDelete"})
            EXPECT_EQ(seen.enabled.at(QString::fromLatin1(name)), row.edit) << row.what << name;
        EXPECT_EQ(seen.enabled.at(QStringLiteral("actionPaste")), row.paste) << row.what;
        EXPECT_EQ(seen.layerMenuEnabled, row.layers) << row.what;
    }
    // Both lists hold plain pointers to meshes, so they are emptied before any mesh is taken out
    // and freed.
    scene()->clipboardMeshes.clear();
    scene()->selectedMeshes.clear();
    // Taken out of the scene, the preview is the test's to free.
    scene()->remove(toolpath);
    delete toolpath;
}

TEST_F(EditActions, LayerEntriesShowTheNameAfterTheLastSlashAndMoveTheSelection)
{
    Mesh* leftNode = group(MeshType::ModelLayer);
    Mesh* otherNode = group(MeshType::ModelLayer);
    Mesh* drawing =
        box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 0.0f), otherNode);
    // The slash matters: the entry must read "left", not "parts/left", and choosing it by that
    // short text must still find this layer.
    Graphics* left = entry(1, 1, {leftNode}, QStringLiteral("parts/left"));
    Graphics* other = entry(2, 1, {otherNode, drawing}, QStringLiteral("Layer1"));
    scene()->selectedMeshes = {drawing};

    const MenuSeen seen = openMenu(QStringLiteral("left"));

    EXPECT_EQ(seen.layerEntries, (QStringList{QStringLiteral("left"), QStringLiteral("Layer1")}));
    EXPECT_EQ(drawing->parent, leftNode);
    // The layer's own node stays first and the moved drawing is appended; the old layer must lose
    // the drawing's id, or two layers would list it.
    EXPECT_EQ(left->getMeshesUuidList(), (std::vector<std::string>{leftNode->uuid, drawing->uuid}));
    EXPECT_EQ(other->getMeshesUuidList(), std::vector<std::string>{otherNode->uuid});
}

TEST_F(EditActions, WithoutACoordinateSystemTheLayerSubmenuIsEmptyButTheMenuOpens)
{
    // A layer does exist, so an empty submenu can only come from the failed lookup of the system.
    entry(1, 1, {}, QStringLiteral("Layer1"));
    project().emCurMachiningAngle = 3; // no system under that key
    const MenuSeen seen = openMenu();
    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(seen.layerEntries.isEmpty());
}

TEST_F(EditActions, ActionsReachTheClipboardAndTheHistory)
{
    Mesh* model = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(2.0f));
    Graphics* layer = entry(1, 3, {model});
    // ASSERT_NE leaves only this lambda: an action that is not found is recorded as a failure, but
    // the test body carries on.
    const auto trigger = [this](const char* name) {
        QAction* action = page->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    };
    // Selects through the entry's id, not the mesh. Copy and delete act on this selection, so the
    // test stops if it is empty.
    page->sltSelectLayerOrModel({1}, true);
    ASSERT_FALSE(scene()->selectedMeshes.empty());

    trigger("actionCopy");
    EXPECT_FALSE(scene()->clipboardMeshes.empty());
    // The steps depend on each other: undo needs the delete before it, and redo needs the undo.
    // Presence is checked by uuid, so the restored mesh must come back under its old id.
    trigger("actionDelete");
    EXPECT_EQ(scene()->getMeshById(model->uuid), nullptr);
    trigger("actionUndo");
    EXPECT_NE(scene()->getMeshById(model->uuid), nullptr);
    trigger("actionRedo");
    EXPECT_EQ(scene()->getMeshById(model->uuid), nullptr);
    (void)layer;
}

} // namespace
