// Two installations and one fake cloud, with the user's changes made in the
// material library dialog or the cutter library window: the close notice
// starts the installation's sync (as the main window does), and what the
// other installation's pages see is its material cache or its cutter store
// refreshed after its own sync.
#include "library/MaterialCacheRefresh.h"
#include "library/MaterialDataCtrl.h"
#include "library/ui/CutterLibWgt.h"
#include "tests/library/CutterLibraryFixture.h"
#include "tests/library/MatLibDialogDriver.h"
#include "tests/library/SyncInstallation.h"
#include "tests/support/ModalScript.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QMessageBox>
#include <QTreeWidget>

#include <memory>

namespace librarysyncdialog {

using librarytest::Installation;
using librarytest::MatLibDriver;

QByteArray pngOf(QRgb colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class LibrarySyncCycleThroughDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shipped official category, on both installations.
        for (Installation* side : {&a, &b})
            side->file.exec({"INSERT INTO t_MaterialCategory (materialCategoryID, "
                             "materialCategoryName) VALUES ('cat-wood', 'Wood')"});
    }
    void TearDown() override
    {
        dialog.reset();
        MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
        cache->setLstMachine({});
        cache->setLstMaterial({});
        cache->setLstMaterialObj({});
        cache->setLstMaterialSpec({});
    }

    // Points the whole library (the dialog's default connection and the
    // cache's connections) at one installation's file.
    static void pointAt(Installation& side)
    {
        for (const QString& name :
             {QString(QSqlDatabase::defaultConnection), QStringLiteral("MaterialLibDialog"),
              QStringLiteral("MainWidgetUI"), QStringLiteral("HomewidgetUI")}) {
            if (QSqlDatabase::contains(name))
                QSqlDatabase::removeDatabase(name);
        }
        LibraryPaths::setDatabaseFileOverride(side.file.path());
    }

    // Opens the material library on an installation as the main window
    // does; its notice on close starts that installation's sync (unless
    // the user is offline).
    MatLibDriver openDialog(Installation& side, bool online = true)
    {
        dialog.reset();
        pointAt(side);
        refreshMaterialCache(QStringLiteral("MainWidgetUI"));
        dialog = std::make_unique<MaterialLibDialog>();
        dialog->setClock([this] { return now = now.addSecs(60); });
        lastSync = -1;
        if (online)
            QObject::connect(dialog.get(), &MaterialLibDialog::sigDataBaseChanged,
                             [this, &side] { lastSync = side.cycle() ? 1 : 0; });
        return MatLibDriver(*dialog);
    }

    // Closes the dialog; the sync it started, if any: 1 ok, 0 failed, -1
    // none.
    int closeDialog()
    {
        dialog->close();
        return lastSync;
    }

    // The material cache as an installation's pages see it after its sync.
    static MaterialDataCtrl& cacheOf(Installation& side)
    {
        pointAt(side);
        refreshMaterialCache(QStringLiteral("HomewidgetUI"));
        return *MaterialDataCtrl::getInstance();
    }

    static QStringList cachedMaterials(Installation& side)
    {
        QStringList names;
        for (const MaterialObj& material : cacheOf(side).getLstMaterialObj())
            names << material.materialInfoId + "/" + material.materialSubcategoryName +
                         (material.official ? "/official" : "");
        names.sort();
        return names;
    }

    // Adds Oak under Wood in an installation's dialog and syncs it.
    void addOakIn(Installation& side)
    {
        MatLibDriver drive = openDialog(side);
        drive.click("Wood");
        drive.addMaterial("Wood", "Oak");
        ASSERT_EQ(closeDialog(), 1);
    }

    fakecloud::FakeCloud cloud;
    Installation a{cloud, "A"};
    Installation b{cloud, "B"};
    ModalScript script;
    std::unique_ptr<MaterialLibDialog> dialog;
    QDateTime now{QDate(2030, 1, 1), QTime(0, 0), Qt::UTC};
    int lastSync = -1;
};

