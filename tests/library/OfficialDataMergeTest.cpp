// Pulled official rows written into the official tables: insert or
// overwrite by key, all tables of a call in one transaction, only the
// columns the rows name, pictures decoded from Base64.
#include "tests/base/LogCollector.h"
#include "tests/library/SyncDbFixture.h"

#include <QSignalSpy>
#include <QSqlQuery>

using librarytest::SyncDb;

namespace {

class OfficialDataMerge : public SyncDb
{
protected:
    // Runs processData and tells whether it signalled success.
    bool process(const QJsonObject& data)
    {
        QSignalSpy done(control.get(), &DatabaseControl::sigProcessOfficalTablesDataFinshed);
        control->processData(data);
        EXPECT_FALSE(control_db().isOpen());
        return done.count() == 1;
    }
};

TEST_F(OfficialDataMerge, EmptyObjectCommitsAndSignals)
{
    EXPECT_TRUE(process(QJsonObject{}));
    // Empty arrays are skipped, whatever their name.
    EXPECT_TRUE(
        process(json(R"({"t_Zzz": [], "t_CustomerMaterialList": [], "t_MaterialList": 3})")));
}

TEST_F(OfficialDataMerge, UpdatesKeepColumnsTheRowsDoNotName)
{
    const QByteArray picture("\x00\x01png", 5);
    file.exec({"INSERT INTO t_MaterialCategory VALUES ('C1', 'old', x'0001706e67', 1, 'd0')"});
    const QJsonObject data{
        {"t_MaterialCategory",
         QJsonArray{QJsonObject{{"materialCategoryID", "C1"}, {"materialCategoryName", "metal"}},
                    QJsonObject{{"materialCategoryID", "C2"}},
                    QJsonObject{{"materialCategoryID", "C1"},
                                {"materialCategoryName", "wood"},
                                {"metalDuty", 7}}}}};
    ASSERT_TRUE(process(data));
    // The second C1 row names metalDuty, which the first row does not:
    // only the first row's names are written.
    EXPECT_EQ(rows("SELECT materialCategoryID, materialCategoryName, hex(materialPic), metalDuty, "
                   "lastUpdateDate FROM t_MaterialCategory ORDER BY 1"),
              (QStringList{"C1|wood|" + QString(picture.toHex().toUpper()) + "|1|d0",
                           "C2|NULL||NULL|NULL"}));
}

TEST_F(OfficialDataMerge, PicturesArriveAsBytes)
{
    const QByteArray picture("\x89PNG\r\n\x1a\n\0", 9);
    const QString text = QString::fromLatin1(picture.toBase64());
    file.exec({"INSERT INTO t_MaterialCategory (materialCategoryID) VALUES ('C1')"});
    ASSERT_TRUE(process(QJsonObject{
        {"t_MaterialCategory",
         QJsonArray{QJsonObject{{"materialCategoryID", "C1"}, {"materialPic", text}},
                    QJsonObject{{"materialCategoryID", "C9"}, {"materialPic", text}}}}}));
    QSqlDatabase db = file.arrange();
    QSqlQuery query("SELECT materialPic FROM t_MaterialCategory ORDER BY 1", db);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toByteArray(), picture);
    }
}

TEST_F(OfficialDataMerge, AFailingTableRollsBackTheWholeCall)
{
    file.exec({"DROP TABLE t_SkuMapping"});
    // t_CutterCategory sorts before every failing name, so it is written
    // first and must be rolled back.
    const char* failing[] = {
        R"("t_CustomerMaterialList": [{"materialID": "M"}])",
        R"("t_SystemParameters": [{"id": "2"}])",
        R"("t_MaterialLsit": [{"materialID": "M"}])",
        R"("t_MaterialList": [{"materialCategoryID": "no key"}])",
        R"("t_SkuMapping": [{"skuMappingID": "S"}])",
    };
    for (const char* member : failing) {
        const QByteArray text =
            QByteArray(R"({"t_CutterCategory": [{"cutterCategoryId": "K"}], )") + member + "}";
        LogCollector log;
        EXPECT_FALSE(process(QJsonDocument::fromJson(text).object())) << member;
        EXPECT_TRUE(log.contains("Error processing data:")) << member;
        EXPECT_TRUE(rows("SELECT * FROM t_CutterCategory").isEmpty()) << member;
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM t_CustomerMaterialList"), QStringList{"0"});
}

TEST_F(OfficialDataMerge, DuplicateKeysInsertThenUpdate)
{
    ASSERT_TRUE(process(json(R"({"t_MaterialList": [
        {"materialID": "M", "materialSubcategoryName": "first"},
        {"materialID": "M", "materialSubcategoryName": "second"}]})")));
    EXPECT_EQ(rows("SELECT materialID, materialSubcategoryName FROM t_MaterialList"),
              QStringList{"M|second"});
}

TEST_F(OfficialDataMerge, TimeAndVersionSetEveryRowAndAlwaysSignal)
{
    QSignalSpy done(control.get(), &DatabaseControl::sigUpdateOfficalTablesDataFinshed);
    control->processOfficalTimeAndVersion("2031-02-03T04:05:06Z", "");
    EXPECT_EQ(rows("SELECT tovrinLastUpdate, quote(dbVersion) FROM t_SystemParameters"),
              QStringList{"2031-02-03T04:05:06Z|''"});
    file.exec({"DELETE FROM t_SystemParameters"});
    control->processOfficalTimeAndVersion("t", "v");
    EXPECT_EQ(done.count(), 2);
    EXPECT_FALSE(control_db().isOpen());
    EXPECT_EQ(control->getstrTovrinLastUpdate(), "");
}

} // namespace
