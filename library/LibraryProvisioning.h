#pragma once
// Makes sure the library database file exists in its current layout before
// the program first reads it. A missing file, or one that holds none of the
// library's tables, is built from the seed in a temporary file beside the
// target (schema, seed rows, one row of system parameters and the schema
// version, in one transaction) and renamed into place durably, so no reader
// ever finds half a library. An existing file is checked and migrated. A
// file that is not a database, or fails SQLite's check, is renamed to
// "tovrin_library.damaged-<UTC yyyyMMddTHHmmss>.db" beside it (never
// deleted or overwritten) and a fresh seeded file is made; the text then
// names the kept file.
//
// Runs on the user-interface thread at start, before the first read.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

class LibraryProvisioning
{
public:
    enum class Status {
        Ready,           // the file was there and current
        Created,         // a new file was built from the seed
        Migrated,        // an older file was brought up to date
        ReplacedDamaged, // a damaged file was set aside and a new one built
        Failed           // nothing usable; the text says why
    };
    struct Result
    {
        Status status = Status::Failed;
        // Empty when all went as expected; otherwise an English sentence for
        // the user (the kept file, or why the library cannot be used).
        QString text;
    };

    // `seed` in the table export form; empty: the seed built into the
    // program.
    explicit LibraryProvisioning(QByteArray seed = QByteArray());

    // The UTC time that names a set-aside file (tests move it).
    void setClock(std::function<QDateTime()> clock);

    Result ensure();

    // The seed built into the program.
    static QByteArray builtInSeed();

private:
    QByteArray seed;
    std::function<QDateTime()> clock;
};
