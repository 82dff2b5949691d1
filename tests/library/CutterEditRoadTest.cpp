// A cutter's road through the user's library, over the library the program
// seeds at first start: a new group, a cutter added through the editor with
// cutting data for two materials, the same cutter seen by a second process,
// then exported, deleted and imported back under fresh ids with its data.
#include "library/CutterLibraryStore.h"
#include "library/LibraryPaths.h"
#include "library/LibraryProvisioning.h"
#include "library/MaterialCacheRefresh.h"
#include "library/MaterialDataCtrl.h"
#include "library/ui/CutterEditDlg.h"
#include "library/ui/CutterLibWgt.h"
#include "project/ProjectManager.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/ModalScript.h"
#include "widgets/ExpandableListWidget.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace cuttereditroadtest {

// Holds one long test that plays two parts, chosen by whether this environment variable is set.
// The first run seeds a library, drives the window through its actions with scripted dialog
// answers, and starts its own executable again with the library's path and the cutter's id in the
// environment. That second run loads the file, prints what it finds and returns, and the first one
// checks the printed line. Cache and store are singletons, so only a separate process shows that
// the cutter can be read from the file alone.
const char* const kChildFile = "BRENWICK_CUTTER_EDIT_ROAD_FILE";
const char* const kChildCutter = "BRENWICK_CUTTER_EDIT_ROAD_CUTTER";

// The seed's material of that name.
QString seedMaterialId(librarytest::LibraryFile& file, const QString& name)
{
    const QStringList ids = file.column(
        QStringLiteral("SELECT materialID FROM t_MaterialList WHERE materialSubcategoryName = '%1'")
            .arg(name));
    // Closed after the read so that this connection is not left open while the program's own code
    // or the second process uses the file.
    file.arrange().close();
    // Empty when the seed has no such name; the caller asserts on that.
    return ids.value(0);
}

// The user's cutter of that id in the store's memory, with its entries.
bool userCutterInStore(const QString& id, Tool& found)
{
    for (const Tools& group : CutterLibraryStore::instance().getToolGroupCustomerList()) {
        for (const Tool& tool : group.getTools()) {
            if (tool.getId() == id) {
                // Written only on a hit, so a miss leaves the caller's tool as it was.
                found = tool;
                return true;
            }
        }
    }
    return false;
}

// "materialId:spindleSpeed" per enabled entry, sorted.
QStringList entriesOf(const Tool& tool)
{
    QStringList out;
    for (const ToolProperties& entry : tool.getToolProperties())
        if (!entry.deleted)
            out << QStringLiteral("%1:%2").arg(entry.materialId).arg(entry.spindleSpeed);
    // Entries are compared as text lists, so the order in which they were stored must not matter;
    // expected lists are sorted the same way.
    out.sort();
    return out;
}

// The window is built by the test itself, after the library is seeded and loaded, so window stays
// null in the second process.
class CutterEditRoad : public ::testing::Test
{
protected:
    void SetUp() override { ProjectManager::getInstance().resetProjectInfo(); }
    void TearDown() override
    {
        // The window goes before the cached lists it was built over are emptied.
        window.reset();
        MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
        cache->setLstMachine({});
        cache->setLstMaterial({});
        cache->setLstMaterialObj({});
        cache->setLstMaterialSpec({});
        ProjectManager::getInstance().resetProjectInfo();
    }

