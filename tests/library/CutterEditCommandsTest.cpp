// Add Tool and Edit Tool in the cutter library window against a real
// library file, the editor answered through the modal seam: what each
// stores, queues and stamps, and what the page and the store show after.
#include "library/MaterialDataCtrl.h"
#include "library/ui/CutterEditDlg.h"
#include "tests/library/CutterWindowFixture.h"
#include "tests/support/ModalScript.h"
#include "widgets/ExpandableListWidget.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace cuttereditcommandstest {

// Runs the Add Tool and Edit Tool buttons of the real window and compares three views of the
// result: rows in the library file, the tables on the page, and the CutterLibraryStore singleton.
// A test first calls arrange(), which puts one category and one material in the shared cache, then
// queues an editor run with editWith() and only then clicks, because the click opens the dialog
// that consumes the queued action. TearDown() puts the cached lists back for whatever runs next in
// the process.
class CutterEditCommands : public cuttertest::CutterWindowTest
{
protected:
    // Every test calls this first: TearDown() writes the saved lists back unconditionally, so
    // without it the cache would end up empty.
    void arrange()
    {
        arrangeLibrary();
        openWindow();
        // A marker no real time stamp equals, so stamp() tells whether a command wrote one.
        file.exec({"UPDATE t_SystemParameters SET customerLastUpdate = 'old'"});
        MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
        savedCategories = cache->getLstMaterial();
        savedMaterials = cache->getLstMaterialObj();
        MaterialInfo metals;
        metals.id = "c1";
        metals.name = "Metals";
        MaterialObj aluminium;
        aluminium.materialId = "a1";
        aluminium.materialInfoId = "c1";
        aluminium.materialSubcategoryName = "Aluminium";
        cache->setLstMaterial({metals});
        cache->setLstMaterialObj({aluminium});
    }
    void TearDown() override
    {
        MaterialDataCtrl::getInstance()->setLstMaterial(savedCategories);
        MaterialDataCtrl::getInstance()->setLstMaterialObj(savedMaterials);
        cuttertest::CutterWindowTest::TearDown();
    }
    QString stamp() { return file.column("SELECT customerLastUpdate FROM t_SystemParameters")[0]; }
    QStringList cuttersNamed(const QString& name)
    {
        // One "id|group" string per match. Joining NULL with || gives NULL in SQL, so ifnull keeps
        // a cutter without a group visible.
        return file.column(QStringLiteral("SELECT cutterId || '|' || ifnull(groupId, 'NULL') FROM "
                                          "t_CustomCutterList WHERE cutterName = '%1'")
                               .arg(name));
    }
    QStringList dataOf(const QString& cutterId)
    {
        // Sorted by material id so that tests can index the rows; a row reads like a1|8000|date.
        return file.column(QStringLiteral("SELECT materialId || '|' || spindleSpeed || '|' || "
                                          "lastUpdateDate FROM t_CustomerCutterProperties "
                                          "WHERE cutterID = '%1' ORDER BY materialId")
                               .arg(cutterId));
    }
    // The next editor run: `edit` works on it, then OK is pressed.
    void editWith(std::function<void(CutterEditDlg&)> edit)
    {
        // The lambda runs later, inside the click, when editWith() has returned, so it holds its
        // own copy of edit. The cast relies on the next modal dialog being the editor.
        script.act([edit](QDialog& dialog, const ModalSeam::BoxRecord&) {
            auto& editor = static_cast<CutterEditDlg&>(dialog);
            edit(editor);
            QMetaObject::invokeMethod(&editor, "on_pushButton_ok_released");
            return editor.result();
        });
    }
    static void chooseAluminium(CutterEditDlg& editor)
    {
        auto* list = editor.findChild<ExpandableListWidget*>("listWidget");
        // Clicking the category at row 0 unfolds it, which puts its only material at row 1.
        list->onItemClicked(list->item(0));
        list->setCurrentItem(list->item(1));
    }
    static void setText(CutterEditDlg& editor, const char* name, const QString& text)
    {
        if (auto* line = editor.findChild<QLineEdit*>(name); line && QString(name) == "lineEdit")
            line->setText(text);
        else
            editor.findChild<UnitDoubleSpinBox*>(name)->setText(text);
    }

    ModalScript script;
    QList<MaterialInfo> savedCategories;
    QList<MaterialObj> savedMaterials;
};

