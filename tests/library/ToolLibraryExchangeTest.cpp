// Export and import of the tool library exchange file through the cutter
// library window: what a file holds for each kind of group, what an import
// stores (fresh ids, restored materials, dropped orphans) and the files
// that must change nothing.
#include "library/ToolLibraryFile.h"
#include "tests/library/CutterWindowFixture.h"
#include "tests/support/ModalScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>

namespace toolexchangetest {

class ToolLibraryFileExchange : public cuttertest::CutterWindowTest
{
protected:
    QString pathOf(const QString& name) const { return folder.filePath(name); }

    // Exports the item's subtree to the file and reads the file back.
    ToolLibraryFile::Content exportGroup(QTreeWidgetItem* item, const QString& name)
    {
        choose(item);
        script.answerFile({pathOf(name)});
        action("action_export_tools")->trigger();
        QFile file(pathOf(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        ToolLibraryFile::Content content;
        EXPECT_TRUE(ToolLibraryFile::read(file.readAll(), content));
        return content;
    }

    void importInto(QTreeWidgetItem* target, const QString& path)
    {
        choose(target);
        script.answerFile({path});
        action("action_import_tools")->trigger();
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(pathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return pathOf(name);
    }

    QStringList allUserRows()
    {
        QStringList all;
        QSqlDatabase db = file.arrange();
        for (const char* table :
             {"t_CustomerCutterGroup", "t_CustomCutterList", "t_CustomerCutterProperties",
              "t_CustomerMaterialList", "t_DeletionQueue", "t_SystemParameters"}) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)));
            while (query.next()) {
                QStringList cells{table};
                for (int i = 0; i < query.record().count(); ++i)
                    cells << query.value(i).toString();
                all << cells.join('|');
            }
        }
        return all;
    }

    static QStringList names(const QList<Tools>& groups)
    {
        QStringList out;
        for (const Tools& group : groups) {
            QStringList cutters;
            for (const Tool& tool : group.getTools())
                cutters << QStringLiteral("%1/%2")
                               .arg(tool.getToolName())
                               .arg(tool.getToolProperties().size());
            out << group.getName() + ":" + cutters.join(',');
        }
        return out;
    }

    QTemporaryDir folder;
    ModalScript script;
};

TEST_F(ToolLibraryFileExchange, WhatEachKindOfGroupWrites)
{
    arrangeLibrary();
    // A user material that shadows an official id, and data naming it.
    file.material(false, "a1", "My aluminium");
    file.data(false, {"uc-gone", "gone", "uc"});
    openWindow();

    const ToolLibraryFile::Content mine = exportGroup(group(1, "u1"), "mine.tlslibrary");
    // The entry of aluminium comes once per variant of its material rows.
    EXPECT_EQ(names(mine.groups), (QStringList{"Mine:Odd type/0", "Sub:", "Deeper:Deep user/3"}));
    EXPECT_EQ(mine.groups[0].getParentId(), "");
    EXPECT_EQ(mine.groups[1].getParentId(), "u1");
    EXPECT_EQ(mine.groups[2].getParentId(), "u2");
    ASSERT_EQ(mine.materials.keys(), (QStringList{"a1", "m1"}));
    EXPECT_FALSE(mine.materials["a1"].official); // the user's row wins
    EXPECT_EQ(mine.materials["a1"].materialSubcategoryName, "My aluminium");
    const ToolProperties entry = mine.groups[2].getTools()[0].getToolProperties()[0];
    EXPECT_EQ(entry.lastUpdateDate, "2025-05-05T00:00:00Z"); // the entry's own date
    EXPECT_FALSE(entry.deleted);

    // The user root: null ids, the cutters without a group (a null or an
    // empty group id).
    const ToolLibraryFile::Content all = exportGroup(root(1), "all.tlslibrary");
    ASSERT_GE(all.groups.size(), 1);
    EXPECT_TRUE(all.groups[0].getId().isNull());
    EXPECT_TRUE(all.groups[0].getParentId().isNull());
    EXPECT_EQ(names(all.groups).first(), "Custom Tools:Loose user/0,Empty-group user/0");

    // An official group: its shape, no cutters.
    const ToolLibraryFile::Content official = exportGroup(group(0, "g1"), "official.tlslibrary");
    EXPECT_EQ(names(official.groups), (QStringList{"Mills:", "Small mills:"}));
    EXPECT_TRUE(official.materials.isEmpty());
    EXPECT_TRUE(script.boxes.empty());
}

