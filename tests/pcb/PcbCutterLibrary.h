#pragma once
// A cutter library for the PCB tests, built in code as a library database
// file and loaded into the process-wide cutter store: "Corn Bits" flat ends
// of 0.6, 1.0 and 1.5 mm, a 30° V-bit with a 0.1 mm tip, drills of 0.3 to
// 3.0 mm and a "Solder Mask Remover" group, every cutter with cutting data
// for the material `kMaterial`. A test may arrange its own groups instead.
// The store's lists are emptied again on exit.
// Links: library.

#include "library/CutterLibraryStore.h"
#include "library/LibraryProvisioning.h"
#include "library/LibrarySchema.h"
#include "project/ProjectInfo.h"
#include "tests/library/LibraryDbFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

namespace pcbtest {

// One cutter row; angles in degrees, sizes in millimetres.
struct LibraryCutter
{
    QString id;
    QString name;
    int type = 1; // 1 flat end, 3 engraving, 5 drill
    double diameter = 1.0;
    double tip = 0.0;
    double angle = 0.0;
    double halfAngle = 0.0;
    double drill = 0.0;
};

class PcbCutterLibrary
{
public:
    static constexpr const char* kMaterial = "pcb-fr4";

    // Ids of the standard library's cutters.
    static QString cornId(double mm) { return QStringLiteral("corn-%1").arg(mm, 0, 'f', 1); }
    static QString drillId(double mm) { return QStringLiteral("drill-%1").arg(mm, 0, 'f', 1); }
    static QString vBitId() { return QStringLiteral("vbit-0.1-30"); }
    static QString maskRemoverId() { return QStringLiteral("mask-remover-1.0"); }
    // Drill sizes of the standard library, smallest first.
    static QList<double> drillSizes()
    {
        return {0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.5, 2.0, 2.5, 3.0};
    }

    // With `standard`, the library above is arranged and loaded at once.
    explicit PcbCutterLibrary(bool standard = true)
    {
        QSqlDatabase db = file.arrange();
        EXPECT_TRUE(LibrarySchema::createMissingTables(db));
        run(QStringLiteral("INSERT INTO t_MaterialList (materialID, materialCategoryID, "
                           "materialSubcategoryName, lastUpdateDate) VALUES (?, 'pcb', ?, "
                           "'2024-01-01T00:00:00Z')"),
            {QString::fromLatin1(kMaterial), QStringLiteral("FR-4")});
        if (!standard)
            return;
        group(QStringLiteral("g-engraving"), QStringLiteral("Engraving Bits"));
        cutter(QStringLiteral("g-engraving"),
               {vBitId(), QStringLiteral("V-Bit 30° 0.1 mm"), 3, 3.175, 0.1, 30.0, 15.0, 0.0});
        group(QStringLiteral("g-corn"), QStringLiteral("Corn Bits"));
        for (double mm : {0.6, 1.0, 1.5})
            cutter(QStringLiteral("g-corn"),
                   {cornId(mm), QStringLiteral("Corn Bit %1 mm").arg(mm), 1, mm});
        group(QStringLiteral("g-drill"), QStringLiteral("Drills"));
        for (double mm : drillSizes())
            cutter(QStringLiteral("g-drill"), {drillId(mm), QStringLiteral("Drill %1 mm").arg(mm),
                                               5, mm, 0.0, 118.0, 59.0, mm});
        group(QStringLiteral("g-mask"), QStringLiteral("Solder Mask Remover"));
        cutter(QStringLiteral("g-mask"), {maskRemoverId(), QStringLiteral("Mask Remover 1.0 mm"), 3,
                                          3.175, 1.0, 90.0, 45.0, 0.0});
        load();
    }
    ~PcbCutterLibrary()
    {
        CutterLibraryStore::tool_list.setTool_list({});
        CutterLibraryStore::tool_list_customer.setTool_list({});
    }
    PcbCutterLibrary(const PcbCutterLibrary&) = delete;
    PcbCutterLibrary& operator=(const PcbCutterLibrary&) = delete;

