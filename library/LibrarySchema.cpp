#include "library/LibrarySchema.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace LibrarySchema {

namespace {

const char* const kKey = "TEXT PRIMARY KEY NOT NULL";

enum class WithGlobalId { No, Yes };

// The columns of the two cutter lists, the maker's and the user's: the same
// in the same order, but for the maker's catalogue id (g_ID) before the
// update date.
std::vector<Column> cutterListColumns(WithGlobalId globalId)
{
    std::vector<Column> columns = {{"cutterId", kKey},
                                   {"groupId", "TEXT"},
                                   {"cutterName", "TEXT"},
                                   {"cutterNumber", "INTEGER"},
                                   {"cutterCategoryId", "INTEGER"},
                                   {"cutterDiameter", "REAL"},
                                   {"cutterStickoutLength", "REAL"},
                                   {"cutterShoulderLength", "REAL"},
                                   {"cutterFluteLength", "REAL"},
                                   {"cutterMaxDiameter", "REAL"},
                                   {"cutterTipDiameter", "REAL"},
                                   {"cutterCornerRadius", "REAL"},
                                   {"cutterAngle", "REAL"},
                                   {"cutterHalfAngle", "REAL"},
                                   {"threadSpecification", "REAL"},
                                   {"pitch", "REAL"},
                                   {"threadAngle", "REAL"},
                                   {"drillDiameter", "REAL"},
                                   {"sellProduct", "INTEGER"}};
    if (globalId == WithGlobalId::Yes)
        columns.push_back({"g_ID", "TEXT"});
    columns.push_back({"lastUpdateDate", "TEXT"});
    columns.push_back({"metalDuty", "INTEGER"});
    return columns;
}

enum class WithUpdateDate { No, Yes };

// The cutting data of the two libraries: the same columns in the same order,
// but for the date the user's rows were last changed, which syncing needs and
// the shipped catalogue does not carry.
std::vector<Column> cutterPropertiesColumns(WithUpdateDate updateDate)
{
    std::vector<Column> columns = {{"propertiesId", kKey},      {"materialId", "TEXT"},
                                   {"cutterID", "TEXT"},        {"spindleSpeed", "INTEGER"},
                                   {"feedRate", "INTEGER"},     {"plungeFeedRate", "REAL"},
                                   {"stepDown", "REAL"},        {"stepOver", "REAL"},
                                   {"stepOverPercent", "REAL"}, {"coolant", "INTEGER"}};
    if (updateDate == WithUpdateDate::Yes)
        columns.push_back({"lastUpdateDate", "TEXT"});
    return columns;
}

std::vector<Table> makeTables()
{
    // Version 1: the columns the system's statements read and write. Where
    // a column's type was open, texts are TEXT, pictures BLOB and the
    // metal-duty numbers INTEGER; the further lastUpdateDate columns follow
    // the stock-size columns.
    return {
        {"t_MachineType",
         {{"machineID", kKey},
          {"model", "TEXT"},
          {"company", "TEXT"},
          {"description", "TEXT"},
          {"range_x", "REAL"},
          {"range_y", "REAL"},
          {"range_z", "REAL"},
          {"range_A_Diameter", "REAL"},
          {"range_A_Length", "REAL"},
          {"isATC", "INTEGER"},
          {"ATC_Number", "INTEGER"},
          {"maxFeedRate", "REAL"},
          {"maxRPM", "REAL"},
          {"g_ID", "TEXT"},
          {"lastUpdateDate", "TEXT"},
          {"picture", "BLOB"}},
         "MachineType Table created!",
         "Error: Fail to create MachineType table. "},
        {"t_MachineResourceFiles",
         {{"modelID", kKey},
          {"machineID", "TEXT"},
          {"modelName", "TEXT"},
          {"modelFile", "TEXT"},
          {"lastUpdateDate", "TEXT"}},
         "MachineResourceFiles Table created!",
         "Error: Fail to create MachineResourceFiles table. "},
        {"t_MachineResourceParameters",
         {{"parameterID", kKey},
          {"modelID", "TEXT"},
          {"parameterName", "TEXT"},
          {"x_parameterValue", "REAL"},
          {"y_parameterValue", "REAL"},
          {"z_parameterValue", "REAL"},
          {"lastUpdateDate", "TEXT"}},
         "MachineResourceParameters Table material created!",
         "Error: Fail to create MachineResourceParameters table. "},
        {"t_MaterialCategory",
         {{"materialCategoryID", kKey},
          {"materialCategoryName", "TEXT"},
          {"materialPic", "BLOB"},
          {"metalDuty", "INTEGER"},
          {"lastUpdateDate", "TEXT"}},
         "MaterialCategory Table created!",
         "Error: Fail to create MaterialCategory table. "},
        {"t_MaterialList",
         {{"materialID", kKey},
          {"materialCategoryID", "TEXT"},
          {"materialSubcategoryName", "TEXT"},
          {"lastUpdateDate", "TEXT"}},
         "MaterialList Table created!",
         "Error: Fail to create MaterialList table. "},
        {"t_MaterialSpecs",
         {{"materialSpecsID", kKey},
          {"materialID", "TEXT"},
          {"materialName", "TEXT"},
          {"materialShape", "TEXT"},
          {"length", "REAL"},
          {"width", "REAL"},
          {"height", "REAL"},
          {"diameter", "REAL"},
          {"g_ID", "TEXT"},
          {"lastUpdateDate", "TEXT"}},
         "MaterialSpecs Table created!",
         "Error: Fail to create MaterialSpecs table. "},
        {"t_TovrinCutterGroup",
         {{"cutterGroupid", kKey},
          {"name", "TEXT"},
          {"parentId", "TEXT"},
          {"lastUpdateDate", "TEXT"}},
         "TovrinCutterGroup Table created!",
         "Error: Fail to create TovrinCutterGroup table. "},
        {"t_CutterCategory",
         {{"cutterCategoryId", kKey},
          {"cutterCategoryName", "TEXT"},
          {"cutterCategoryPic", "BLOB"},
          {"lastUpdateDate", "TEXT"}},
         "CutterCategory Table created!",
         "Error: Fail to create CutterCategory table. "},
        {"t_TovrinCutterList", cutterListColumns(WithGlobalId::Yes),
         "TovrinCutterList Table created!", "Error: Fail to create TovrinCutterList table. "},
        {"t_TovrinCutterProperties", cutterPropertiesColumns(WithUpdateDate::No),
         "TovrinCutterProperties Table created!",
         "Error: Fail to create TovrinCutterProperties table. "},
        {"t_CalcCutterList",
         {{"cutterId", "TEXT"}, {"lastUpdateDate", "TEXT"}},
         "CalcCutterList Table created!",
         "Error: Fail to create CalcCutterList table. "},
        {"t_CutterInventoryList",
         {{"inventoryID", kKey},
          {"cutterID", "TEXT"},
          {"qty", "INTEGER"},
          {"lastUpdateDate", "TEXT"}},
         "CutterInventoryList Table created!",
         "Error: Fail to create CutterInventoryList table. "},
        {"t_SystemParameters",
         {{"id", kKey},
          {"tovrinLastUpdate", "TEXT"},
          {"customerSyncUpdate", "TEXT"},
          {"customerLastUpdate", "TEXT"},
          {"dbVersion", "TEXT"}},
         "SystemParameters Table created!",
         "Error: Fail to create SystemParameters table. "},
        {"t_SkuMapping",
         {{"skuMappingID", kKey},
          {"mappingDuty", "TEXT"},
          {"g_ID", "TEXT"},
          {"shopifyRegion", "TEXT"},
          {"sku", "TEXT"},
          {"url", "TEXT"},
          {"removeFlag", "INTEGER"},
          {"lastUpdateDate", "TEXT"}},
         "SkuMapping Table created!",
         "Error: Fail to create SkuMapping table. "},
        {"t_DeletionQueue",
         {{"deletionQueueID", kKey},
          {"tableName", "TEXT"},
          {"pkColumn", "TEXT"},
          {"pkValue", "TEXT"},
          {"deletionDate", "TEXT"}},
         "DeletionQueue Table created!",
         "Error: Fail to create DeletionQueue table. "},
        {"t_CustomerMaterialList",
         {{"materialID", kKey},
          {"materialCategoryID", "TEXT"},
          {"materialSubcategoryName", "TEXT"},
          {"lastUpdateDate", "TEXT"}},
         "CustomerMaterialList Table created!",
         "Error: Fail to create CustomerMaterialList table. "},
        {"t_CustomerMaterialSpecs",
         {{"materialSpecsID", kKey},
          {"materialID", "TEXT"},
          {"materialName", "TEXT"},
          {"materialShape", "TEXT"},
          {"length", "REAL"},
          {"width", "REAL"},
          {"height", "REAL"},
          {"diameter", "REAL"},
          {"lastUpdateDate", "TEXT"}},
         "CustomerMaterialSpecs Table created!",
         "Error: Fail to create CustomerMaterialSpecs table. "},
        {"t_CustomerCutterGroup",
         {{"cutterGroupid", kKey},
          {"name", "TEXT"},
          {"parentId", "TEXT"},
          {"lastUpdateDate", "TEXT"}},
         "CustomerCutterGroup Table created!",
         "Error: Fail to create CustomerCutterGroup table. "},
        {"t_CustomCutterList", cutterListColumns(WithGlobalId::No),
         "CustomCutterList Table created!", "Error: Fail to create_CustomCutterList table. "},
        {"t_CustomerCutterProperties", cutterPropertiesColumns(WithUpdateDate::Yes),
         "CustomerCutterProperties Table created!",
         "Error: Fail to create CustomerCutterProperties table. "},
    };
}

} // namespace

