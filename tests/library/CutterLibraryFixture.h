#pragma once
// A library file in the current layout with cutter rows arranged in code,
// and a clean cutter store around each test: the class-wide lists emptied
// on entry and on exit.

#include "library/CutterLibraryStore.h"
#include "library/LibrarySchema.h"
#include "model/StockMaterial.h"
#include "tests/library/LibraryDbFixture.h"

#include <QDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVariant>

namespace cuttertest {

// One cutter row; the geometry columns not named here take these values.
struct CutterRow
{
    QString id;
    QVariant groupId; // null: no group
    QString name = QStringLiteral("Cutter");
    int number = 1;
    QVariant type = 1;
    double shank = 6.0;
    double cutting = 6.0;
    double angle = 90.0;
};

// One cutting-data row.
struct DataRow
{
    QString propertiesId;
    QString materialId;
    QString cutterId;
    int spindle = 18000;
    int feed = 1200;
    QVariant plunge = 300.0;
    double stepDown = 1.0;
    double stepOver = 2.5;
    double stepOverPercent = 40.0;
    int coolant = 0;
};

class CutterLibraryFile : public librarytest::LibraryFile
{
public:
    // With `layout`, every table of the current layout is created.
    explicit CutterLibraryFile(bool layout = true)
    {
        if (layout) {
            QSqlDatabase db = arrange();
            EXPECT_TRUE(LibrarySchema::createMissingTables(db));
        }
    }

    void material(bool official, const QString& id, const QString& name,
                  const QString& date = QStringLiteral("2024-01-01T00:00:00Z"))
    {
        run(QStringLiteral("INSERT INTO %1 (materialID, materialCategoryID, "
                           "materialSubcategoryName, lastUpdateDate) VALUES (?, 'c', ?, ?)")
                .arg(official ? "t_MaterialList" : "t_CustomerMaterialList"),
            {id, name, date});
    }

    void group(bool official, const QString& id, const QString& name,
               const QVariant& parent = QVariant(QVariant::String))
    {
        run(QStringLiteral("INSERT INTO %1 (cutterGroupid, name, parentId) VALUES (?, ?, ?)")
                .arg(official ? "t_TovrinCutterGroup" : "t_CustomerCutterGroup"),
            {id, name, parent});
    }

    void cutter(bool official, const CutterRow& row)
    {
        run(QStringLiteral("INSERT INTO %1 (cutterId, groupId, cutterName, cutterNumber, "
                           "cutterCategoryId, cutterDiameter, cutterMaxDiameter, cutterAngle) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(official ? "t_TovrinCutterList" : "t_CustomCutterList"),
            {row.id, row.groupId, row.name, row.number, row.type, row.shank, row.cutting,
             row.angle});
    }

    void data(bool official, const DataRow& row,
              const QString& date = QStringLiteral("2025-05-05T00:00:00Z"))
    {
        if (official) {
            run(QStringLiteral("INSERT INTO t_TovrinCutterProperties (propertiesId, materialId, "
                               "cutterID, spindleSpeed, feedRate, plungeFeedRate, stepDown, "
                               "stepOver, stepOverPercent, coolant) VALUES (?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?)"),
                {row.propertiesId, row.materialId, row.cutterId, row.spindle, row.feed, row.plunge,
                 row.stepDown, row.stepOver, row.stepOverPercent, row.coolant});
            return;
        }
        run(QStringLiteral("INSERT INTO t_CustomerCutterProperties (propertiesId, materialId, "
                           "cutterID, spindleSpeed, feedRate, plungeFeedRate, stepDown, "
                           "stepOver, stepOverPercent, coolant, lastUpdateDate) VALUES (?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?)"),
            {row.propertiesId, row.materialId, row.cutterId, row.spindle, row.feed, row.plunge,
             row.stepDown, row.stepOver, row.stepOverPercent, row.coolant, date});
    }

    void run(const QString& statement, const QVariantList& values)
    {
        QSqlDatabase db = arrange();
        QSqlQuery query(db);
        ASSERT_TRUE(query.prepare(statement)) << query.lastError().text().toStdString();
        for (const QVariant& value : values)
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << statement.toStdString() << ": "
                                  << query.lastError().text().toStdString();
    }

    // Lets go of the arranging connection, so the file is the store's alone.
    void release() { QSqlDatabase::database(QStringLiteral("test_arrange"), false).close(); }
};

class StoreReset
{
public:
    StoreReset() { clear(); }
    ~StoreReset() { clear(); }
    StoreReset(const StoreReset&) = delete;
    StoreReset& operator=(const StoreReset&) = delete;

    static void clear()
    {
        CutterLibraryStore::tool_list.setTool_list({});
        CutterLibraryStore::tool_list_customer.setTool_list({});
        CutterLibraryStore::user_root_tools.clear();
    }
};

// A stock material id for the test's lifetime, none after.
class ScopedStockMaterial
{
public:
    explicit ScopedStockMaterial(const QString& id)
    {
        StockMaterial::setSource([id] { return id; });
    }
    ~ScopedStockMaterial() { StockMaterial::setSource({}); }
    ScopedStockMaterial(const ScopedStockMaterial&) = delete;
    ScopedStockMaterial& operator=(const ScopedStockMaterial&) = delete;
};

// Answers the cutter library's box as a test does without a user: the first
// group, the cutter row `name`, the first material row when none is chosen,
// then "Choose". Returns the box's result.
inline int chooseInLibrary(QDialog& box, const QString& name)
{
    box.setResult(0);
    auto* tree = box.findChild<QTreeWidget*>("treeWidget");
    tree->setCurrentItem(tree->topLevelItem(0));
    auto* tools = box.findChild<QTableWidget*>("tableWidget_tool");
    for (int row = 0; row < tools->rowCount(); ++row)
        if (tools->item(row, 0) && tools->item(row, 0)->text() == name)
            tools->selectRow(row);
    auto* materials = box.findChild<QTableWidget*>("tableWidget_material");
    if (materials->rowCount() > 0 && materials->selectedItems().isEmpty())
        materials->selectRow(0);
    box.findChild<QPushButton*>("btnTxtMainChoose")->click();
    return box.result();
}

} // namespace cuttertest
