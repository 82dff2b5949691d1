// The merge of pulled cloud data: 20 000 official tool rows and 5 000 user
// tool rows (half of them changing local rows) from JSON, through the
// official merge and the user pull and finish, against the same rows loaded
// into a copy of the same file by the sqlite3 shell (INSERT ... ON CONFLICT
// DO UPDATE over json_each). Each iteration starts from a fresh copy. The
// local file also holds edits newer than the pull, which the merge keeps,
// and rows the pull does not know, which it carries over; before anything
// is timed both merges run once and the file each leaves is checked row by
// row, so neither is timed doing less than the other.
#include "bench/support/BenchSummary.h"
#include "bench/support/OnceOnlyNoise.h"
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

// Times the application's merge of pulled rows against an upsert by the sqlite3 shell. One fixture
// builds the starting database and both inputs: JSON objects in memory for our merge, and files
// with the same rows for the shell. Every merge, checked or timed, works on its own copy of that
// database, since a merged file would leave the next run different work. main checks the result of
// each side before the benchmarks run.
constexpr int kOfficialRows = 20000;
constexpr int kUserRows = 5000;
// Local rows the pull does not hold.
constexpr int kLocalOnlyRows = 1000;
// Lies between the two dates given to the local rows, so a pulled row replaces the older ones and
// loses to the newer. All are written in one format, so comparing them as text, as the shell's SQL
// does, orders them by time.
const char* const kPulledDate = "2032-01-01T00:00:00Z";

// Local row {u<i>} (every even i): every fourth was edited after the pull's
// rows were written, the others before.
bool editedLocally(int i)
{
    // Of the 2500 even rows this picks 0, 4, 8 and so on, 1250 in all. The fixture and the check
    // both use it, so they agree on which rows must survive.
    return i % 4 == 0;
}

QJsonObject tool(const QString& id, int i, const char* date)
{
    // The name differs from the 'local' of the rows already in the file, and that is how the check
    // tells which side won.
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
        // An empty file is a valid empty SQLite database, into which the tables are then created.
        QFile(base).open(QIODevice::WriteOnly);
        {
            // The inner block destroys the query and the handle before removeDatabase is called
            // below; Qt warns that the connection is still in use if either is alive by then.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_base");
            LibrarySqlOpen::configure(db, base);
            ok = db.open() && LibrarySchema::createMissingTables(db);
            QSqlQuery query(db);
            query.exec("INSERT INTO t_SystemParameters (id) VALUES ('1')");
            // One transaction for all 3500 rows; otherwise SQLite would commit each insert to disk
            // by itself.
            db.transaction();
            query.prepare("INSERT INTO t_CustomCutterList (cutterId, cutterName, lastUpdateDate) "
                          "VALUES (?, 'local', ?)");
            // Binds by position, id first and then date, as in the prepared statement. After one
            // failure ok stays false and no further row is inserted.
            const auto addLocal = [&](const QString& id, const char* date) {
                query.addBindValue(id);
                query.addBindValue(QString::fromLatin1(date));
                ok = ok && query.exec();
            };
            // Only even rows exist locally, so of the 5000 pulled rows 2500 are new, 1250 update
            // an older row and 1250 meet a newer edit.
            for (int i = 0; i < kUserRows; i += 2)
                addLocal(QStringLiteral("{u%1}").arg(i),
                         editedLocally(i) ? "2033-01-01T00:00:00Z" : "2031-01-01T00:00:00Z");
            for (int i = 0; i < kLocalOnlyRows; ++i)
                addLocal(QStringLiteral("{l%1}").arg(i), "2031-01-01T00:00:00Z");
            ok = ok && db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase("bench_base");
        QJsonArray officialRows;
        for (int i = 0; i < kOfficialRows; ++i)
            officialRows.append(tool(QStringLiteral("{o%1}").arg(i), i, "2090-01-01T00:00:00Z"));
        QJsonArray userRows;
        for (int i = 0; i < kUserRows; ++i)
            userRows.append(tool(QStringLiteral("{u%1}").arg(i), i, kPulledDate));
        // The official rows sit directly under their table's name, the user rows one level deeper
        // under "tables", since the two merge calls are given different shapes.
        official = QJsonObject{{"t_TovrinCutterList", officialRows}};
        user = QJsonObject{{"tables", QJsonObject{{"t_CustomCutterList", userRows}}}};
        // The files hold the bare arrays, because the script's json_each goes through the top
        // level and takes each element as a row.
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
        // QFile::copy does not overwrite, so without the removal a second pass would work on the
        // file the first had already merged.
        QFile::remove(path);
        QFile::copy(base, path);
        return path;
    }

    // Holds the database, its copies and the JSON files, and deletes them all when the fixture is
    // destroyed at exit.
    QTemporaryDir dir;
    QString base;
    QJsonObject official;
    QJsonObject user;
    bool ok = false;
};

