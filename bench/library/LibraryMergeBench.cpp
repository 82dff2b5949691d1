// The merge of pulled cloud data: 20 000 official tool rows and 5 000 user
// tool rows (half of them changing local rows) from JSON, through the
// official merge and the user pull and finish, against the same rows loaded
// into a copy of the same file by the sqlite3 shell (INSERT ... ON CONFLICT
// DO UPDATE over json_each). Each iteration starts from a fresh copy.
#include "bench/support/RatioReporter.h"
#include "library/DatabaseControl.h"
#include "library/LibraryPaths.h"
#include "library/LibrarySchema.h"
#include "library/LibrarySqlOpen.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kOfficialRows = 20000;
constexpr int kUserRows = 5000;

QJsonObject tool(const QString& id, int i, const char* date)
{
    return QJsonObject{{"cutterId", id},
                       {"groupId", "{g}"},
                       {"cutterName", QStringLiteral("End mill %1").arg(i)},
                       {"cutterNumber", i},
                       {"cutterDiameter", 1.0 + (i % 40) * 0.5},
                       {"lastUpdateDate", date}};
}

struct Fixture
{
    Fixture()
    {
        base = dir.filePath("base.db");
        QFile(base).open(QIODevice::WriteOnly);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_base");
            LibrarySqlOpen::configure(db, base);
            ok = db.open() && LibrarySchema::createMissingTables(db);
            QSqlQuery query(db);
            query.exec("INSERT INTO t_SystemParameters (id) VALUES ('1')");
            db.transaction();
            query.prepare("INSERT INTO t_CustomCutterList (cutterId, cutterName, lastUpdateDate) "
                          "VALUES (?, 'local', '2031-01-01T00:00:00Z')");
            for (int i = 0; i < kUserRows; i += 2) {
                query.addBindValue(QStringLiteral("{u%1}").arg(i));
                ok = ok && query.exec();
            }
            ok = ok && db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase("bench_base");
        QJsonArray officialRows;
        for (int i = 0; i < kOfficialRows; ++i)
            officialRows.append(tool(QStringLiteral("{o%1}").arg(i), i, "2090-01-01T00:00:00Z"));
        QJsonArray userRows;
        for (int i = 0; i < kUserRows; ++i)
            userRows.append(tool(QStringLiteral("{u%1}").arg(i), i, "2032-01-01T00:00:00Z"));
        official = QJsonObject{{"t_TovrinCutterList", officialRows}};
        user = QJsonObject{{"tables", QJsonObject{{"t_CustomCutterList", userRows}}}};
        ok = ok && write("official.json", QJsonDocument(officialRows)) &&
             write("user.json", QJsonDocument(userRows));
    }

    bool write(const char* name, const QJsonDocument& document)
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) &&
               file.write(document.toJson(QJsonDocument::Compact)) > 0;
    }

    QString freshCopy(const char* name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        QFile::copy(base, path);
        return path;
    }

    QTemporaryDir dir;
    QString base;
    QJsonObject official;
    QJsonObject user;
    bool ok = false;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_LibraryMerge(benchmark::State& state)
{
    if (!fixture().ok)
        return state.SkipWithError("could not prepare the library file");
    for (auto _ : state) {
        state.PauseTiming();
        LibraryPaths::setDatabaseFileOverride(fixture().freshCopy("ours.db"));
        state.ResumeTiming();
        {
            DatabaseControl control(QStringLiteral("bench_merge"));
            control.processData(fixture().official);
            control.processCustomerTablesData(fixture().user);
            control.processCustomerTablesDataFinshed(QStringLiteral("2090-01-01T00:00:00Z"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_merge"));
    }
}

const char* const kShellScript =
    "BEGIN;"
    "INSERT INTO t_TovrinCutterList (cutterId, groupId, cutterName, cutterNumber, "
    "cutterDiameter, lastUpdateDate) SELECT json_extract(value, '$.cutterId'), "
    "json_extract(value, '$.groupId'), json_extract(value, '$.cutterName'), "
    "json_extract(value, '$.cutterNumber'), json_extract(value, '$.cutterDiameter'), "
    "json_extract(value, '$.lastUpdateDate') FROM json_each(readfile('official.json')) WHERE 1 "
    "ON CONFLICT(cutterId) DO UPDATE SET groupId = excluded.groupId, cutterName = "
    "excluded.cutterName, cutterNumber = excluded.cutterNumber, cutterDiameter = "
    "excluded.cutterDiameter, lastUpdateDate = excluded.lastUpdateDate;"
    "INSERT INTO t_CustomCutterList (cutterId, groupId, cutterName, cutterNumber, "
    "cutterDiameter, lastUpdateDate) SELECT json_extract(value, '$.cutterId'), "
    "json_extract(value, '$.groupId'), json_extract(value, '$.cutterName'), "
    "json_extract(value, '$.cutterNumber'), json_extract(value, '$.cutterDiameter'), "
    "json_extract(value, '$.lastUpdateDate') FROM json_each(readfile('user.json')) WHERE 1 "
    "ON CONFLICT(cutterId) DO UPDATE SET groupId = excluded.groupId, cutterName = "
    "excluded.cutterName, cutterNumber = excluded.cutterNumber, cutterDiameter = "
    "excluded.cutterDiameter, lastUpdateDate = excluded.lastUpdateDate "
    "WHERE excluded.lastUpdateDate > t_CustomCutterList.lastUpdateDate;"
    "COMMIT;";

void BM_Sqlite3ShellUpsert(benchmark::State& state)
{
    if (!fixture().ok)
        return state.SkipWithError("could not prepare the library file");
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = fixture().freshCopy("shell.db");
        state.ResumeTiming();
        QProcess shell;
        shell.setWorkingDirectory(fixture().dir.path());
        shell.start(QStringLiteral("sqlite3"), {copy, QString::fromLatin1(kShellScript)});
        if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit ||
            shell.exitCode() != 0)
            return state.SkipWithError("sqlite3 failed (is Debian's sqlite3 installed?)");
    }
}

BENCHMARK(BM_LibraryMerge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite3ShellUpsert)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.timeOf("BM_LibraryMerge");
    const double shell = reporter.timeOf("BM_Sqlite3ShellUpsert");
    if (ours > 0.0 && shell > 0.0)
        std::printf("merge of %d official and %d user rows: ours %.1f ms, sqlite3 shell %.1f ms, "
                    "ratio ours / shell %.2f\n",
                    kOfficialRows, kUserRows, ours, shell, ours / shell);
    return 0;
}
