#pragma once
// One installation for sync tests: a library file of its own with the full
// layout and a sync on a connection of its own (both on the test's
// thread), answered by a shared fake cloud.

#include "library/LibrarySchema.h"
#include "library/LibrarySync.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/fakecloud/FakeCloud.h"

#include <QSignalSpy>
#include <QSqlRecord>

#include <memory>

namespace librarytest {

struct Installation
{
    explicit Installation(fakecloud::FakeCloud& cloud, const char* name)
    {
        QSqlDatabase db = file.arrange();
        EXPECT_TRUE(LibrarySchema::createMissingTables(db));
        file.exec({"INSERT INTO t_SystemParameters (id) VALUES ('1')"});
        LibraryPaths::setDatabaseFileOverride(file.path());
        sync = std::make_unique<LibrarySync>(cloud, nullptr, QString("SyncThreadDB_") + name, [] {
            return QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        });
    }

    // Runs one cycle; the fake answers inside the calls, so it has ended.
    bool cycle()
    {
        QSignalSpy finished(sync.get(), &LibrarySync::finished);
        EXPECT_TRUE(sync->start());
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(sync->running());
        return !finished.isEmpty() && finished.first().at(0).toBool();
    }

    QStringList rows(const QString& statement)
    {
        QSqlDatabase database = file.arrange();
        QSqlQuery query(database);
        QStringList out;
        EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.record().count(); ++i)
                cells << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    QStringList materials()
    {
        return rows("SELECT materialID, materialSubcategoryName FROM t_CustomerMaterialList "
                    "ORDER BY 1");
    }

    LibraryFile file;
    std::unique_ptr<LibrarySync> sync;
};

} // namespace librarytest
