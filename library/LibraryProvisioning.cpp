/*
 * Makes sure that a usable library database stands at the configured path. ensure() builds a
 * seeded file when there is none; otherwise it closes its check of the existing file first and
 * then acts on the outcome. A sound library is migrated and kept, a sound file without library
 * tables gives way to a fresh one, a damaged file is renamed and replaced, and a file that cannot
 * be used for another reason is reported and left in place. Helpers below run() and fillNewLibrary
 * throw, and buildFresh turns that into a rollback and an error text.
 */
#include "library/LibraryProvisioning.h"

#include "geometry/SafeFileWrite.h"
#include "library/LibraryJsonImport.h"
#include "library/LibraryMigration.h"
#include "library/LibraryPaths.h"
#include "library/LibrarySchema.h"
#include "library/LibrarySqlOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

// The resource of the seed lives in this library; a static library's
// resource registers only when something names it.
static void initialiseSeedResource()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function stands outside
    // the anonymous one.
    Q_INIT_RESOURCE(library_seed);
}

namespace {

const char* const kBuildConnection = "LibraryProvisioning_build";
const char* const kCheckConnection = "LibraryProvisioning_check";

// SQLite's result codes for a file that is not a database or is corrupt.
const QString kNotADatabase = QStringLiteral("26");
const QString kCorrupt = QStringLiteral("11");

// A connection of its own for one step, removed from the registry when the
// step ends (no handle may outlive it).
class ScopedConnection
{
public:
    // The parameter hides the member of the same name, hence this->name in the body. Callers open
    // the connection themselves, so that they can report why it failed.
    ScopedConnection(const char* name, const QString& path) : name(QLatin1String(name))
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), this->name);
        LibrarySqlOpen::configure(database, path);
    }
    ~ScopedConnection()
    {
        {
            // The inner block ends this handle before removeDatabase, which needs the connection
            // to be out of use. For the same reason users declare their QSqlDatabase and QSqlQuery
            // objects after the ScopedConnection, so that they are destroyed first. The false
            // keeps the lookup from opening a closed connection.
            QSqlDatabase database = QSqlDatabase::database(name, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }

private:
    QString name;
};

void run(QSqlQuery& query, const QString& statement)
{
    if (!query.exec(statement))
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(statement, query.lastError().text()).toStdString());
}

// Schema, indexes, seed rows, the system row and the version, on an open
// connection inside its transaction.
void fillNewLibrary(QSqlDatabase& database, const QByteArray& seed)
{
    // The order matters: tables come before the indexes and rows that need them, and the version
    // comes last.
    if (!LibrarySchema::createMissingTables(database))
        throw std::runtime_error("The tables of the library could not be created.");
    QSqlQuery query(database);
    for (const LibrarySchema::Index& index : LibrarySchema::indexes())
        run(query, QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(QLatin1String(index.name), QLatin1String(index.table),
                            QLatin1String(index.column)));
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(seed, &parseError);
    // An empty or unreadable seed stops the build here, so no library without its official data is
    // put in place.
    if (!document.isObject())
        throw std::runtime_error(QStringLiteral("The seed of the library is not readable: %1")
                                     .arg(parseError.errorString())
                                     .toStdString());
    const QJsonObject tables = document.object().value(QStringLiteral("tables")).toObject();
    // QJsonObject iterates by sorted key, so tables are filled in the order of their names, not in
    // that of the seed text. The first row that fails abandons the whole build.
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QString error;
        if (!LibraryJsonImport::insertRows(database, it.key(), it.value().toArray(), error))
            throw std::runtime_error(error.toStdString());
    }
    // The system reads and updates exactly one row of system parameters.
    run(query, QStringLiteral("SELECT COUNT(*) FROM t_SystemParameters"));
    // The seed may bring the system row itself; one is added only when the count is 0. finish()
    // ends the SELECT before the next statement and the commit.
    const bool hasSystemRow = query.next() && query.value(0).toLongLong() > 0;
    query.finish();
    if (!hasSystemRow)
        run(query, QStringLiteral("INSERT INTO t_SystemParameters (id) VALUES ('1')"));
    // user_version is part of the database file and is committed with the rows. At kVersion,
    // migrate() has nothing to do when the file is next inspected.
    run(query, QStringLiteral("PRAGMA user_version = %1").arg(LibrarySchema::kVersion));
}