    // An official group, after the groups arranged before it.
    void group(const QString& id, const QString& name)
    {
        run(QStringLiteral("INSERT INTO t_TovrinCutterGroup (cutterGroupid, name, parentId) "
                           "VALUES (?, ?, '')"),
            {id, name});
    }
    // A cutter of a group, numbered in arranging order, with cutting data.
    void cutter(const QString& groupId, const LibraryCutter& c)
    {
        ++number;
        run(QStringLiteral("INSERT INTO t_TovrinCutterList (cutterId, groupId, cutterName, "
                           "cutterNumber, cutterCategoryId, cutterDiameter, cutterFluteLength, "
                           "cutterMaxDiameter, cutterTipDiameter, cutterAngle, cutterHalfAngle, "
                           "drillDiameter, metalDuty) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "0)"),
            {c.id, groupId, c.name, number, c.type, 3.175, 8.0, c.diameter, c.tip, c.angle,
             c.halfAngle, c.drill});
        run(QStringLiteral("INSERT INTO t_TovrinCutterProperties (propertiesId, materialId, "
                           "cutterID, spindleSpeed, feedRate, plungeFeedRate, stepDown, stepOver, "
                           "stepOverPercent, coolant) VALUES (?, ?, ?, 12000, 600, 200, 0.2, ?, "
                           "40, 0)"),
            {QStringLiteral("p-") + c.id, QString::fromLatin1(kMaterial), c.id, c.diameter * 0.4});
    }
    // Reads the arranged file into the cutter store.
    void load()
    {
        file.release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }
    // The project's stock takes the library's material, so cutters handed
    // out carry its cutting data.
    static void useForStock(ProjectInfo& project)
    {
        project.stStockInfo.materialobj.materialId = QString::fromLatin1(kMaterial);
    }

private:
    class File : public librarytest::LibraryFile
    {
    public:
        void release() { QSqlDatabase::database(QStringLiteral("test_arrange"), false).close(); }
    };

    void run(const QString& statement, const QVariantList& values)
    {
        QSqlDatabase db = file.arrange();
        QSqlQuery query(db);
        ASSERT_TRUE(query.prepare(statement)) << query.lastError().text().toStdString();
        for (const QVariant& value : values)
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << statement.toStdString() << ": "
                                  << query.lastError().text().toStdString();
    }

    File file;
    int number = 0;
};

// The library the program ships, built from its seed in a file of the
// test's own and loaded into the cutter store; the store's lists are
// emptied again on exit.
class ShippedCutterLibrary
{
public:
    ShippedCutterLibrary()
    {
        EXPECT_EQ(LibraryProvisioning().ensure().status, LibraryProvisioning::Status::Created);
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }
    ~ShippedCutterLibrary()
    {
        CutterLibraryStore::tool_list.setTool_list({});
        CutterLibraryStore::tool_list_customer.setTool_list({});
    }
    ShippedCutterLibrary(const ShippedCutterLibrary&) = delete;
    ShippedCutterLibrary& operator=(const ShippedCutterLibrary&) = delete;

    // The project's stock takes the shipped board laminate, so cutters
    // handed out carry its cutting data.
    static void useForStock(ProjectInfo& project)
    {
        const QJsonObject tables = QJsonDocument::fromJson(LibraryProvisioning::builtInSeed())
                                       .object()
                                       .value(QStringLiteral("tables"))
                                       .toObject();
        for (const QJsonValue& row : tables.value(QStringLiteral("t_MaterialList")).toArray())
            if (row[QStringLiteral("materialSubcategoryName")].toString() ==
                QLatin1String("PCB Laminate (FR-4)"))
                project.stStockInfo.materialobj.materialId =
                    row[QStringLiteral("materialID")].toString();
        EXPECT_FALSE(project.stStockInfo.materialobj.materialId.isEmpty());
    }

private:
    librarytest::LibraryFile file;
};

} // namespace pcbtest