const std::vector<Table>& tables()
{
    static const std::vector<Table> all = makeTables();
    return all;
}

const Table* findTable(const QString& name)
{
    for (const Table& table : tables())
        if (name == QLatin1String(table.name))
            return &table;
    return nullptr;
}

QString createStatement(const Table& table)
{
    QStringList columns;
    for (const Column& column : table.columns)
        columns << QLatin1String(column.name) + QLatin1Char(' ') +
                       QLatin1String(column.declaration);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QLatin1String(table.name), columns.join(QStringLiteral(", ")));
}

const std::vector<Index>& indexes()
{
    static const std::vector<Index> all = {
        {"idx_t_TovrinCutterList_groupId", "t_TovrinCutterList", "groupId"},
        {"idx_t_CustomCutterList_groupId", "t_CustomCutterList", "groupId"},
        {"idx_t_TovrinCutterProperties_cutterID", "t_TovrinCutterProperties", "cutterID"},
        {"idx_t_CustomerCutterProperties_cutterID", "t_CustomerCutterProperties", "cutterID"},
    };
    return all;
}

QStringList userTables()
{
    return {
        QStringLiteral("t_DeletionQueue"),         QStringLiteral("t_CustomerMaterialList"),
        QStringLiteral("t_CustomerMaterialSpecs"), QStringLiteral("t_CustomerCutterGroup"),
        QStringLiteral("t_CustomCutterList"),      QStringLiteral("t_CustomerCutterProperties")};
}

bool holdsLibraryTables(const QSqlDatabase& database)
{
    const QStringList present = database.tables(QSql::Tables);
    for (const Table& table : tables())
        if (present.contains(QLatin1String(table.name)))
            return true;
    return false;
}

bool createMissingTables(QSqlDatabase& database)
{
    QSqlQuery query(database);
    bool all = true;
    for (const Table& table : tables()) {
        // Taken afresh for every table, as a table may appear meanwhile.
        if (database.tables(QSql::Tables).contains(QLatin1String(table.name)))
            continue;
        if (query.exec(createStatement(table))) {
            qDebug().noquote() << table.createdMessage;
        } else {
            qDebug().noquote() << table.failureMessage << query.lastError().text();
            all = false;
        }
    }
    return all;
}

} // namespace LibrarySchema
