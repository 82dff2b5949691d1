// Sync cycles of two library files through one fake cloud: user rows and
// deletions travel from one installation to the other, the later change
// wins, official pictures arrive whole, and a refused or lost push heals
// with the next cycle.
#include "library/DeletionQueue.h"
#include "tests/library/SyncInstallation.h"

#include <QBuffer>
#include <QImage>

using librarytest::Installation;

namespace {

// Neither installation sees the other: a change gets across only when the side that made it runs
// cycle() first and the other side runs it afterwards, so the order of the cycles is part of what
// each test checks.
class LibrarySyncCycle : public ::testing::Test
{
protected:
    // Declared first because both installations are built with it; members are destroyed in
    // reverse order, so the cloud outlives them.
    fakecloud::FakeCloud cloud;
    Installation a{cloud, "A"};
    Installation b{cloud, "B"};

    // Writes plain SQL past the library's own code, so the change stamp in t_SystemParameters is
    // set here by hand, to the same time as the two rows.
    void addMaterialInA()
    {
        a.file.exec({"INSERT INTO t_CustomerMaterialList VALUES ('{m1}', 'C', 'oak', "
                     "'2030-01-01T00:00:00Z')",
                     "INSERT INTO t_CustomerMaterialSpecs (materialSpecsID, materialID, "
                     "materialName, materialShape, length, lastUpdateDate) VALUES ('{s1}', "
                     "'{m1}', 'board', 'r', 100, '2030-01-01T00:00:00Z')",
                     "UPDATE t_SystemParameters SET customerLastUpdate = '2030-01-01T00:00:00Z'"});
    }
};

TEST_F(LibrarySyncCycle, ARowAddedInAReachesB)
{
    addMaterialInA();
    ASSERT_TRUE(a.cycle());
    ASSERT_TRUE(b.cycle());
    EXPECT_EQ(b.materials(), QStringList{"{m1}|oak"});
    EXPECT_EQ(b.rows("SELECT materialSpecsID, materialShape, length FROM t_CustomerMaterialSpecs"),
              QStringList{"{s1}|r|100"});
    // In LIKE the underscore stands for any single character, so this finds a table called temp_x
    // and also one called tempx; none may be left on either side.
    for (Installation* side : {&a, &b})
        EXPECT_TRUE(
            side->rows("SELECT name FROM sqlite_master WHERE name LIKE 'temp_%'").isEmpty());
}

TEST_F(LibrarySyncCycle, AGroupDeletedInAStaysGone)
{
    a.file.exec({"INSERT INTO t_CustomerCutterGroup VALUES ('{g}', 'mine', NULL, '2030')",
                 "INSERT INTO t_CustomCutterList (cutterId, groupId, lastUpdateDate) VALUES "
                 "('{t}', '{g}', '2030')"});
    ASSERT_TRUE(a.cycle());
    ASSERT_TRUE(b.cycle());
    // B must hold the cutter before the deletion, or its empty tables further down would prove
    // nothing.
    ASSERT_EQ(b.rows("SELECT cutterId FROM t_CustomCutterList"), QStringList{"{t}"});

    // Deleted in A as the cutter library deletes a group: its rows and one
    // queue row for the group.
    QSqlDatabase db = a.file.arrange();
    a.file.exec({"DELETE FROM t_CustomCutterList WHERE groupId = '{g}'",
                 "DELETE FROM t_CustomerCutterGroup WHERE cutterGroupid = '{g}'"});
    // Only the group is queued, so B has to lose the cutter {t} as a consequence of its group's
    // deletion.
    ASSERT_TRUE(DeletionQueue::enqueue(db, "t_CustomerCutterGroup", "cutterGroupid", "{g}"));
    // The first round carries the deletion over; the second would show a group that B had pushed
    // back to the cloud.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(a.cycle());
        ASSERT_TRUE(b.cycle());
        for (Installation* side : {&a, &b}) {
            EXPECT_TRUE(side->rows("SELECT * FROM t_CustomerCutterGroup").isEmpty()) << round;
            EXPECT_TRUE(side->rows("SELECT * FROM t_CustomCutterList").isEmpty()) << round;
        }
    }
}

