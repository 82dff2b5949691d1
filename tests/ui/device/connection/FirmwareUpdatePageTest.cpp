// The firmware page itself: the enabling rule of its buttons, the model's
// name and picture, the release notes view of the last answer, the
// start-up check setting, the reset prompt, and an installation with no
// update server or download page set.

#include "tests/ui/device/connection/FirmwareServiceFixture.h"

#include "ui/device/connection/ControlUpdateLogDlg.h"
#include "ui/device/connection/LoadingSpinner.h"
#include "widgets/MyMessageBox.h"
#include "widgets/NoticeText.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A label that is not found yields "<missing>" instead of a null access, so a changed object name
// shows up as a readable mismatch in the failing expectation.
QString text(QWidget& page, const char* name)
{
    auto* label = page.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// Callers use the result directly, so the page must have a button of this object name; findChild
// gives null for an unknown one.
QPushButton* button(QWidget& page, const char* name)
{
    return page.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The second online update button sits in the release notes dialog, not on the page itself.
// VersionRuleTable expects it to follow the same rule as btnMainURLUpdate.
QPushButton* onlineUpdate(ControlFirmwareUpdate& page)
{
    return page.updateLogDialog()->findChild<QPushButton*>(
        QStringLiteral("btnMain_pushButton_UpdateLog_UrlUpdates"));
}

} // namespace

using FirmwareUpdatePage = FirmwareServiceFixture;

TEST_F(FirmwareUpdatePage, StartsWithTheInformationHiddenAndUpdateDisabled)
{
    makePage();
    EXPECT_EQ(page->ctlVersionOld(), QStringLiteral("0.9.14"));
    EXPECT_FALSE(button(*page, "btnMainURLUpdate")->isEnabled());
    EXPECT_TRUE(button(*page, "btnLocalUpdate")->isEnabled());
    EXPECT_TRUE(button(*page, "btnLatestVersion")->isEnabled());
    // A child of a window that was never shown reports isVisible() as false, so the page has to be
    // shown first for the next check to prove anything.
    page->show();
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("widget"))->isVisible());
}

