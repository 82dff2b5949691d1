#pragma once
// A library file with the full layout and a controller on a connection of
// its own, for the exchange and merge tests; `rows` reads a select as text
// rows ("a|b", NULL as "NULL") so cases compare whole rows.

#include "library/DatabaseControl.h"
#include "library/LibrarySchema.h"
#include "tests/library/LibraryDbFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

#include <memory>

namespace librarytest {

class SyncDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSqlDatabase db = file.arrange();
        ASSERT_TRUE(LibrarySchema::createMissingTables(db));
        file.exec({"INSERT INTO t_SystemParameters (id) VALUES ('1')"});
        control = std::make_unique<DatabaseControl>(QStringLiteral("SyncUnderTest"));
        // The controller opens and closes its own connection per operation.
        control_db().close();
    }
    void TearDown() override { control.reset(); }

    QSqlDatabase control_db()
    {
        return QSqlDatabase::database(QStringLiteral("SyncUnderTest"), false);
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

    bool hasTable(const QString& name)
    {
        return !rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name = '%1'").arg(name))
                    .isEmpty();
    }

    static QJsonObject json(const char* text)
    {
        return QJsonDocument::fromJson(QByteArray(text)).object();
    }

    LibraryFile file;
    std::unique_ptr<DatabaseControl> control;
};

} // namespace librarytest