    template <typename T> T* child(const char* name) const
    {
        // EXPECT rather than ASSERT, because gtest's fatal checks need a function returning void;
        // a miss is reported and null is returned.
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTreeWidget* tree() const { return child<QTreeWidget>("treeWidget"); }
    QTreeWidgetItem* userRoot() const { return tree()->topLevelItem(1); }
    // A triggered action runs its slot before this returns, so answers to its dialogs have to be
    // queued first.
    void trigger(const char* action) const { child<QAction>(action)->trigger(); }

    // The user group of that name under the user root; null when none.
    QTreeWidgetItem* userGroupNamed(const QString& name) const
    {
        // Column 0 holds the name and column 1 the group id. With equal names the first one wins.
        for (int i = 0; i < userRoot()->childCount(); ++i)
            if (userRoot()->child(i)->text(0) == name)
                return userRoot()->child(i);
        return nullptr;
    }

    // Selects the editor's row of that material, enables it and applies the
    // spindle speed typed for it.
    static void enterCuttingData(CutterEditDlg& editor, const QString& materialId, int spindle)
    {
        auto* list = editor.findChild<ExpandableListWidget*>("listWidget");
        QListWidgetItem* row = nullptr;
        for (QListWidgetItem* candidate : list->getAllSubItems())
            if (candidate->data(Qt::UserRole).toString() == materialId)
                row = candidate;
        // A failed ASSERT here leaves only this helper; the editor script goes on to its next
        // step.
        ASSERT_NE(row, nullptr) << materialId.toStdString();
        // The enable and Apply slots act on the current row, so the row is selected first, and
        // Apply has to run before another material is chosen.
        list->expandParentAndSelectItem(row);
        QMetaObject::invokeMethod(&editor, "on_action_enable_material_triggered");
        editor.findChild<UnitDoubleSpinBox*>("lineEdit_spindle_speed")
            ->setText(QString::number(spindle));
        QMetaObject::invokeMethod(&editor, "on_pushButtonApply_clicked");
    }

    librarytest::LibraryFile file;
    ModalScript script;
    std::unique_ptr<CutterLibWgt> window;
};

TEST_F(CutterEditRoad, AnEditedCutterTravelsThroughAnotherProcessAndAnExchangeFile)
{
    // Without this branch the child would run the whole road and start a child in turn.
    if (qEnvironmentVariableIsSet(kChildFile)) {
        // The second process: the library the first one wrote, read afresh
        // the way the program does at start.
        LibraryPaths::setDatabaseFileOverride(qEnvironmentVariable(kChildFile));
        refreshMaterialCache(QStringLiteral("MainWidgetUI"));
        CutterLibraryStore::instance().getAllToolListFromDatabase();
        Tool found;
        if (userCutterInStore(qEnvironmentVariable(kChildCutter), found))
            std::printf("cutter %s entries %s\n", qPrintable(found.getToolName()),
                        qPrintable(entriesOf(found).join(',')));
        else
            std::printf("cutter missing\n");
        // Back to this process's own file before the fixture is torn down.
        LibraryPaths::setDatabaseFileOverride(file.path());
        return;
    }

    // Seeding comes first: the material ids looked up next exist only after it.
    ASSERT_NE(LibraryProvisioning().ensure().status, LibraryProvisioning::Status::Failed);
    const QString aluminium = seedMaterialId(file, "Aluminium 6061");
    const QString mdf = seedMaterialId(file, "MDF");
    ASSERT_FALSE(aluminium.isEmpty());
    ASSERT_FALSE(mdf.isEmpty());
    refreshMaterialCache(QStringLiteral("MainWidgetUI"));
    CutterLibraryStore::instance().getAllToolListFromDatabase();
    window = std::make_unique<CutterLibWgt>();

    // A new group under the user's root.
    tree()->setCurrentItem(userRoot());
    trigger("action_new_tools");
    QTreeWidgetItem* group = userGroupNamed("New Group");
    ASSERT_NE(group, nullptr);
    const QString groupId = group->text(1);
    ASSERT_FALSE(groupId.isEmpty());

    // A cutter added into it through the editor.
    tree()->setCurrentItem(group);
    // Capturing by reference works because the click below runs this before aluminium and mdf go
    // out of scope.
    script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        auto& editor = static_cast<CutterEditDlg&>(dialog);
        editor.findChild<QLineEdit*>("lineEdit")->setText("Road cutter");
        editor.findChild<UnitDoubleSpinBox*>("lineEdit_diameter")->setText("6.35");
        editor.findChild<UnitDoubleSpinBox*>("lineEdit_shank_diameter")->setText("6.35");
        enterCuttingData(editor, aluminium, 18000);
        enterCuttingData(editor, mdf, 16000);
        QMetaObject::invokeMethod(&editor, "on_pushButton_ok_released");
        return editor.result();
    });
    child<QPushButton>("btnBrdrAddTool")->click();
    ASSERT_EQ(script.boxes.size(), 1u); // the editor alone, no warning
    const QStringList added = file.column(
        "SELECT cutterId || '|' || ifnull(groupId, 'NULL') FROM t_CustomCutterList WHERE "
        "cutterName = 'Road cutter'");
    file.arrange().close();
    ASSERT_EQ(added.size(), 1);
    const QString cutterId = added[0].section('|', 0, 0);
    EXPECT_EQ(added[0].section('|', 1), groupId);
    QStringList sortedExpected{QStringLiteral("%1:18000").arg(aluminium),
                               QStringLiteral("%1:16000").arg(mdf)};
    sortedExpected.sort();
    Tool stored;
    ASSERT_TRUE(userCutterInStore(cutterId, stored));
    EXPECT_EQ(entriesOf(stored), sortedExpected);
    // Kept as the store gives it back, for the selector query at the end, instead of assuming 6.35
    // unchanged.
    const double shank = stored.getHandleDiameter();
    EXPECT_GT(shank, 0.0);

    // Another process's store finds the cutter with both entries.
    {
        QProcess second;
        // setProcessEnvironment() replaces the whole environment, so the child starts from a copy
        // of this one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildFile, file.path());
        environment.insert(kChildCutter, cutterId);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(environment);
        // The filter makes the child run this same test, which then takes the branch at the top.
        second.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CutterEditRoad.*"});
        ASSERT_TRUE(second.waitForFinished(60000));
        const QString output = QString::fromUtf8(second.readAllStandardOutput());
        EXPECT_EQ(second.exitCode(), 0) << output.toStdString();
        // The exit code alone proves little: the child also ends normally after printing "cutter
        // missing". contains() is used because gtest prints around the line.
        EXPECT_TRUE(output.contains(
            QStringLiteral("cutter Road cutter entries %1").arg(sortedExpected.join(','))))
            << output.toStdString();
    }

    // Export the group, delete it, import the file back under the root.
    QTemporaryDir folder;
    const QString exchange = folder.filePath("road.tlslibrary");
    tree()->setCurrentItem(group);
    script.answerFile({exchange});
    trigger("action_export_tools");
    ASSERT_TRUE(QFile::exists(exchange));
    tree()->setCurrentItem(group);
    script.answer(QMessageBox::Yes);
    // Deleting before the import leaves one group and one cutter of these names, so later lookups
    // by name can only find the imported ones.
    trigger("action_delete_tools");
    EXPECT_EQ(userGroupNamed("New Group"), nullptr);
    Tool gone;
    EXPECT_FALSE(userCutterInStore(cutterId, gone));
    EXPECT_TRUE(file.column(QStringLiteral("SELECT 1 FROM t_CustomCutterList WHERE cutterId = "
                                           "'%1'")
                                .arg(cutterId))
                    .isEmpty());
    file.arrange().close();

    tree()->setCurrentItem(userRoot());
    script.answerFile({exchange});
    trigger("action_import_tools");
    QTreeWidgetItem* back = userGroupNamed("New Group");
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->text(1), groupId);
    const QStringList restored = file.column(
        "SELECT cutterId || '|' || ifnull(groupId, 'NULL') FROM t_CustomCutterList WHERE "
        "cutterName = 'Road cutter'");
    // Joined through the cutter's name since its id has changed. Text order in SQL matches that of
    // the sorted expected list for plain ASCII ids.
    const QStringList restoredData = file.column(
        "SELECT p.materialId || ':' || p.spindleSpeed FROM t_CustomerCutterProperties p JOIN "
        "t_CustomCutterList c ON c.cutterId = p.cutterID WHERE c.cutterName = 'Road cutter' "
        "ORDER BY 1");
    file.arrange().close();
    ASSERT_EQ(restored.size(), 1);
    const QString newId = restored[0].section('|', 0, 0);
    EXPECT_NE(newId, cutterId);
    EXPECT_EQ(restored[0].section('|', 1), back->text(1));
    EXPECT_EQ(restoredData, sortedExpected);

    // The program's tool selectors list it for its shank and aluminium.
    const QList<Tool> listed =
        CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial({shank}, aluminium);
    const Tool* mine = nullptr;
    for (const Tool& tool : listed)
        if (tool.getToolName() == "Road cutter")
            mine = &tool;
    ASSERT_NE(mine, nullptr);
    // The new id shows that the selectors see the imported cutter and not a leftover of the
    // deleted one.
    EXPECT_EQ(mine->getId(), newId);
    EXPECT_EQ(entriesOf(*mine), sortedExpected);
}

} // namespace cuttereditroadtest
