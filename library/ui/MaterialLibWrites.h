#pragma once
// The material library dialog's writes to the user tables, on Qt's default
// connection, which each write opens at its start and closes at its end.
// Each write, its deletion-queue rows and the change stamp of the user data
// (t_SystemParameters.customerLastUpdate) form one transaction: either all
// of it is stored or none. Every value is bound. The operation's time goes
// into lastUpdateDate, deletionDate and the stamp alike.

#include <QDateTime>
#include <QList>
#include <QString>

struct MaterialInfo;
struct MaterialSpec;

namespace MaterialLibWrites {

struct Outcome
{
    bool ok = true;       // every statement ran and the transaction committed
    bool changed = false; // rows changed and the stamp was stored with them
    QString error;        // why not, when !ok
};

// Adds (`add`) or renames the user material `materialId` under the category.
Outcome saveMaterial(const QString& categoryId, const QString& materialId, const QString& name,
                     bool add, const QDateTime& when);

// Deletes a user material with its cutting data and its stock sizes;
// queues the material and each cutting-data row (the sizes go with the
// material on every installation, so they are not queued).
Outcome deleteMaterial(const QString& materialId, const QDateTime& when);

// Deletes one stock size, queued when a row went.
Outcome deleteSpec(const QString& specId, const QDateTime& when);

// Inserts (`add`) or updates a stock size of a user material.
Outcome saveSpec(const MaterialSpec& spec, bool add, const QDateTime& when);

// Inserts each material category of `categories` into the category table,
// every value into its own column; one statement per category, each logged,
// outside any transaction. A category whose id is stored already fails and
// leaves that row as it was. Nothing is stamped. Returns the rows inserted.
int saveCategories(const QList<MaterialInfo>& categories);

} // namespace MaterialLibWrites