Fixture& fixture()
{
    // Built on the first call, which must come after main has created the application object, as
    // Qt needs that to load its SQL driver.
    static Fixture f;
    return f;
}

void mergeOurs(const QString& file)
{
    // Set before the merge object is made, so that the merge works on the given copy.
    LibraryPaths::setDatabaseFileOverride(file);
    {
        // The block ends the object's life before its connection is removed by name; the name is
        // then free for the next pass.
        DatabaseControl control(QStringLiteral("bench_merge"));
        control.processData(fixture().official);
        control.processCustomerTablesData(fixture().user);
        // The finishing step comes last, after the official and the user rows have been handed
        // over.
        control.processCustomerTablesDataFinshed(QStringLiteral("2090-01-01T00:00:00Z"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_merge"));
}

void BM_LibraryMerge(benchmark::State& state)
{
    if (!fixture().ok)
        return state.SkipWithError("could not prepare the library file");
    for (auto _ : state) {
        // Copying the database is left out of the time; opening it and merging are in it.
        state.PauseTiming();
        const QString copy = fixture().freshCopy("ours.db");
        state.ResumeTiming();
        mergeOurs(copy);
    }
}

// Both inserts run in one transaction. WHERE 1 is there for the parser: after a SELECT's FROM,
// SQLite would otherwise read ON as a join condition. The official upsert overwrites always, the
// user one only if the pulled date is later, so an equal date would keep the local row.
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

bool mergeWithShell(const QString& file)
{
    QProcess shell;
    // The script names its JSON files without a folder, so the shell must run in the fixture's
    // folder to find them.
    shell.setWorkingDirectory(fixture().dir.path());
    shell.start(QStringLiteral("sqlite3"), {file, QString::fromLatin1(kShellScript)});
    return shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit &&
           shell.exitCode() == 0;
}

void BM_Sqlite3ShellUpsert(benchmark::State& state)
{
    if (!fixture().ok)
        return state.SkipWithError("could not prepare the library file");
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = fixture().freshCopy("shell.db");
        state.ResumeTiming();
        if (!mergeWithShell(copy))
            return state.SkipWithError("sqlite3 failed (is Debian's sqlite3 installed?)");
    }
}

// What a merge must leave: every official row, the pulled user rows over
// the older local ones, the newer local edits, and the local-only rows.
// Empty when the file holds exactly that, otherwise why not.
QString mergedFileProblem(const QString& file)
{
    const QString name = QStringLiteral("bench_check");
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            return QStringLiteral("cannot open ") + file;
        QSqlQuery query(db);
        const auto count = [&](const QString& sql) {
            // A failed query gives -1, which no expected count equals, so it is reported as a
            // problem too.
            return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
        };
        const long long official = count(QStringLiteral("SELECT COUNT(*) FROM t_TovrinCutterList"));
        const long long user = count(QStringLiteral("SELECT COUNT(*) FROM t_CustomCutterList"));
        long long wrong = 0;
        if (query.exec(QStringLiteral("SELECT cutterId, cutterName FROM t_CustomCutterList"))) {
            while (query.next()) {
                const QString id = query.value(0).toString();
                const QString shown = query.value(1).toString();
                // Cuts the number out of the id: "{u12}" has 5 characters, so 2 are taken from
                // position 2, giving 12.
                const int i = id.mid(2, id.size() - 3).toInt();
                // Names that must still be 'local' are those of the local-only rows and of the
                // newer edits: {l7} and {u4} keep theirs, while {u2}, which was older, and {u3},
                // which was new, must read "End mill 2" and "End mill 3".
                const bool keptLocal =
                    id.startsWith(QLatin1String("{l")) || (i % 2 == 0 && editedLocally(i));
                const QString expected =
                    keptLocal ? QStringLiteral("local") : QStringLiteral("End mill %1").arg(i);
                if (shown != expected)
                    ++wrong;
            }
        } else {
            // Keeps a failed query from passing as a file with no wrong rows.
            wrong = -1;
        }
        // The first mismatch is the one reported. The user table must hold 5000 + 1000 rows; the
        // local edits add none, as their ids are among the 5000.
        if (official != kOfficialRows)
            problem = QStringLiteral("%1 official rows, not %2").arg(official).arg(kOfficialRows);
        else if (user != kUserRows + kLocalOnlyRows)
            problem =
                QStringLiteral("%1 user rows, not %2").arg(user).arg(kUserRows + kLocalOnlyRows);
        else if (wrong != 0)
            problem =
                QStringLiteral("%1 user rows do not hold what the merge should leave").arg(wrong);
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

BENCHMARK(BM_LibraryMerge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite3ShellUpsert)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    OnceOnlyNoise quiet;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Checked before the merges, which need the base file and the JSON inputs.
    if (!fixture().ok) {
        std::fprintf(stderr, "could not prepare the library file\n");
        return 1;
    }
    // Both merges once, untimed, and what each leaves checked.
    const QString ours = fixture().freshCopy("check-ours.db");
    mergeOurs(ours);
    const QString oursProblem = mergedFileProblem(ours);
    if (!oursProblem.isEmpty()) {
        std::fprintf(stderr, "the merge did not write its rows: %s\n", qPrintable(oursProblem));
        return 1;
    }
    const QString shellCopy = fixture().freshCopy("check-shell.db");
    const bool shellRan = mergeWithShell(shellCopy);
    // A shell that could not be run gives no problem text, so a machine without sqlite3 still gets
    // our own time, and the shell's benchmark reports the error. Only a shell that ran and left
    // other rows ends the program.
    const QString shellProblem = shellRan ? mergedFileProblem(shellCopy) : QString();
    if (!shellProblem.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 shell's upsert did not write its rows: %s\n",
                     qPrintable(shellProblem));
        return 1;
    }
    // kUserRows / 4 is the number of rows editedLocally picks, 1250, and has to change with it.
    std::printf("both merges leave %d official and %d user rows (%d local edits kept, %d "
                "local-only rows carried over)\n",
                kOfficialRows, kUserRows + kLocalOnlyRows, kUserRows / 4, kLocalOnlyRows);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double oursMs = reporter.timeOf("BM_LibraryMerge");
    const double shellMs = reporter.timeOf("BM_Sqlite3ShellUpsert");
    // Without both times, as in a filtered run, there is no ratio to print.
    if (oursMs > 0.0 && shellMs > 0.0)
        std::printf("merge of %d official and %d user rows: ours %.1f ms, sqlite3 shell %.1f ms, "
                    "ratio ours / shell %.2f\n",
                    kOfficialRows, kUserRows, oursMs, shellMs, oursMs / shellMs);
    reporter.summarize("20 000 + 5 000 rows vs sqlite3 shell upsert", "BM_LibraryMerge",
                       "BM_Sqlite3ShellUpsert");
    return 0;
}