TEST_F(LibrarySyncCycleThroughDialog, AMaterialAndSizeAddedInAReachBsCache)
{
    MatLibDriver drive = openDialog(a);
    drive.click("Wood");
    drive.addMaterial("Wood", "Oak");
    drive.click("Oak");
    drive.addSpec("Board", "250.5");
    ASSERT_FALSE(drive.editing());
    ASSERT_EQ(closeDialog(), 1);
    ASSERT_TRUE(b.cycle());

    EXPECT_EQ(cachedMaterials(b), QStringList{"cat-wood/Oak"});
    MaterialDataCtrl& cache = cacheOf(b);
    ASSERT_EQ(cache.getLstMaterialSpec().size(), 1);
    const MaterialSpec& spec = cache.getLstMaterialSpec().first();
    EXPECT_EQ(spec.materialName, "Board");
    EXPECT_EQ(spec.materialShape, "R");
    EXPECT_EQ(spec.length, 250.5);
    EXPECT_EQ(spec.materialObjId, cache.getLstMaterialObj().first().materialId);
    EXPECT_FALSE(spec.official);
    // B's own dialog lists them as user data.
    MatLibDriver onB = openDialog(b);
    onB.chooseMaterial("Wood", "Oak");
    EXPECT_EQ(onB.specNames(), QStringList{"Board"});
    EXPECT_TRUE(onB.ui->btnBrdrEdit->isEnabled());
}

TEST_F(LibrarySyncCycleThroughDialog, AMaterialDeletedInAStaysGone)
{
    addOakIn(a);
    ASSERT_TRUE(b.cycle());
    ASSERT_EQ(cachedMaterials(b), QStringList{"cat-wood/Oak"});

    MatLibDriver drive = openDialog(a);
    drive.chooseMaterial("Wood", "Oak");
    script.answer(QMessageBox::Ok);
    drive.rowOf("Oak")->findChild<QPushButton*>("btnDelete")->click();
    ASSERT_EQ(closeDialog(), 1);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(b.cycle());
        ASSERT_TRUE(a.cycle());
        for (Installation* side : {&a, &b}) {
            EXPECT_TRUE(cachedMaterials(*side).isEmpty()) << round;
            EXPECT_TRUE(side->materials().isEmpty()) << round;
        }
    }
}

TEST_F(LibrarySyncCycleThroughDialog, AMaterialRenamedOnBothSidesKeepsTheLaterName)
{
    addOakIn(a);
    ASSERT_TRUE(b.cycle());
    // Renamed in A, then a minute later in B, both offline; A syncs first.
    for (Installation* side : {&a, &b}) {
        MatLibDriver drive = openDialog(*side, false);
        drive.chooseMaterial("Wood", "Oak");
        drive.renameMaterial("Oak", side == &a ? "Oak from A" : "Oak from B");
        closeDialog();
    }
    ASSERT_TRUE(a.cycle());
    ASSERT_TRUE(b.cycle());
    ASSERT_TRUE(a.cycle());
    EXPECT_EQ(cachedMaterials(a), QStringList{"cat-wood/Oak from B"});
    EXPECT_EQ(cachedMaterials(b), QStringList{"cat-wood/Oak from B"});
}

TEST_F(LibrarySyncCycleThroughDialog, AnOfficialPictureShowsInBothDialogs)
{
    const QByteArray png = pngOf(qRgb(0, 128, 128));
    cloud.publishOfficial("t_MaterialCategory",
                          QJsonArray{QJsonObject{{"materialCategoryID", "cat-wood"},
                                                 {"materialPic", QString(png.toBase64())}}},
                          "2090-06-01T00:00:00Z", "7");
    for (Installation* side : {&a, &b}) {
        ASSERT_TRUE(side->cycle());
        MatLibDriver drive = openDialog(*side);
        // The update named only the picture: the name stays.
        EXPECT_NE(drive.entry("Wood"), nullptr);
        EXPECT_EQ(drive.roughImageColour(), qRgb(0, 128, 128));
    }
}