TEST_F(FirmwareUpdatePage, VersionRuleTable)
{
    struct Case
    {
        const char* name;
        QString offered;
        QString machine;
        // The asterisks stand until a version is offered. The other rows expect an empty label
        // because only the setters are called here and no check() runs to fill it in.
        const char* latestLabel;
        bool update;
        bool notes;
    };
    const Case cases[] = {
        {"before any answer", QString(), QStringLiteral("1.0"), "******", false, false},
        {"same version", QStringLiteral("1.0"), QStringLiteral("1.0"), "", false, true},
        {"other version", QStringLiteral("1.1"), QStringLiteral("1.0"), "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own page, so an offer from one row cannot enable buttons in the next.
        makePage();
        page->setFwVersionNew(c.offered);
        page->setVersionInfo(c.machine);
        EXPECT_EQ(page->fwVersionOld(), c.machine);
        EXPECT_EQ(text(*page, "lblCurrentVersionData"), c.machine);
        EXPECT_EQ(text(*page, "lblLatestVersionData"), QString::fromLatin1(c.latestLabel));
        EXPECT_EQ(button(*page, "btnMainURLUpdate")->isEnabled(), c.update);
        EXPECT_EQ(onlineUpdate(*page)->isEnabled(), c.update);
        EXPECT_EQ(button(*page, "btnUpdateNotes")->isEnabled(), c.notes);
    }
}

TEST_F(FirmwareUpdatePage, IdleMachineWithoutAnAnswerEnablesOnlyLocalUpdate)
{
    makePage();
    page->setFwVersionOld(QStringLiteral("1.0"));
    // Passing false locks even the local update. Passing true releases it but does not override
    // the version rule, so the online button stays off while nothing is offered.
    page->setUpdateButtonsEnabled(false);
    EXPECT_FALSE(button(*page, "btnLocalUpdate")->isEnabled());
    page->setUpdateButtonsEnabled(true);
    EXPECT_TRUE(button(*page, "btnLocalUpdate")->isEnabled());
    EXPECT_FALSE(button(*page, "btnMainURLUpdate")->isEnabled());
    // With 1.1 offered against 1.0 the same call now enables the online button too, which shows
    // that the rule is evaluated again on each call.
    page->setFwVersionNew(QStringLiteral("1.1"));
    page->setUpdateButtonsEnabled(true);
    EXPECT_TRUE(button(*page, "btnMainURLUpdate")->isEnabled());
}

TEST_F(FirmwareUpdatePage, ModelNamesAndPictures)
{
    struct Case
    {
        // Held as a plain int so that the table can carry 5 and -1, which expect an empty model
        // name.
        int type;
        const char* name;
        const char* picture; // null: the previous picture stays
    };
    const Case cases[] = {
        {0, "Quenby", ":/images/Quenby.jpg"},
        {1, "Lisko", ":/images/Lisko.jpg"},
        {2, "Orvik", ":/images/Orvik.jpg"},
        {3, "Orvik Pro", ":/images/Orvik.jpg"},
        {5, "", nullptr},
        {-1, "", nullptr},
    };
    makePage();
    // Gives the page a picture that differs from the first row's, so that row has to show a real
    // change.
    page->setName_Version(MachineTypeLisko, QStringLiteral("x"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto* picture = page->findChild<QLabel*>(QStringLiteral("lab_DeviceImg"));
        // Read before the call because the page is shared by all rows: for types 5 and -1 this is
        // still the Orvik picture set by the row for type 3.
        const QString before = picture->styleSheet();
        page->setName_Version(MachineType(c.type), QStringLiteral("3.2.1"));
        EXPECT_EQ(text(*page, "lblModelData"), QString::fromLatin1(c.name));
        EXPECT_EQ(text(*page, "lblCurrentVersionData"), QStringLiteral("3.2.1"));
        if (c.picture)
            EXPECT_EQ(picture->styleSheet(),
                      QStringLiteral("border-image:url(%1); border-radius: 8px;").arg(c.picture));
        else
            EXPECT_EQ(picture->styleSheet(), before);
    }
}

TEST_F(FirmwareUpdatePage, FirmwareListShowsHeadingNoteAndSeparatorPerEntry)
{
    QJsonObject first;
    first.insert(QStringLiteral("Type"), QStringLiteral("Firmware"));
    first.insert(QStringLiteral("Version"), QStringLiteral("2.0"));
    first.insert(QStringLiteral("Publish_Datetime"), QStringLiteral("2026-01-02"));
    first.insert(QStringLiteral("ReleaseNote"), QStringLiteral("Second release."));
    // The copy keeps type and date, so the two entries differ only in version and note, and both
    // headings expect the same date.
    QJsonObject second = first;
    second.insert(QStringLiteral("Version"), QStringLiteral("1.0"));
    second.insert(QStringLiteral("ReleaseNote"), QStringLiteral("First release."));
    QJsonObject answer;
    answer.insert(QString(), QJsonArray{});
    // The order of the array is the order of the text: 2.0 comes before 1.0 without any sorting by
    // the test.
    answer.insert(QStringLiteral("Firmware"), QJsonArray{first, second});
    writeSettings({serviceAddress()});
    serveAnswer(answer);
    makePage();

    page->sltFirmwareClicked(); // no answer yet: only a log line
    EXPECT_TRUE(log.contains(QStringLiteral("#Error m_jsonUpdateFormateInfo is empty!")));
    EXPECT_TRUE(page->updateLogDialog()->plainText().isEmpty());

    // The same slot that only logged before now has an answer to render. Each entry becomes a
    // heading line, its note and a separator, with one more line break between entries than after
    // the last.
    check();
    page->sltFirmwareClicked();
    EXPECT_EQ(page->updateLogDialog()->plainText(),
              QStringLiteral("Firmware: [2.0] [2026-01-02]\nSecond release.\n\n\n"
                             "Firmware: [1.0] [2026-01-02]\nFirst release.\n\n"));
    // The view still holds the firmware text at this point, so an empty result shows that the old
    // text is cleared and not merely left alone.
    page->sltControllerClicked(); // no such member: empty
    EXPECT_TRUE(page->updateLogDialog()->plainText().isEmpty());
}

TEST_F(FirmwareUpdatePage, StartUpCheckBoxWritesTheSetting)
{
    makePage();
    // Found by type alone, so a second check box in this dialog would make the lookup ambiguous.
    auto* box = page->updateLogDialog()->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    box->setChecked(true);
    EXPECT_EQ(AppSettings::openConfig()->value("StartUpCheckUpdate/show_update").toInt(), 1);
    EXPECT_EQ(page->getConfigStartUpCheckUpdate(), 1);
    box->setChecked(false);
    EXPECT_EQ(page->getConfigStartUpCheckUpdate(), 0);
    // Ticked last so that 1 is stored when the second page is built; its tick can then be compared
    // with the stored state.
    box->setChecked(true);
    makePage(); // a new page takes the stored state over
    EXPECT_TRUE(page->updateLogDialog()->findChild<QCheckBox*>()->isChecked());
}

TEST_F(FirmwareUpdatePage, ResetPromptDeletesTheFirmwareFileEitherWay)
{
    const QByteArray firmware("verified");
    writeSettings({serviceAddress()});
    QJsonObject entry;
    entry.insert(QStringLiteral("Version"), QStringLiteral("7"));
    entry.insert(QStringLiteral("URL"), server.baseUrl().toString() + QStringLiteral("/f.bin"));
    // The hash is taken from the same bytes that the route below serves, so the download matches
    // its entry.
    entry.insert(QStringLiteral("MD5"), md5(firmware));
    QJsonObject answer;
    answer.insert(QString(), QJsonArray{entry});
    serveAnswer(answer);
    // The bytes are captured by value because the server belongs to the fixture and outlives this
    // local.
    server.route("/f.bin", [firmware](const FakeHttpsServer::Request&) {
        return FakeHttpsServer::text(firmware);
    });
    makePage();
    // One spy covers both passes: Cancel must add nothing and Ok must add one, hence the total of
    // 1 after the loop.
    QSignalSpy reset(page.get(), &ControlFirmwareUpdate::sigResetFirmware);
    for (int answerButton : {int(QMessageBox::Cancel), int(QMessageBox::Ok)}) {
        SCOPED_TRACE(answerButton);
        // Each pass checks and downloads again, since the prompt of the pass before has deleted
        // the file and cleared the save path.
        check();
        page->sltUpdateUrlClicked();
        ASSERT_TRUE(testwait::pumpUntil("download ends", [&] { return !page->isDownloading(); }));
        // Kept in a local because savePath() is empty once the prompt has run, and the file's
        // absence is checked afterwards.
        const QString path = page->savePath();
        ASSERT_TRUE(QFile::exists(path));
        // Queued ahead of the call, because the prompt opens and is answered inside
        // tipForSuccess().
        modal.answer(answerButton);
        page->tipForSuccess();
        EXPECT_EQ(modal.boxes.back().text, QStringLiteral("Confirm to reset machine?"));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(page->savePath().isEmpty());
    }
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(FirmwareUpdatePage, LocalFileIsHandedOnOnlyAfterYes)
{
    makePage();
    QSignalSpy path(page.get(), &ControlFirmwareUpdate::sigUpdateFirmware);
    // Both answers are queued before the click: mouseClick delivers the event directly, so the
    // file dialog and the question run before it returns.
    modal.answerFile({QStringLiteral("/tmp/a.bin")});
    modal.answer(QMessageBox::No);
    QTest::mouseClick(button(*page, "btnLocalUpdate"), Qt::LeftButton);
    EXPECT_EQ(path.count(), 0);
    // Box 0 is the question answered with No, and box 1 is the notice that follows from it.
    ASSERT_EQ(modal.boxes.size(), 2u);
    EXPECT_EQ(modal.boxes[1].text, QStringLiteral("User cancelled the operation."));
    ASSERT_EQ(modal.files.size(), 1u);
    EXPECT_EQ(modal.files[0].filter, QStringLiteral("Binary Files (*.bin)"));

    modal.answerFile({QStringLiteral("/tmp/b.bin")});
    modal.answer(QMessageBox::Yes);
    QTest::mouseClick(button(*page, "btnLocalUpdate"), Qt::LeftButton);
    // The refused file emitted nothing, so the first recorded signal already carries the second
    // path.
    ASSERT_EQ(path.count(), 1);
    EXPECT_EQ(path.at(0).at(0).toString(), QStringLiteral("/tmp/b.bin"));

    // No file answer is queued for this third click, so it counts as a cancelled dialog and the
    // signal count stays at 1.
    QTest::mouseClick(button(*page, "btnLocalUpdate"), Qt::LeftButton); // cancelled dialog
    EXPECT_TRUE(log.contains(QStringLiteral("User cancelled the operation.")));
    EXPECT_EQ(path.count(), 1);
}

TEST_F(FirmwareUpdatePage, FirmwareNoServerIsSaidPlainlyAndNothingIsAsked)
{
    // An empty list leaves the installation without a server address; it is written before the
    // page is built.
    writeSettings({});
    makePage();
    page->show();
    page->setName_Version(MachineType(2), QStringLiteral("1.4.2"));
    page->setVersionInfo(QStringLiteral("1.4.2"));
    QList<QUrl> opened;
    // Records addresses instead of starting a browser, and keeps the opener that was in place so
    // that it can be put back at the end.
    auto previous = BrowserSeam::setOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });

    // Latest Version: the page and the box say so, and nothing is asked.
    QTest::mouseClick(button(*page, "btnLatestVersion"), Qt::LeftButton);
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_EQ(modal.boxes[0].title, "Information");
    EXPECT_TRUE(modal.boxes[0].text.startsWith("No firmware update server is set"))
        << modal.boxes[0].text.toStdString();
    EXPECT_EQ(text(*page, "lblLatestVersionData"), "No server set");
    EXPECT_TRUE(log.contains(QStringLiteral("No firmware update server is set")));
    EXPECT_FALSE(page->spinner()->isRunning());
    // A later version report keeps saying it.
    page->setVersionInfo(QStringLiteral("1.4.2"));
    EXPECT_EQ(text(*page, "lblLatestVersionData"), "No server set");

    // The download page: no made-up address is opened.
    page->sltOpenDownloadPage();
    EXPECT_TRUE(opened.isEmpty());
    bool said = false;
    // This notice is looked for among the page's own boxes, not in the modal record. Only a
    // visible box with exactly this text counts.
    for (MyMessageBox* box : page->findChildren<MyMessageBox*>())
        said = said ||
               (box->isVisible() &&
                box->text() == QLatin1String("No download page is set for this installation."));
    EXPECT_TRUE(said);
    // Set, it opens that one.
    QSettings(settingsDir.path() + QStringLiteral("/setting.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("ServerUrl/download"), QStringLiteral("https://maker.test/sw"));
    // The setting was written after the page was built, so the slot has to read it at the time of
    // the call.
    page->sltOpenDownloadPage();
    // A list of exactly one address also proves that the first call opened nothing.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://maker.test/sw"))});
    // Covers the whole test, including the click on Latest Version: not even a connection was
    // made.
    EXPECT_EQ(server.connections, 0);
    // The recording opener refers to the local list, so it must be replaced before this function
    // returns.
    BrowserSeam::setOpener(std::move(previous));
}
