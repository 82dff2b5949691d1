#pragma once
// The controller of the local library database "tovrin_library.db". Each
// instance works on one named connection of Qt's registry; controllers made
// with one name share that connection, which stays registered for the rest
// of the process (destroying a controller neither closes nor removes it).
// Operations open and close the connection as their own descriptions say;
// closing it in one controller closes it for all of that name.
//
// A thin facade: the schema, the record reads and the deletion queue live
// in files of their own (LibrarySchema, LibraryRecordReads, DeletionQueue).
// Failures are reported by the result and a debug log line; nothing is
// shown and nothing is thrown.

#include "library/MaterialInfo.h"
#include "library/MaterialObj.h"
#include "library/MaterialSpec.h"
#include "library/cam_MachineInfo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

class DatabaseControl : public QObject
{
    Q_OBJECT
public:
    // Binds the connection "LibraryProvisioning" and runs the schema
    // creation on it.
    DatabaseControl();
    // Binds the named connection (registered for the library file when
    // new, taken and opened when registered). The parent is not passed on:
    // the creator always deletes the controller itself.
    explicit DatabaseControl(const QString& connectionName, QObject* parent = nullptr);

    // The legacy tables materials, tool_group, tool_cutter, tool_properties
    // and version; false when materials or tool_group cannot be created.
    bool createMaterialTable();

    // Whether the table has that column (letter case ignored), looked up on
    // this controller's own connection; the first argument is not used.
    bool __checkIsColumnExists(QSqlDatabase database, const QString& table, const QString& column);

    // The four reads that fill the material cache. Each replaces the list
    // when its table is present and its select succeeds; false when the
    // connection cannot be opened or a select fails (the list is then left
    // as it was, or as far as it was filled).
    bool getMachinesDatas(QList<cam_MachineInfo>& list);
    bool getMaterialsDatas(QList<MaterialInfo>& list);
    bool getMaterialObjDatas(QList<MaterialObj>& list);
    bool getMaterialSpecsDatas(QList<MaterialSpec>& list);
    // Does nothing.
    bool setMaterialsDatas(const QList<MaterialInfo>& list);

    // The deletion queue (temp_t_DeletionQueue) applied to the real user
    // tables or to their "temp_" copies, on the connection the caller has
    // opened, inside the caller's transaction.
    void deleteCustomerTableDataOnDeletionQueue();
    void deleteTempTableDataOnDeletionQueue();
    bool deleteRecordFromTable(const QString& table, const QString& keyColumn,
                               const QVariant& keyValue);
    bool deleteRecordFromTableList(const QString& table, const QString& keyColumn,
                                   const QVariant& keyValue);
    bool deleteRecordFromTableGroup(const QString& table, const QString& keyColumn,
                                    const QVariant& keyValue);
    // Deletes the rows of a temporary copy that a queue entry dated after
    // the row's own lastUpdateDate names, in a transaction of its own.
    bool deleteRecordsBasedOnDeletionQueue(const QString& tempTable, const QString& queueTable);

    // Sync time stamps of t_SystemParameters' first row. The texts open and
    // close the connection (empty when anything fails); the variants expect
    // it open (invalid without a row, false when the select fails).
    QString getstrTovrinLastUpdate();
    QString getstrCustomerLastUpdate();
    QVariant getLastUpdateDate();
    QVariant getSyncUpdateDate();

    // Table exchange as JSON (TableJsonExchange.h). The export reads the
    // "temp_" copies of the named tables; the import loads a document's
    // tables into copies in one transaction and leaves the connection open.
    QJsonObject exportTablesToJson(const QStringList& tables);
    QJsonArray exportTableToJson(const QString& table);
    bool importTablesFromJson(const QJsonObject& document);
    bool createTempTable(const QString& table, const QJsonArray& rows);
    bool importTableData(const QString& table, const QJsonArray& rows);
    QString determinePrimaryKey(const QString& table) const;
    QStringList getJsonObjectFields(const QJsonObject& object) const;
    QStringList getJsonObjectFields(const QString& table);
    QString prepareInsertStatement(const QString& table);
    QString prepareUpdateStatement(const QString& table, const QString& keyColumn);
    void bindJsonValue(QSqlQuery& query, const QString& placeholder, const QJsonValue& value) const;

    // Official rows written into one official table (OfficialDataMerge.h),
    // on the open connection inside the caller's transaction.
    bool processTable(const QString& table, const QJsonArray& rows);

    // The user-data copies (UserDataMerge.h); the first three throw
    // std::runtime_error and expect an open connection.
    void mergeTempTableFromTable(const QString& copy, const QString& table);
    void updateCustomerTableWidthTempTable(const QString& copy, const QString& table);
    void replaceCustomerTableWidthTempTable(const QString& copy, const QString& table);
    bool syncToTempTableFromTable(const QString& copy, const QString& table);
    bool isTableDataEmpty(const QString& table);
    QStringList getHasDataTables(const QStringList& tables);

    const QString& connectionName() const { return strConnectionName; }
    const QStringList& userTables() const { return lstUserTables; }

public slots:
    // Pulled official rows, all tables in one transaction; emits
    // sigProcessOfficalTablesDataFinshed once committed.
    void processData(const QJsonObject& jsonData);
    // Stores the official data's time and version; emits
    // sigUpdateOfficalTablesDataFinshed once the connection opened.
    void processOfficalTimeAndVersion(const QString& lasttime, const QString& version);
    // The pull of user data into the copies; emits
    // sigProcessCustomerTablesDataFinshed once committed.
    void processCustomerTablesData(const QJsonObject& jsonData);
    // The cloud accepted the copies: write them back, store the time.
    void processCustomerTablesDataFinshed(const QString& updateTime);

signals:
    void sigProcessOfficalTablesDataFinshed();
    void sigUpdateOfficalTablesDataFinshed();
    void sigProcessCustomerTablesDataFinshed();

private:
    QString readTimeStamp(const char* column);
    bool createConnect();
    void __initDataBase();

    QString strConnectionName;
    QSqlDatabase sqlDatabase;
    QStringList lstUserTables;
};

// The column check of __checkIsColumnExists on the given database.
bool CheckIfColumnExists(QSqlDatabase database, const QString& table, const QString& column);