TEST_F(LibrarySyncCycle, ARowChangedOnBothSidesKeepsTheLater)
{
    addMaterialInA();
    ASSERT_TRUE(a.cycle());
    ASSERT_TRUE(b.cycle());
    a.file.exec({"UPDATE t_CustomerMaterialList SET materialSubcategoryName = 'a', "
                 "lastUpdateDate = '2031-02-01T00:00:00Z'"});
    // A month later than A's change, so this one must win although A's reaches the cloud first.
    b.file.exec({"UPDATE t_CustomerMaterialList SET materialSubcategoryName = 'b', "
                 "lastUpdateDate = '2031-03-01T00:00:00Z'"});
    ASSERT_TRUE(a.cycle());
    ASSERT_TRUE(b.cycle());
    // B's change got to the cloud after A's last cycle, so A needs another one to fetch it.
    ASSERT_TRUE(a.cycle());
    EXPECT_EQ(a.materials(), QStringList{"{m1}|b"});
    EXPECT_EQ(b.materials(), QStringList{"{m1}|b"});
}

TEST_F(LibrarySyncCycle, OfficialPicturesArriveAndDecode)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    // JSON has no type for bytes, so the picture travels as base64 text; each library must store
    // the decoded bytes, which are compared with png below.
    cloud.publishOfficial("t_MaterialCategory",
                          QJsonArray{QJsonObject{{"materialCategoryID", "{c}"},
                                                 {"materialCategoryName", "Metals"},
                                                 {"materialPic", QString(png.toBase64())}}},
                          "2090-06-01T00:00:00Z", "7");
    QSignalSpy changed(a.sync.get(), &LibrarySync::libraryChanged);
    ASSERT_TRUE(a.cycle());
    ASSERT_TRUE(b.cycle());
    EXPECT_EQ(changed.count(), 1); // official rows only: nothing of the user's to merge
    for (Installation* side : {&a, &b}) {
        QSqlDatabase db = side->file.arrange();
        QSqlQuery query("SELECT materialPic FROM t_MaterialCategory", db);
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toByteArray(), png);
        EXPECT_EQ(QImage::fromData(query.value(0).toByteArray()).size(), QSize(4, 3));
        EXPECT_EQ(side->rows("SELECT tovrinLastUpdate, dbVersion FROM t_SystemParameters"),
                  QStringList{"2090-06-01T00:00:00Z|7"});
    }
}

TEST_F(LibrarySyncCycle, ARefusedOrLostPushHealsWithTheNextCycle)
{
    addMaterialInA();
    struct Fault
    {
        const char* name;
        void (*arm)(fakecloud::FakeCloud&);
        // Whether the row got into the cloud although A's cycle reports failure: true only where
        // just the answer is lost.
        bool storedByCloud;
    } faults[] = {
        {"refused push", [](fakecloud::FakeCloud& c) { c.faults.refuseNextPush = true; }, false},
        {"lost answer", [](fakecloud::FakeCloud& c) { c.faults.loseNextPushAnswer = true; }, true},
        {"failed request", [](fakecloud::FakeCloud& c) { c.faults.failRequests = 1; }, false},
    };
    for (const Fault& fault : faults) {
        // A new row of its own for each fault, so no earlier cycle holds it.
        const QString key = QStringLiteral("{%1}").arg(fault.name);
        a.file.exec({QStringLiteral("INSERT INTO t_CustomerMaterialList VALUES ('%1', 'C', "
                                    "'%2', '2030-02-01T00:00:00Z')")
                         .arg(key, fault.name)});
        // Everything A holds, the rows of earlier faults included: on the third pass that is {m1}
        // and three fault rows.
        const QStringList before = a.materials();
        fault.arm(cloud);
        EXPECT_FALSE(a.cycle()) << fault.name;
        EXPECT_EQ(a.materials(), before) << fault.name;
        EXPECT_EQ(cloud.userRows("t_CustomerMaterialList").contains(key), fault.storedByCloud)
            << fault.name;
        // Repeats the push with no fault armed anew. After the lost answer the cloud holds the row
        // already, and the repeat must neither fail nor double it.
        ASSERT_TRUE(a.cycle()) << fault.name;
        ASSERT_TRUE(b.cycle()) << fault.name;
        EXPECT_EQ(a.materials(), before) << fault.name;
        EXPECT_EQ(b.materials(), before) << fault.name;
        EXPECT_TRUE(a.rows("SELECT name FROM sqlite_master WHERE name LIKE 'temp_%'").isEmpty());
    }
}

} // namespace
