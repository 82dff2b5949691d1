#pragma once
// A scratch library file for the merge targets: the full layout made once,
// copied afresh for every input, and a controller bound to the copy. Qt's
// SQL driver needs an application object, made once for the process.

#include "library/DatabaseControl.h"
#include "library/LibraryPaths.h"
#include "library/LibrarySchema.h"
#include "library/LibrarySqlOpen.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>

#include <memory>

namespace fuzz {

class LibraryScratch
{
public:
    LibraryScratch()
    {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app =
            QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
        (void)app;
        base = privateFolder() + QStringLiteral("/library-base.db");
        copy = privateFolder() + QStringLiteral("/library.db");
        QFile(base).open(QIODevice::WriteOnly);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fuzz_base");
            LibrarySqlOpen::configure(db, base);
            require(db.open() && LibrarySchema::createMissingTables(db), "scratch layout");
            QSqlQuery query(db);
            query.exec("INSERT INTO t_SystemParameters (id) VALUES ('1')");
            query.exec("INSERT INTO t_CustomerMaterialList VALUES ('{m}', 'C', 'oak', '2031')");
            query.exec("INSERT INTO t_DeletionQueue VALUES ('{q}', 't_CustomerMaterialList', "
                       "'materialID', '{x}', '2030')");
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fuzz_base"));
        LibraryPaths::setDatabaseFileOverride(copy);
    }

    // A controller on a fresh copy of the scratch file.
    std::unique_ptr<DatabaseControl> fresh()
    {
        control.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("fuzz_merge"));
        QFile::remove(copy);
        require(QFile::copy(base, copy), "scratch copy");
        control = std::make_unique<DatabaseControl>(QStringLiteral("fuzz_merge"));
        return std::move(control);
    }

    // Every table of the layout is still there, and no table exists that is
    // neither a layout table nor a "temp_" copy of one.
    void checkLayout()
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("fuzz_merge"), true);
        const QStringList present = db.tables(QSql::Tables);
        for (const LibrarySchema::Table& table : LibrarySchema::tables())
            require(present.contains(QLatin1String(table.name)), "a layout table vanished");
        for (const QString& name : present) {
            const QString bare = name.startsWith("temp_") ? name.mid(5) : name;
            require(LibrarySchema::findTable(bare) != nullptr, "a foreign table appeared");
        }
        db.close();
    }

private:
    QString base;
    QString copy;
    std::unique_ptr<DatabaseControl> control;
};

} // namespace fuzz
