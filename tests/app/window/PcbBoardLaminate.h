#pragma once
// The laminate a new board project starts on, written with its category
// into the PCB cutter library's file before the window reads it: the
// 100 x 80 x 1.6 FR-4 sheet of the library's board id, of the material the
// cutter library gives cutting data for.
// Links: library, Qt5::Sql.

#include "pcb/workflow/wizard/PCBDefaultStock.h"
#include "tests/pcb/PcbCutterLibrary.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <gtest/gtest.h>

namespace pcbtest {

// Call after the cutter library is made, before the window starts.
inline void addBoardLaminate()
{
    // The cutter library arranges its file on this connection.
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("test_arrange"));
    ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(
        QStringLiteral("INSERT INTO t_MaterialCategory (materialCategoryID, materialCategoryName, "
                       "metalDuty) VALUES ('pcb', 'PCB', 0)")))
        << query.lastError().text().toStdString();
    ASSERT_TRUE(query.prepare(QStringLiteral(
        "INSERT INTO t_MaterialSpecs (materialSpecsID, materialID, materialName, "
        "materialShape, length, width, height, diameter, g_ID) VALUES ('fr4-100x80', ?, "
        "'FR-4 100 x 80 x 1.6', 'block', 100, 80, 1.6, 0, ?)")));
    query.addBindValue(QString::fromLatin1(PcbCutterLibrary::kMaterial));
    query.addBindValue(QString::fromLatin1(kPcbStockSpecificationId));
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    db.close();
}

} // namespace pcbtest