TEST_F(LibrarySyncCycleThroughDialog, ARefusedOrLostPushHealsWithTheNextCycle)
{
    const struct
    {
        const char* name;
        void (*arm)(fakecloud::FakeCloud&);
    } faults[] = {
        {"refused push", [](fakecloud::FakeCloud& c) { c.faults.refuseNextPush = true; }},
        {"lost answer", [](fakecloud::FakeCloud& c) { c.faults.loseNextPushAnswer = true; }},
    };
    for (const auto& fault : faults) {
        MatLibDriver drive = openDialog(a);
        drive.click("Wood");
        drive.addMaterial("Wood", fault.name);
        const QStringList before = a.materials();
        const QStringList onB = b.materials();
        fault.arm(cloud);
        EXPECT_EQ(closeDialog(), 0) << fault.name;
        EXPECT_EQ(a.materials(), before) << fault.name;
        EXPECT_EQ(b.materials(), onB) << fault.name;

        ASSERT_TRUE(a.cycle()) << fault.name;
        ASSERT_TRUE(b.cycle()) << fault.name;
        EXPECT_EQ(a.materials(), before) << fault.name;
        EXPECT_EQ(b.materials(), before) << fault.name;
        EXPECT_TRUE(a.rows("SELECT name FROM sqlite_master WHERE name LIKE 'temp_%'").isEmpty());
    }
    EXPECT_EQ(cachedMaterials(b), (QStringList{"cat-wood/lost answer", "cat-wood/refused push"}));
}

// A user group deleted in A's cutter library, with its sub-group, cutter
// and cutting data, stays gone on both sides through later cycles.
TEST_F(LibrarySyncCycleThroughDialog, AUserGroupDeletedInACuttersLibraryStaysGone)
{
    cuttertest::StoreReset store;
    a.file.exec({"INSERT INTO t_CustomerCutterGroup VALUES ('{g}', 'Mine', NULL, '2030')",
                 "INSERT INTO t_CustomerCutterGroup VALUES ('{s}', 'Sub', '{g}', '2030')",
                 "INSERT INTO t_CustomCutterList (cutterId, groupId, cutterName, lastUpdateDate) "
                 "VALUES ('{t}', '{s}', 'Flat', '2030')",
                 "INSERT INTO t_CustomerCutterProperties (propertiesId, materialId, cutterId, "
                 "lastUpdateDate) VALUES ('{p}', 'm-any', '{t}', '2030')"});
    ASSERT_TRUE(a.cycle());
    ASSERT_TRUE(b.cycle());
    ASSERT_EQ(b.rows("SELECT cutterGroupid FROM t_CustomerCutterGroup ORDER BY 1"),
              (QStringList{"{g}", "{s}"}));

    pointAt(a);
    CutterLibraryStore::instance().getAllToolListFromDatabase();
    auto window = std::make_unique<CutterLibWgt>();
    QObject::connect(window.get(), &CutterLibWgt::sigDataBaseChanged,
                     [this] { lastSync = a.cycle() ? 1 : 0; });
    auto* tree = window->findChild<QTreeWidget*>("treeWidget");
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* mine = window->findItem(tree->topLevelItem(1), "{g}");
    ASSERT_NE(mine, nullptr);
    tree->setCurrentItem(mine);
    script.answer(QMessageBox::Yes);
    window->findChild<QAction*>("action_delete_tools")->trigger();
    window->show();
    window->close();
    ASSERT_EQ(lastSync, 1);
    window.reset();

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(b.cycle());
        ASSERT_TRUE(a.cycle());
        for (Installation* side : {&a, &b}) {
            for (const char* table :
                 {"t_CustomerCutterGroup", "t_CustomCutterList", "t_CustomerCutterProperties"})
                EXPECT_TRUE(side->rows(QStringLiteral("SELECT * FROM %1").arg(table)).isEmpty())
                    << table << " " << round;
        }
    }
    // B's cutter library, loaded afresh, has no user group left.
    pointAt(b);
    CutterLibraryStore::instance().getAllToolListFromDatabase();
    EXPECT_TRUE(CutterLibraryStore::instance().getToolGroupCustomerList().isEmpty());
}

} // namespace librarysyncdialog
