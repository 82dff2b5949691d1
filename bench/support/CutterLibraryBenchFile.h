/*
 * Constructing the struct does all the work: it creates the file, fills it over its own SQLite
 * connection, closes that connection and points LibraryPaths at the result. Materials go in first,
 * then each group with its cutters and their cutting data, inside one transaction. The two free
 * functions give a cutter's id and diameter from its running number, so a benchmark can work out
 * what a row holds without querying. Success is reported through a flag, not an exception.
 */
#pragma once
// A cutter library file for benchmarks, in a temporary folder and set as
// the library's database: `groups` official groups of `toolsPerGroup`
// cutters each (ids "{cutter-<i>}", shank and cutting diameters 3.0 to 7.5
// in steps of 0.5 by i), each with cutting data for `materials` materials
// ("{m<m>}"), and the look-up indexes every real file has.

#include "library/LibraryPaths.h"
#include "library/LibrarySchema.h"
#include "library/LibrarySqlOpen.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace benchsupport {

inline QString benchCutterId(int i)
{
    return QStringLiteral("{cutter-%1}").arg(i);
}

inline double benchCutterDiameter(int i)
{
    // The remainder is taken in integers, so the sizes repeat every ten cutters: i = 13 gives 3.0
    // + 3 * 0.5 = 4.5.
    return 3.0 + (i % 10) * 0.5;
}

struct CutterLibraryBenchFile
{
    CutterLibraryBenchFile(int groups, int toolsPerGroup, int materials)
    {
        path = dir.filePath("tovrin_library.db");
        QFile(path).open(QIODevice::WriteOnly);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_arrange");
            LibrarySqlOpen::configure(db, path);
            // One transaction spans all the inserts; otherwise SQLite would commit each row
            // separately, which is far slower.
            ok = db.open() && LibrarySchema::createMissingTables(db) && db.transaction();
            QSqlQuery query(db);
            query.prepare("INSERT INTO t_MaterialList VALUES (?, 'c', ?, '2026-01-01T00:00:00Z')");
            for (int m = 0; m < materials; ++m) {
                query.addBindValue(QStringLiteral("{m%1}").arg(m));
                query.addBindValue(QStringLiteral("Material %1").arg(m));
                ok = ok && query.exec();
            }
            QSqlQuery group(db);
            group.prepare("INSERT INTO t_TovrinCutterGroup (cutterGroupid, name) VALUES (?, ?)");
            QSqlQuery tool(db);
            tool.prepare("INSERT INTO t_TovrinCutterList (cutterId, groupId, cutterName, "
                         "cutterNumber, cutterCategoryId, cutterDiameter, cutterMaxDiameter, "
                         "metalDuty, g_ID) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 'G')");
            QSqlQuery data(db);
            data.prepare("INSERT INTO t_TovrinCutterProperties VALUES (?, ?, ?, 18000, 1200, "
                         "300.0, 1.0, 2.0, 40.0, 1)");
            for (int g = 0; g < groups; ++g) {
                const QString groupId = QStringLiteral("{g%1}").arg(g);
                group.addBindValue(groupId);
                group.addBindValue(QStringLiteral("Group %1").arg(g));
                ok = ok && group.exec();
                for (int t = 0; t < toolsPerGroup; ++t) {
                    // Numbering runs on across groups, keeping ids unique: with 50 cutters a
                    // group, g = 2 and t = 3 give 103.
                    const int i = g * toolsPerGroup + t;
                    // Values bind by position, so these calls must keep the column order of the
                    // prepared insert.
                    tool.addBindValue(benchCutterId(i));
                    tool.addBindValue(groupId);
                    tool.addBindValue(QStringLiteral("Cutter %1").arg(i));
                    tool.addBindValue(i);
                    tool.addBindValue(i % 8);
                    tool.addBindValue(benchCutterDiameter(i));
                    tool.addBindValue(benchCutterDiameter(i));
                    ok = ok && tool.exec();
                    for (int m = 0; m < materials; ++m) {
                        data.addBindValue(QStringLiteral("{p%1-%2}").arg(i).arg(m));
                        data.addBindValue(QStringLiteral("{m%1}").arg(m));
                        data.addBindValue(benchCutterId(i));
                        ok = ok && data.exec();
                    }
                }
            }
            // Indexes come after the rows, so each is built once instead of being updated at every
            // insert.
            for (const LibrarySchema::Index& index : LibrarySchema::indexes())
                ok = ok && query.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                          .arg(index.name, index.table, index.column));
            // Reached with ok false after any failed step, this skips the commit.
            ok = ok && db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase("bench_arrange");
        // Set even when ok is false, so check ok before measuring.
        LibraryPaths::setDatabaseFileOverride(path);
    }

    // Deletes the folder and the database in it when the struct is destroyed, so keep the struct
    // alive while the library is read.
    QTemporaryDir dir;
    QString path;
    bool ok = false;
};

} // namespace benchsupport