// Builds a seeded library in a temporary file beside `target` and renames it
// into place; on failure neither the temporary file nor a new target stays.
bool buildFresh(const QString& target, const QByteArray& seed, QString& error)
{
    Utility::SafeFileWrite writer(QFile::encodeName(target).toStdString());
    if (!writer.open()) {
        error =
            QStringLiteral("The library database could not be created in %1 (%2).")
                .arg(QFileInfo(target).absolutePath(), QString::fromStdString(writer.errorText()));
        return false;
    }
    const QString work = QFile::decodeName(QByteArray::fromStdString(writer.workPath()));
    bool filled = false;
    {
        // This block must end before the writer commits or discards: leaving it closes SQLite's
        // hold on the temporary file, so that the file is complete and can be renamed or removed.
        ScopedConnection connection(kBuildConnection, work);
        QSqlDatabase database = connection.database();
        if (!database.open()) {
            error = QStringLiteral("The library database could not be created in %1 (%2).")
                        .arg(QFileInfo(target).absolutePath(), database.lastError().text());
        } else if (!database.transaction()) {
            error = QStringLiteral("The library database could not be created (%1).")
                        .arg(database.lastError().text());
        } else {
            try {
                fillNewLibrary(database, seed);
                // A failed commit is thrown into the handler below, so it is rolled back and
                // reported like a failed statement. filled becomes true only after the commit.
                if (!database.commit())
                    throw std::runtime_error(database.lastError().text().toStdString());
                filled = true;
            } catch (const std::runtime_error& failure) {
                database.rollback();
                error = QStringLiteral("The library database could not be filled: %1")
                            .arg(QString::fromStdString(failure.what()));
            }
        }
    }
    if (!filled) {
        writer.discard();
        // SQLite names its rollback journal after the database file, so an abandoned build may
        // leave one beside the temporary file.
        QFile::remove(work + QStringLiteral("-journal"));
        return false;
    }
    if (!writer.commit()) {
        error = QStringLiteral("The library database could not be saved (%1).")
                    .arg(QString::fromStdString(writer.errorText()));
        return false;
    }
    return true;
}

// Damaged leads to the file being set aside and replaced; Unusable only to a failure report, with
// the file left where it is.
enum class FileState { Healthy, Damaged, Unusable };

// Starts as Unusable, so a file counts as sound only once the checks have passed. version is the
// one found before migration, and reason is filled for the states other than Healthy.
struct Inspection
{
    FileState state = FileState::Unusable;
    bool libraryTables = false;
    int version = 0;
    QString reason;
};

// Qt reports the native code as text, so the constants are strings. Other codes do not count as
// damage: a file that is merely busy (code 5) must not be set aside.
bool damagedCode(const QSqlError& error)
{
    return error.nativeErrorCode() == kNotADatabase || error.nativeErrorCode() == kCorrupt;
}

// Opens the file, checks it and, when it is sound, migrates it.
Inspection inspectAndMigrate(const QString& path, const QByteArray& seed)
{
    Inspection result;
    ScopedConnection connection(kCheckConnection, path);
    QSqlDatabase database = connection.database();
    // SQLite reads little on opening, so a file that is no database often fails only at the first
    // statement. The error code is therefore examined both here and after quick_check.
    if (!database.open()) {
        result.state = damagedCode(database.lastError()) ? FileState::Damaged : FileState::Unusable;
        result.reason = database.lastError().text();
        return result;
    }
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
        result.state = damagedCode(query.lastError()) ? FileState::Damaged : FileState::Unusable;
        result.reason = query.lastError().text();
        return result;
    }
    QStringList findings;
    while (query.next())
        findings << query.value(0).toString();
    query.finish();
    // A sound file gives exactly one row, "ok"; otherwise the rows describe the problems. No rows
    // at all also counts as damage.
    if (findings != QStringList{QStringLiteral("ok")}) {
        result.state = FileState::Damaged;
        result.reason = findings.join(QLatin1Char(' '));
        return result;
    }
    result.state = FileState::Healthy;
    result.libraryTables = LibrarySchema::holdsLibraryTables(database);
    if (!result.libraryTables)
        return result;
    // Read before migrate() raises it, since ensure() compares this number with kVersion to tell
    // Migrated from Ready.
    result.version = LibraryMigration::userVersion(database);
    QString error;
    if (!LibraryMigration::migrate(database, error, seed)) {
        // A failed migration is rolled back and the file has passed its check, so it is not
        // treated as damaged: the user's library stays in place.
        result.state = FileState::Unusable;
        result.reason = error;
    }
    return result;
}