// Every cutter a user group shows (its own and its subgroups') is in the
// file its export writes, for each group of the user's tree, the root
// "Custom Tools" too; imported, the file's cutters come back, shown below
// the group they were imported into.
TEST_F(ToolLibraryFileExchange, GroupExportWhole)
{
    arrangeLibrary();
    openWindow();
    const auto exported = [](const ToolLibraryFile::Content& content) {
        QStringList cutters;
        for (const Tools& group : content.groups)
            for (const Tool& tool : group.getTools())
                cutters << tool.getToolName();
        cutters.sort();
        return cutters;
    };
    const auto shown = [&](QTreeWidgetItem* item) {
        choose(item);
        QStringList cutters = column(tools(), 0);
        cutters.sort();
        return cutters;
    };
    QList<QTreeWidgetItem*> groups{root(1)};
    for (int i = 0; i < groups.size(); ++i)
        for (int c = 0; c < groups[i]->childCount(); ++c)
            groups << groups[i]->child(c);
    ASSERT_GE(groups.size(), 4);
    for (QTreeWidgetItem* item : groups) {
        SCOPED_TRACE(item->text(0).toStdString());
        const QStringList cutters = shown(item);
        EXPECT_EQ(exported(exportGroup(item, "whole.tlslibrary")), cutters);
    }
    const QStringList all = shown(root(1));
    EXPECT_TRUE(all.contains("Empty-group user") && all.contains("Loose user"))
        << all.join(',').toStdString();

    // Back in: below the root, the file's top group with every cutter.
    exportGroup(root(1), "root.tlslibrary");
    const int before = root(1)->childCount();
    importInto(root(1), pathOf("root.tlslibrary"));
    EXPECT_TRUE(script.boxes.empty());
    ASSERT_EQ(root(1)->childCount(), before + 1);
    EXPECT_EQ(shown(root(1)->child(before)), all);
}

// Export, delete, import elsewhere: the subtree comes back under fresh ids
// with its cutting data, once per import; missing materials once.
TEST_F(ToolLibraryFileExchange, ExportThenImportReproducesTheSubtreeUnderFreshIds)
{
    arrangeLibrary();
    openWindow();
    exportGroup(group(1, "u2"), "sub.tlslibrary");
    // The user material goes, waiting in the queue for the cloud.
    file.exec({"DELETE FROM t_CustomerMaterialList WHERE materialID = 'm1'",
               "INSERT INTO t_DeletionQueue (deletionQueueID, tableName, pkColumn, pkValue, "
               "deletionDate) VALUES ('{q}', 't_CustomerMaterialList', 'materialID', 'm1', 'x')"});
    const std::uint64_t revision = CutterLibraryStore::instance().revision();

    importInto(root(1), pathOf("sub.tlslibrary"));
    importInto(root(1), pathOf("sub.tlslibrary"));
    EXPECT_TRUE(script.boxes.empty());
    // Both dialogs open in a folder of the user's, never the working folder
    // an empty start would mean.
    ASSERT_EQ(script.files.size(), 3u);
    for (const ModalSeam::FileDialogRecord& asked : script.files)
        EXPECT_TRUE(QFileInfo(asked.directory).isAbsolute() && QFileInfo(asked.directory).isDir())
            << asked.directory.toStdString();
    EXPECT_EQ(file.column("SELECT materialSubcategoryName || '|' || (lastUpdateDate <> "
                          "'2024-01-01T00:00:00Z') FROM t_CustomerMaterialList"),
              QStringList{"My brass|1"});
    EXPECT_EQ(file.column("SELECT count(*) FROM t_DeletionQueue"), QStringList{"0"});
    // Official materials are left as they were.
    EXPECT_EQ(file.column("SELECT count(*) FROM t_CustomerMaterialList WHERE materialID = 'a1'"),
              QStringList{"0"});

    ASSERT_EQ(root(1)->childCount(), 3);
    for (int copy : {1, 2}) {
        QTreeWidgetItem* sub = root(1)->child(copy);
        ASSERT_EQ(sub->childCount(), 1);
        QTreeWidgetItem* deeper = sub->child(0);
        EXPECT_EQ(sub->text(0), "Sub");
        EXPECT_EQ(deeper->text(0), "Deeper");
        EXPECT_EQ(file.column(QStringLiteral("SELECT ifnull(parentId, 'NULL') FROM "
                                             "t_CustomerCutterGroup WHERE cutterGroupid = '%1'")
                                  .arg(sub->text(1))),
                  QStringList{"NULL"});
        EXPECT_EQ(deeper->text(2), sub->text(1));
        const QStringList cutter = file.column(
            QStringLiteral("SELECT cutterId FROM t_CustomCutterList WHERE groupId = '%1' AND "
                           "cutterName = 'Deep user' AND cutterDiameter = 4")
                .arg(deeper->text(1)));
        ASSERT_EQ(cutter.size(), 1);
        EXPECT_NE(cutter[0], "uc");
        EXPECT_EQ(file.column(QStringLiteral("SELECT materialId || '|' || spindleSpeed || '|' || "
                                             "lastUpdateDate FROM t_CustomerCutterProperties "
                                             "WHERE cutterID = '%1' ORDER BY 1")
                                  .arg(cutter[0])),
                  (QStringList{"a1|18000|2025-05-05T00:00:00Z", "m1|12000|2025-05-05T00:00:00Z"}));
    }
    EXPECT_GT(CutterLibraryStore::instance().revision(), revision);
    // The store lists the imports' cutters for their shank and aluminium.
    int found = 0;
    for (const Tool& tool :
         CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial({4.0}, "a1"))
        found += tool.getToolName() == "Deep user";
    EXPECT_EQ(found, 3);
}