TEST_F(CutterEditCommands, AddStoresTheEditedCutterWithItsCuttingData)
{
    arrange();
    const std::uint64_t revision = CutterLibraryStore::instance().revision();
    choose(group(1, "u2"));
    editWith([](CutterEditDlg& editor) {
        setText(editor, "lineEdit", "Added");
        chooseAluminium(editor);
        // Enabling creates the entry for the chosen row, the speed is typed after it, and Apply
        // copies the inputs into the entry before OK takes the cutter.
        QMetaObject::invokeMethod(&editor, "on_action_enable_material_triggered");
        setText(editor, "lineEdit_spindle_speed", "8000");
        QMetaObject::invokeMethod(&editor, "on_pushButtonApply_clicked");
    });
    button("btnBrdrAddTool")->click();
    ASSERT_EQ(script.boxes.size(), 1u); // the editor alone
    const QStringList added = cuttersNamed("Added");
    ASSERT_EQ(added.size(), 1);
    const QString id = added[0].section('|', 0, 0);
    EXPECT_EQ(added[0].section('|', 1), "u2");
    const QStringList data = dataOf(id);
    ASSERT_EQ(data.size(), 1);
    EXPECT_TRUE(data[0].startsWith("a1|8000|"));
    // The date differs on each run, so only its length is compared: 8 characters of id and speed
    // plus 20 of time stamp make 28.
    EXPECT_EQ(data[0].size(), QStringLiteral("a1|8000|2026-01-01T00:00:00Z").size());
    EXPECT_NE(stamp(), "old");
    EXPECT_EQ(tools()->item(tools()->rowCount() - 1, 0)->text(), "Added");
    EXPECT_EQ(tools()->currentRow(), tools()->rowCount() - 1);
    EXPECT_GT(CutterLibraryStore::instance().revision(), revision);
    Tool found;
    ASSERT_TRUE(CutterLibraryStore::instance().getCutterFromSql(id, found));
    EXPECT_EQ(found.getToolProperties().size(), 1);

    // Cancel changes nothing.
    script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
        QMetaObject::invokeMethod(&dialog, "on_pushButton_cancel_released");
        return dialog.result();
    });
    const int rows = tools()->rowCount();
    button("btnBrdrAddTool")->click();
    EXPECT_EQ(tools()->rowCount(), rows);
    // The 5 includes the cutter added above, so cancelling left no sixth row.
    EXPECT_EQ(file.column("SELECT count(*) FROM t_CustomCutterList"), QStringList{"5"});
}

TEST_F(CutterEditCommands, EditReplacesTheRowAndQueuesADisabledMaterial)
{
    arrange();
    choose(group(1, "u3"));
    ASSERT_TRUE(chooseTool("uc"));
    editWith([](CutterEditDlg& editor) {
        setText(editor, "lineEdit", "Edited");
        chooseAluminium(editor);
        // uc starts with entries for a1 and m1; this marks the a1 one as removed.
        QMetaObject::invokeMethod(&editor, "on_action_disable_material_triggered");
        QMetaObject::invokeMethod(&editor, "on_pushButtonApply_clicked");
    });
    button("btnBrdrEditTool")->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(cuttersNamed("Edited"), QStringList{"uc|u3"});
    // The kept entry keeps its own date.
    const QStringList data = dataOf("uc");
    ASSERT_EQ(data.size(), 1);
    // m1 is not in the arranged cache and so has no row in the editor, yet its entry survives the
    // edit.
    EXPECT_EQ(data[0], "m1|12000|2025-05-05T00:00:00Z");
    // Only the removed cutting data is queued, not the cutter itself, although its row changed.
    EXPECT_EQ(file.column("SELECT tableName || '|' || pkColumn || '|' || pkValue FROM "
                          "t_DeletionQueue"),
              QStringList{"t_CustomerCutterProperties|propertiesId|uc-a1"});
    EXPECT_NE(stamp(), "old");
    EXPECT_EQ(tools()->item(tools()->currentRow(), 0)->text(), "Edited");
    EXPECT_EQ(materials()->rowCount(), 1);
    Tool found;
    ASSERT_TRUE(CutterLibraryStore::instance().getCutterFromSql("uc", found));
    EXPECT_EQ(found.getToolName(), "Edited");
}

} // namespace cuttereditcommandstest

namespace cuttereditcommandstest {

// A library that refuses cutting data: Add and Edit warn once each after the
// editor, and neither the file, the page nor the store changes.
TEST_F(CutterEditCommands, ARefusedWriteWarnsOnceAndChangesNothing)
{
    arrange();
    // The trigger aborts inserts into the cutting-data table alone, so any cutter row written
    // earlier in the same command has to be rolled back with it.
    file.exec({"CREATE TRIGGER no_insert BEFORE INSERT ON t_CustomerCutterProperties BEGIN "
               "SELECT RAISE(ABORT, 'read-only'); END"});
    choose(group(1, "u3"));
    ASSERT_TRUE(chooseTool("uc"));
    const std::uint64_t revision = CutterLibraryStore::instance().revision();
    const int rows = tools()->rowCount();
    const QString warning = "The tool library could not be saved. Nothing was changed.";

    // A new name alone is enough to hit the trigger, since saving an edit inserts the cutter's
    // kept entries too.
    editWith([](CutterEditDlg& editor) { setText(editor, "lineEdit", "Refused edit"); });
    button("btnBrdrEditTool")->click();
    editWith([](CutterEditDlg& editor) {
        setText(editor, "lineEdit", "Refused add");
        // The new cutter needs an enabled entry here; without cutting data there would be no
        // insert for the trigger to refuse.
        chooseAluminium(editor);
        QMetaObject::invokeMethod(&editor, "on_action_enable_material_triggered");
        QMetaObject::invokeMethod(&editor, "on_pushButtonApply_clicked");
    });
    button("btnBrdrAddTool")->click();

    // Editor, warning, editor, warning: the warnings sit at 1 and 3.
    ASSERT_EQ(script.boxes.size(), 4u);
    EXPECT_EQ(script.boxes[1].text, warning);
    EXPECT_EQ(script.boxes[3].text, warning);
    EXPECT_TRUE(cuttersNamed("Refused edit").isEmpty());
    EXPECT_TRUE(cuttersNamed("Refused add").isEmpty());
    EXPECT_EQ(cuttersNamed("Deep user"), QStringList{"uc|u3"});
    EXPECT_EQ(dataOf("uc").size(), 2);
    EXPECT_EQ(stamp(), "old");
    EXPECT_EQ(tools()->rowCount(), rows);
    EXPECT_EQ(tools()->item(0, 0)->text(), "Deep user");
    EXPECT_EQ(CutterLibraryStore::instance().revision(), revision);
}

} // namespace cuttereditcommandstest