// Renames a damaged file (and SQLite's side files of it, so that none of
// them is applied to the new file) to a free "damaged" name beside it.
bool setAside(const QString& path, const QDateTime& now, QString& kept)
{
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QStringLiteral("/tovrin_library.damaged-") +
                         QLocale::c().toString(now.toUTC(), QStringLiteral("yyyyMMddTHHmmss"));
    // The first attempt has no suffix, later ones run from "-2" to "-999". A name is also passed
    // over when a journal or WAL file already bears it, as SQLite would take that for the kept
    // file's own.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        kept = stem + (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt)) +
               QStringLiteral(".db");
        if (QFileInfo::exists(kept) || QFileInfo::exists(kept + QStringLiteral("-journal")) ||
            QFileInfo::exists(kept + QStringLiteral("-wal")))
            continue;
        if (!QFile::rename(path, kept))
            return false;
        // SQLite finds side files by the database name plus suffix, so each keeps its suffix under
        // the new name and stays paired with the damaged file.
        for (const char* side : {"-journal", "-wal", "-shm"})
            if (QFileInfo::exists(path + QLatin1String(side)))
                QFile::rename(path + QLatin1String(side), kept + QLatin1String(side));
        return true;
    }
    return false;
}

} // namespace

// An empty document selects the built-in seed. The clock serves only to name a damaged file that
// is set aside.
LibraryProvisioning::LibraryProvisioning(QByteArray seedDocument)
    : seed(seedDocument.isEmpty() ? builtInSeed() : std::move(seedDocument)),
      clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

// The function must be callable: ensure() calls it without a test when it meets a damaged file,
// and an empty std::function throws there.
void LibraryProvisioning::setClock(std::function<QDateTime()> newClock)
{
    clock = std::move(newClock);
}

QByteArray LibraryProvisioning::builtInSeed()
{
    initialiseSeedResource();
    QFile file(QStringLiteral(":/library/seed_library.json"));
    // An empty result makes a fresh build fail, while a migration just mends and adds nothing from
    // it.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

LibraryProvisioning::Result LibraryProvisioning::ensure()
{
    const QString path = LibraryPaths::databaseFile();
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(folder))
        return {Status::Failed,
                QStringLiteral("The folder of the library database could not be created: %1.")
                    .arg(folder)};
    const QFileInfo info(path);
    QString error;
    if (!info.exists()) {
        if (!buildFresh(path, seed, error))
            return {Status::Failed, error};
        return {Status::Created, QString()};
    }
    if (!info.isFile())
        return {Status::Failed, QStringLiteral("The library database %1 is not a file.").arg(path)};

    // The check connection is closed when this returns, so the file can be renamed or replaced
    // below.
    const Inspection inspection = inspectAndMigrate(path, seed);
    switch (inspection.state) {
    case FileState::Healthy:
        if (!inspection.libraryTables) {
            // A zero-length file comes this way, for example, as SQLite takes it for an empty
            // database.
            if (!buildFresh(path, seed, error))
                return {Status::Failed, error};
            return {Status::Created, QString()};
        }
        return {inspection.version < LibrarySchema::kVersion ? Status::Migrated : Status::Ready,
                QString()};
    case FileState::Unusable:
        return {Status::Failed, QStringLiteral("The library database %1 cannot be used: %2")
                                    .arg(path, inspection.reason)};
    case FileState::Damaged:
        break;
    }
    QString kept;
    // If the damaged file cannot be moved, nothing is built, so it is never overwritten.
    if (!setAside(path, clock(), kept))
        return {Status::Failed,
                QStringLiteral("The library database %1 is damaged (%2) and could not be set "
                               "aside.")
                    .arg(path, inspection.reason)};
    // After a failure here the path is empty, and the next ensure() builds a library as on a first
    // start.
    if (!buildFresh(path, seed, error))
        return {Status::Failed,
                QStringLiteral("The damaged library database was kept as %1; a new one could not "
                               "be made: %2")
                    .arg(kept, error)};
    return {Status::ReplacedDamaged,
            QStringLiteral("The library database was damaged and has been kept as %1. A new "
                           "library with the official data has been created; your own materials "
                           "and tools are in the kept file.")
                .arg(kept)};
}