TEST_F(ToolLibraryFileExchange, ExistingMaterialsStayAndOrphanRecordsAreDropped)
{
    arrangeLibrary();
    openWindow();
    ToolLibraryFile::Content content;
    Tools top, orphan, child;
    top.setId("t");
    top.setName("Top");
    child.setId("c");
    child.setName("Child");
    child.setParentId("t");
    orphan.setId("o");
    orphan.setName("Orphan");
    orphan.setParentId("nowhere");
    content.groups = {top, orphan, child};
    content.materials.insert("m1", {"m1", "other", "Renamed brass", "2000", false});
    content.materials.insert("s1", {"s1", "other", "Renamed steel", "2000", true});
    file.exec({"UPDATE t_SystemParameters SET customerLastUpdate = 'old'"});
    importInto(root(1), writeFile("orphan.tlslibrary", ToolLibraryFile::write(content)));
    EXPECT_EQ(file.column("SELECT materialSubcategoryName FROM t_CustomerMaterialList"),
              QStringList{"My brass"});
    EXPECT_EQ(file.column("SELECT name FROM t_CustomerCutterGroup WHERE cutterGroupid NOT IN "
                          "('u1', 'u2', 'u3') ORDER BY name"),
              (QStringList{"Child", "Top"}));
    ASSERT_EQ(root(1)->childCount(), 2);
    EXPECT_EQ(root(1)->child(1)->child(0)->text(0), "Child");
}

// Files that must change nothing: an empty file and every cut of a good
// one warn; eight zero bytes hold nothing and say nothing.
TEST_F(ToolLibraryFileExchange, BadFilesWarnAndChangeNothing)
{
    arrangeLibrary();
    openWindow();
    const QByteArray good = ToolLibraryFile::write(exportGroup(group(1, "u1"), "good.tlslibrary"));
    const QStringList before = allUserRows();
    const std::uint64_t revision = CutterLibraryStore::instance().revision();
    const QString parse = "Failed to parse tool library file. The file may be corrupted or "
                          "exported by an incompatible version.";
    for (int length : {0, 3, 4, 30, good.size() / 2, good.size() - 1}) {
        script.boxes.clear();
        importInto(root(1), writeFile("cut.tlslibrary", good.left(length)));
        ASSERT_EQ(script.boxes.size(), 1u) << length;
        EXPECT_EQ(script.boxes[0].title, "error");
        EXPECT_EQ(script.boxes[0].text, parse);
    }
    script.boxes.clear();
    importInto(root(1), writeFile("zero.tlslibrary", QByteArray(8, '\0')));
    importInto(root(1), pathOf("missing.tlslibrary"));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "open file error!");
    EXPECT_EQ(allUserRows(), before);
    EXPECT_EQ(root(1)->childCount(), 1);
    EXPECT_EQ(CutterLibraryStore::instance().revision(), revision);

    // A refused insert: one warning, nothing stored.
    file.exec({"CREATE TRIGGER refuse BEFORE INSERT ON t_CustomCutterList BEGIN SELECT "
               "RAISE(ABORT, 'refused'); END"});
    script.boxes.clear();
    importInto(root(1), pathOf("good.tlslibrary"));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "The tool library could not be saved. Nothing was changed.");
    EXPECT_EQ(allUserRows(), before);
    EXPECT_EQ(root(1)->childCount(), 1);
}

// A target that cannot be written warns and leaves what is there; no file
// is left half-written.
TEST_F(ToolLibraryFileExchange, AnUnwritableTargetWarnsAndKeepsWhatIsThere)
{
    arrangeLibrary();
    openWindow();
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken.tlslibrary"));
    writeFile("plain", "old");
    for (const QString& target : {pathOf("taken.tlslibrary"), pathOf("plain/inside.tlslibrary")}) {
        script.boxes.clear();
        choose(group(1, "u1"));
        script.answerFile({target});
        action("action_export_tools")->trigger();
        ASSERT_EQ(script.boxes.size(), 1u) << target.toStdString();
        EXPECT_EQ(script.boxes[0].text, "Failed to write the tool library file.");
    }
    QFile plain(pathOf("plain"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), "old");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"});

    // Cancelled: nothing written, nothing said.
    script.boxes.clear();
    choose(group(1, "u1"));
    action("action_export_tools")->trigger();
    EXPECT_TRUE(script.boxes.empty());
}

} // namespace toolexchangetest
