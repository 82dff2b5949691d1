#pragma once
// A cutter library window over a library file arranged in code: official
// groups "Mills" > "Small mills", user groups "Mine" > "Sub" > "Deeper",
// ungrouped cutters on both sides, and cutting data for official and user
// materials. The project's stock and collets are reset around each test.

#include "library/ui/CutterLibWgt.h"
#include "project/ProjectManager.h"
#include "tests/library/CutterLibraryFixture.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

#include <gtest/gtest.h>

namespace cuttertest {

class CutterWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ProjectManager::getInstance().resetProjectInfo(); }
    void TearDown() override
    {
        window.reset();
        ProjectManager::getInstance().resetProjectInfo();
    }

    // The rows every test of the window starts from.
    void arrangeLibrary()
    {
        file.exec({"INSERT INTO t_SystemParameters (id) VALUES ('1')"});
        file.material(true, "a1", "Aluminium", "2020-02-02T00:00:00Z");
        file.material(true, "s1", "Steel");
        file.material(false, "m1", "My brass");
        file.group(true, "g1", "Mills");
        file.group(true, "g2", "Small mills", "g1");
        file.group(false, "u1", "Mine");
        file.group(false, "u2", "Sub", "u1");
        file.group(false, "u3", "Deeper", "u2");
        file.cutter(true, {"t0", QVariant(QVariant::String), "Loose official"});
        file.cutter(true, {"te", "", "Empty-group official"});
        file.cutter(true, {"t1", "g1", "Flat 6", 1, 1, 6.0, 6.0});
        file.cutter(true, {"t2", "g2", "V 60", 2, 2, 3.175, 3.175, 60.0});
        file.cutter(false, {"ua", QVariant(QVariant::String), "Loose user"});
        file.cutter(false, {"ub", "", "Empty-group user"});
        file.cutter(false, {"ud", "u1", "Odd type", 4, 9});
        file.cutter(false, {"uc", "u3", "Deep user", 3, 1, 4.0, 4.0});
        file.data(true, {"t1-a1", "a1", "t1", 20000, 1500, 400.0, 1.0, 2.4, 40.0, 1});
        file.data(true, {"t1-s1", "s1", "t1", 8000, 300, 100.0, 0.3, 1.2, 20.0, 0});
        file.data(false, {"uc-a1", "a1", "uc", 18000, 1000, 300.0, 0.8, 1.6, 40.0, 1});
        file.data(false, {"uc-m1", "m1", "uc", 12000, 700, 200.0, 0.5, 1.0, 25.0, 0});
    }

    // The store loaded from the file and a window built on it.
    void openWindow()
    {
        file.release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
        window = std::make_unique<CutterLibWgt>();
    }

    template <typename T> T* child(const char* name) const
    {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTreeWidget* tree() const { return child<QTreeWidget>("treeWidget"); }
    QTableWidget* tools() const { return child<QTableWidget>("tableWidget_tool"); }
    QTableWidget* materials() const { return child<QTableWidget>("tableWidget_material"); }
    QTableWidget* info() const { return child<QTableWidget>("tableWidget_tool_infomation"); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    QAction* action(const char* name) const { return child<QAction>(name); }

    QTreeWidgetItem* root(int index) const { return tree()->topLevelItem(index); }
    QTreeWidgetItem* group(int rootIndex, const QString& id) const
    {
        return window->findItem(root(rootIndex), id);
    }
    // Makes the item current (which loads its cutters).
    void choose(QTreeWidgetItem* item) const { tree()->setCurrentItem(item); }
    // Selects the tool row of that cutter id; false when it is not listed.
    bool chooseTool(const QString& id) const
    {
        for (int row = 0; row < tools()->rowCount(); ++row) {
            if (tools()->item(row, 0) && rowIds().value(row) == id) {
                tools()->selectRow(row);
                return true;
            }
        }
        return false;
    }
    // The texts of one column, row by row.
    QStringList column(QTableWidget* table, int c) const
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << (table->item(row, c) ? table->item(row, c)->text() : QString());
        return texts;
    }
    // The listed cutters' ids, by their names (unique in the arranged
    // library).
    QStringList rowIds() const
    {
        static const QHash<QString, QString> ids = {
            {"Loose official", "t0"}, {"Empty-group official", "te"},
            {"Flat 6", "t1"},         {"V 60", "t2"},
            {"Loose user", "ua"},     {"Empty-group user", "ub"},
            {"Odd type", "ud"},       {"Deep user", "uc"}};
        QStringList out;
        for (const QString& name : column(tools(), 0))
            out << ids.value(name, name);
        return out;
    }

    void setStock(const QString& id, const QString& name, QList<double> collets = {})
    {
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        project.stStockInfo.materialobj.materialId = id;
        project.stStockInfo.materialobj.materialSubcategoryName = name;
        project.lstClamDiameter = collets;
    }

    CutterLibraryFile file;
    StoreReset reset;
    std::unique_ptr<CutterLibWgt> window;
};

} // namespace cuttertest
