// The parameter page over a scripted link: pages and their order, pending
// edits and the Apply button, the lines Apply sends 20 ms apart in virtual
// time, the confirmed actions, the model-dependent row, and what happens
// when the controller refuses the lines.

#include "library/LibraryPaths.h"
#include "machine/control/ConnectionManager.h"
#include "tests/machine/control/ControllerTestSupport.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/support/FakeUiClock.h"
#include "tests/support/ModalScript.h"
#include "ui/device/connection/ControlParameterSettings.h"
#include "ui/device/connection/KnownMachineStore.h"
#include "ui/device/connection/SettingNumericItem.h"
#include "ui/device/connection/SettingStringItem.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Entries chosen for their edge cases: "motion.feed" stands in two sections, "lost" has no section
// and "unknown.kind" has a type the page does not know, so neither of the last two gets a row. The
// feed's default of 1.00 differs from the machine's 2.00, which lets a test tell them apart.
const char* kParameterDescription = R"([
  {"type":"title","title":"Network","section":"Basic"},
  {"type":"string","title":"Machine name","key":"wifi.machine_name","section":"Basic"},
  {"type":"numeric","title":"Feed","key":"motion.feed","default":"1.00","section":"Basic"},
  {"type":"title","title":"Camera","section":"Basic"},
  {"type":"bool","title":"Vision","key":"atc.vision.enable","section":"Basic"},
  {"type":"string","title":"Name again","key":"wifi.note","section":"Basic"},
  {"type":"numeric","title":"Feed twice","key":"motion.feed","section":"Advanced"},
  {"type":"string","title":"Restore","key":"restore","section":"Restore"},
  {"type":"string","title":"Default","key":"default","section":"Restore"},
  {"type":"title","title":"Extra","section":"Zeta"},
  {"type":"numeric","title":"Lost","key":"lost"},
  {"type":"gauge","title":"Unknown","key":"unknown.kind","section":"Basic"}
])";

// The scripted base supplies the controller and its link. Tests that need lines to go out connect
// the link themselves; otherwise it is down and refuses them.
class ParameterPage : public ::testing::Test, protected controller_test::ScriptedController
{
protected:
    // The state manager is one shared instance that outlives a test, so the machine's values are
    // parsed in again each time.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CNCStateManager::getInstance().parseContent(
            "wifi.machine_name = Shop\nmotion.feed = 2.00\n");
    }

    // The file must be written first, because the page reads it while being constructed. The rows
    // are not refreshed from the machine's values here; tests that need that call reloadValues().
    std::unique_ptr<ControlParameterSettings>
    makePage(const char* description = kParameterDescription)
    {
        const QString path = dir.filePath("config.json");
        EXPECT_TRUE(controller_test::writeFile(path, description));
        auto page = std::make_unique<ControlParameterSettings>(path, clock, nullptr);
        page->setMachineController(controller.get());
        return page;
    }

    // Sends the pending lines: Apply, then the 20 ms steps until the box.
    void apply(ControlParameterSettings& page)
    {
        page.applyButton()->click();
        // The first line leaves with the click, and each step then releases the next line or the
        // closing box. The cap of 100 steps makes a page that never finishes fail its test instead
        // of hanging it.
        for (int i = 0; i < 100 && page.isApplying(); ++i)
            clock->advance(ControlParameterSettings::kLineSpacingMs);
    }

    // Gathers what the link has recorded so far, so a second Apply in the same test adds to the
    // list unless clearFrames() is called between them.
    Lines sent() { return link->payloads(0xA2); }

    static QStringList pageNames(const ControlParameterSettings& page)
    {
        QStringList names;
        for (QPushButton* button : page.pageButtons())
            names << button->text();
        return names;
    }

    // Calls the page's change handler directly, as a row would, without touching the row's widget.
    void edit(ControlParameterSettings& page, const char* key, const char* value)
    {
        page.onValueChanged(key, value);
    }

    QTemporaryDir dir;
    // Virtual time shared with the page: a paused send moves on only when a test advances it.
    std::shared_ptr<FakeUiClock> clock = std::make_shared<FakeUiClock>();
};

} // namespace

TEST_F(ParameterPage, PagesFollowTheFixedOrderThenTheFile)
{
    auto page = makePage();
    EXPECT_EQ(pageNames(*page), QStringList({"Basic", "Advanced", "Restore", "Zeta"}));
    EXPECT_EQ(page->pages()->currentIndex(), 0);
    // The button of the page on show is checked and disabled, so it cannot be clicked again.
    EXPECT_FALSE(page->pageButtons()[0]->isEnabled());
    EXPECT_TRUE(page->pageButtons()[0]->isChecked());
    EXPECT_FALSE(page->applyButton()->isEnabled());
    EXPECT_EQ(page->pageButtons()[1]->objectName(), "btn_ControlParameter_Advanced");
    EXPECT_FALSE(page->rows().contains("lost"));
    EXPECT_FALSE(page->rows().contains("unknown.kind"));

    // Separators: none above the first title, one above every later title.
    auto* basic = qobject_cast<QScrollArea*>(page->pages()->widget(0));
    QVBoxLayout* layout = qobject_cast<QVBoxLayout*>(basic->widget()->layout());
    QStringList order;
    // Layout items without a widget, such as stretches, are skipped. Separators are known by their
    // object name, the rows by their class.
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget())
            order << (w->objectName() == "label_line" ? "line" : w->metaObject()->className());
    EXPECT_EQ(order,
              QStringList({"SettingTitleItem", "SettingStringItem", "SettingNumericItem", "line",
                           "SettingTitleItem", "SettingBoolItem", "SettingStringItem"}));

    page->pageButtons()[3]->click();
    EXPECT_EQ(page->pages()->currentIndex(), 3);
    // The edit is kept as pending although the page on show, index 3, does not offer Apply.
    edit(*page, "motion.feed", "1.50");
    EXPECT_FALSE(page->applyButton()->isEnabled()); // only the first two pages apply
    // Nothing is edited here: switching pages alone re-evaluates Apply against the edit already
    // pending.
    page->pageButtons()[1]->click();
    EXPECT_TRUE(page->applyButton()->isEnabled());
}

// The file lists Tuning first, yet Advanced leads because it belongs to the fixed order. Apply is
// offered on both pages, so it goes by page index (0 and 1), not by section name.
TEST_F(ParameterPage, AdvancedAndOneMoreSection)
{
    auto page = makePage(R"([{"type":"numeric","title":"A","key":"a","section":"Tuning"},
                            {"type":"numeric","title":"B","key":"b","section":"Advanced"}])");
    EXPECT_EQ(pageNames(*page), QStringList({"Advanced", "Tuning"}));
    edit(*page, "a", "1");
    EXPECT_TRUE(page->applyButton()->isEnabled());
    page->pageButtons()[1]->click();
    EXPECT_TRUE(page->applyButton()->isEnabled());
}

TEST_F(ParameterPage, MissingDescription)
{
    // Has to exist before the page, which logs the failure while being constructed.
    link_test::LogCapture log;
    ControlParameterSettings page(dir.filePath("absent.json"), clock, nullptr);
    EXPECT_TRUE(log.contains("Failed to open config.json"));
    EXPECT_TRUE(page.pageButtons().isEmpty());
    // A stacked widget without pages reports -1.
    EXPECT_EQ(page.pages()->currentIndex(), -1);
    page.setMachineController(controller.get());
    link->setConnected(true);
    ModalScript script;
    // With no edits pending, Apply still runs through to its closing box but sends no line. The
    // click works at all because Apply is enabled here; click() does nothing on a disabled button.
    apply(page);
    EXPECT_TRUE(sent().empty());
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Save Settings");
}

// Timeline for two keys: the first line at 0 ms, the second at 20 ms, the box at 40 ms.
// "motion.feed" goes first although it was edited last, because the lines follow key order.
TEST_F(ParameterPage, ApplySendsOneLinePerKeyInKeyOrder20MsApart)
{
    link->setConnected(true);
    auto page = makePage();
    page->reloadValues();
    edit(*page, "wifi.note", "first");
    edit(*page, "wifi.note", "second"); // the last value counts
    edit(*page, "motion.feed", "2.00"); // the machine's own value: still sent
    // Stands in for the user at the modal box and records it, so it must be alive before the box
    // can open.
    ModalScript script;
    page->applyButton()->click();
    EXPECT_EQ(sent(), Lines({"config-set sd motion.feed 2.00"}));
    // Apply is off while lines are still waiting, so a second click cannot start another run.
    EXPECT_FALSE(page->applyButton()->isEnabled());
    // 19 ms is one short of the spacing; the single millisecond after it releases the second line.
    clock->advance(19);
    EXPECT_EQ(sent().size(), 1u);
    clock->advance(1);
    EXPECT_EQ(sent(), Lines({"config-set sd motion.feed 2.00", "config-set sd wifi.note second"}));
    EXPECT_TRUE(script.boxes.empty()); // the box follows the last pause
    clock->advance(20);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              "Settings saved. Restart the device and software for the changes to take effect!");
    EXPECT_TRUE(page->pendingChanges().isEmpty());
    EXPECT_FALSE(page->applyButton()->isEnabled());
}

// German writes 1,50 with a comma, but the line sent to the machine must keep the point.
TEST_F(ParameterPage, NumericRowSendsCLocaleText)
{
    // Set before the page is built, because widgets take the default locale when they are created.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    link->setConnected(true);
    auto page = makePage();
    page->reloadValues();
    auto* feed = qobject_cast<SettingNumericItem*>(page->rows().value("motion.feed"));
    ASSERT_NE(feed, nullptr);
    // Goes through the spin box rather than edit(), so the row's own conversion from number to
    // text is what gets tested.
    feed->spinBox()->setValue(1.5);
    ModalScript script;
    apply(*page);
    EXPECT_EQ(sent(), Lines({"config-set sd motion.feed 1.50"}));
    // The default locale is process-wide, so it is set to C again for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

TEST_F(ParameterPage, AKeyInTwoSections)
{
    link->setConnected(true);
    auto page = makePage();
    // rows() holds one row per key, and the later entry in the file, the Advanced one, takes the
    // place. The Basic row can only be reached through its page.
    auto* later = qobject_cast<SettingNumericItem*>(page->rows().value("motion.feed"));
    auto* basic = qobject_cast<QScrollArea*>(page->pages()->widget(0));
    SettingNumericItem* earlier = basic->widget()->findChild<SettingNumericItem*>();
    ASSERT_NE(earlier, later);
    page->reloadValues();
    EXPECT_EQ(later->getValue(), "2.00");
    EXPECT_NE(earlier->getValue(), "2.00"); // only the registered row refreshes

    ModalScript script;
    // The unregistered row still reports its edits under the shared key, so its value is sent like
    // the other's.
    earlier->spinBox()->setValue(3);
    apply(*page);
    // Needs an Apply of its own: pending edits hold one value per key, so both changes together
    // would give a single line with 4.00.
    later->spinBox()->setValue(4);
    apply(*page);
    EXPECT_EQ(sent(), Lines({"config-set sd motion.feed 3.00", "config-set sd motion.feed 4.00"}));
}

// These two keys act at once, without Apply. The exact upper-case word opens a question, and only
// Yes sends the command; the key never stays among the pending edits.
TEST_F(ParameterPage, ConfirmedActions)
{
    link->setConnected(true);
    auto page = makePage();
    struct Case
    {
        const char* key;
        const char* word;
        // The scripted button; 0 stands for a box closed without a choice, which must count as No.
        int answer;
        Lines lines;
        size_t boxes;
    };
    const std::vector<Case> cases = {
        {"restore", "restore", QMessageBox::Yes, {}, 0},
        {"restore", "RESTORE", QMessageBox::No, {}, 1},
        {"restore", "RESTORE", 0, {}, 1}, // closed: no
        {"restore", "RESTORE", QMessageBox::Yes, {"config-restore"}, 1},
        {"default", "Default", QMessageBox::Yes, {}, 0},
        {"default", "DEFAULT", QMessageBox::No, {}, 1},
        {"default", "DEFAULT", QMessageBox::Yes, {"config-default"}, 1},
    };
    for (const Case& c : cases) {
        // Without this the "config-restore" of one case would still be listed in the cases after
        // it.
        link->clearFrames();
        ModalScript script;
        // Has to be set before the edit, because the box opens and is answered inside that call.
        // It goes unused where the word does not match.
        script.answer(c.answer);
        edit(*page, c.key, c.word);
        SCOPED_TRACE(std::string(c.key) + " " + c.word);
        EXPECT_EQ(sent(), c.lines);
        ASSERT_EQ(script.boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(script.boxes[0].title,
                      QString(c.key) == "restore" ? "Restore Settings" : "Save As Default");
        }
        EXPECT_TRUE(page->pendingChanges().isEmpty());
    }
}

// The limit is 23 characters. A name of 24 is dropped from the pending edits as well as not sent,
// so a later Apply does not try it again.
TEST_F(ParameterPage, ALongMachineNameIsNeverSent)
{
    link->setConnected(true);
    auto page = makePage();
    edit(*page, "wifi.machine_name", "ABCDEFGHIJKLMNOPQRSTUVWX"); // 24
    ModalScript script;
    apply(*page);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(page->pendingChanges().isEmpty());
    edit(*page, "wifi.machine_name", "ABCDEFGHIJKLMNOPQRSTUVW"); // 23
    apply(*page);
    EXPECT_EQ(sent(), Lines({"config-set sd wifi.machine_name ABCDEFGHIJKLMNOPQRSTUVW"}));
}

TEST_F(ParameterPage, VisionRowFollowsTheModel)
{
    auto page = makePage();
    // The pointer stays good across model changes because the row is hidden, not removed. The
    // checks use isHidden(), since isVisible() would be false for any row of a page that is never
    // shown.
    QWidget* vision = page->rows().value("atc.vision.enable");
    emit CNCStateManager::getInstance().sendMachineType(5);
    EXPECT_FALSE(vision->isHidden());
    edit(*page, "atc.vision.enable", "true");
    edit(*page, "motion.feed", "1.00");
    // Hiding the row also discards its pending edit, so a setting the user can no longer see is
    // not sent. The feed edit survives and keeps Apply enabled.
    emit CNCStateManager::getInstance().sendMachineType(6);
    EXPECT_TRUE(vision->isHidden());
    EXPECT_EQ(page->pendingChanges().keys(), QStringList({"motion.feed"}));
    EXPECT_TRUE(page->applyButton()->isEnabled());
    edit(*page, "motion.feed", "1.00");
    // Reloading from the machine throws away the pending edits, and Apply goes off with them.
    page->reloadValues();
    EXPECT_TRUE(page->pendingChanges().isEmpty());
    EXPECT_FALSE(page->applyButton()->isEnabled());
}

TEST_F(ParameterPage, RefusedLinesKeepTheirEditsAndWarn)
{
    auto page = makePage(); // the link is down: every line is refused
    edit(*page, "motion.feed", "1.50");
    edit(*page, "wifi.note", "x");
    // Lives through both runs, so the boxes add up and back() below is the one from the second
    // run.
    ModalScript script;
    apply(*page);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(page->pendingChanges().size(), 2);
    EXPECT_TRUE(page->applyButton()->isEnabled());
    // Two refused lines give one warning, not one each.
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Save Settings");
    EXPECT_EQ(script.boxes[0].text, "Settings were not sent: not connected to machine.");

    link->setConnected(true);
    // No new edits are made: the ones kept after the refusal are sent as they stand.
    apply(*page);
    EXPECT_EQ(sent(), Lines({"config-set sd motion.feed 1.50", "config-set sd wifi.note x"}));
    EXPECT_TRUE(page->pendingChanges().isEmpty());
    EXPECT_EQ(script.boxes.back().text,
              "Settings saved. Restart the device and software for the changes to take effect!");
}

TEST_F(ParameterPage, ALineBreakNeverReachesTheMachine)
{
    link->setConnected(true);
    auto page = makePage();
    // Sent as it is, the text after the break would reach the machine as a command line of its
    // own, here a restore.
    edit(*page, "wifi.note", "a\nconfig-restore");
    edit(*page, "motion.feed", "1.50");
    ModalScript script;
    apply(*page);
    // Only the offending value is held back; the other edit of the same run still goes out, and
    // the single box reports the bad value instead of success.
    EXPECT_EQ(sent(), Lines({"config-set sd motion.feed 1.50"}));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "Line breaks and control characters are not allowed.");
}

namespace {

// The page over a library file holding the known machine "Shop".
class ParameterPageKnownMachine : public ParameterPage
{
protected:
    // The order matters: the file has to exist and old connections be dropped before the store is
    // pointed at it and creates its table. An empty file is a valid new SQLite database.
    void SetUp() override
    {
        ParameterPage::SetUp();
        database = dir.filePath("tovrin_library.db");
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Qt keeps named connections for the whole process, so one left by an earlier test could
        // still point at that test's file.
        forgetConnections();
        LibraryPaths::setDatabaseFileOverride(database);
        ASSERT_TRUE(KnownMachineStore::initDatabase());
        KnownMachineStore().addDeviceToDatabase("Shop", "10.0.0.5");
        ASSERT_EQ(table(), (std::map<QString, QString>{{"Shop", "10.0.0.5"}}));
    }
    // Runs before the temporary directory is deleted with the fixture, so no connection holds the
    // file open by then. The override is process-wide and must not reach the next test.
    void TearDown() override
    {
        forgetConnections();
        LibraryPaths::setDatabaseFileOverride(QString());
    }

    // Removes the connections of the whole process by name. No QSqlDatabase or QSqlQuery object
    // may still be in use when it is called.
    static void forgetConnections()
    {
        for (const QString& name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }

    // Reads the file through a connection of its own, so it sees what was really stored. The map
    // is keyed by name, so two rows with the same name would show as one.
    std::map<QString, QString> table()
    {
        std::map<QString, QString> rows;
        {
            // The inner block destroys the query and the handle before removeDatabase(), which
            // would otherwise complain that the connection is still in use.
            QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "side");
            side.setDatabaseName(database);
            EXPECT_TRUE(side.open());
            QSqlQuery query(side);
            EXPECT_TRUE(query.exec("SELECT strDeviceName, strIP FROM t_MyDeviceList"));
            while (query.next())
                rows[query.value(0).toString()] = query.value(1).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("side"));
        return rows;
    }

    QString database;
};

} // namespace

TEST_F(ParameterPageKnownMachine, RenameFollowsTheAcceptedNameLine)
{
    link->setConnected(true);
    auto page = makePage();
    Lines sentAtRename;
    QStringList names;
    QObject::connect(page.get(), &ControlParameterSettings::sigUpdateMachineName,
                     [&](const QString& name) {
                         names << name;
                         // Captures what had been sent when the signal came. One line here means
                         // the rename follows the accepted name line at once and does not wait for
                         // "wifi.note".
                         sentAtRename = sent();
                     });
    edit(*page, "wifi.machine_name", "Shop2");
    edit(*page, "wifi.note", "z");
    ModalScript script;
    apply(*page);
    EXPECT_EQ(sentAtRename, Lines({"config-set sd wifi.machine_name Shop2"}));
    EXPECT_EQ(sent(),
              Lines({"config-set sd wifi.machine_name Shop2", "config-set sd wifi.note z"}));
    EXPECT_EQ(names, QStringList({"Shop2"}));
    const QString address =
        QString::fromStdString(controller->connectionManager()->getConnectAddress());
    EXPECT_EQ(table(), (std::map<QString, QString>{{"Shop2", address}}));
}

TEST_F(ParameterPageKnownMachine, NoRenameForANameTheMachineWasNotSent)
{
    auto page = makePage();
    QSignalSpy renamed(page.get(), &ControlParameterSettings::sigUpdateMachineName);
    ModalScript script;
    edit(*page, "wifi.machine_name", "Shop2"); // the link is down: refused
    apply(*page);
    link->setConnected(true);
    // Replaces the refused "Shop2", which was still pending. Without this edit the second Apply
    // would send that name over the link, now up, and rename the machine.
    edit(*page, "wifi.machine_name", "ABCDEFGHIJKLMNOPQRSTUVWX"); // 24: never sent
    apply(*page);
    EXPECT_EQ(renamed.count(), 0);
    EXPECT_EQ(table(), (std::map<QString, QString>{{"Shop", "10.0.0.5"}}));
}

// Confirming the restore sends the command, emits the name signal once with the old name and
// deletes the stored row.
TEST_F(ParameterPageKnownMachine, ARestoreForgetsTheMachine)
{
    link->setConnected(true);
    auto page = makePage();
    QSignalSpy renamed(page.get(), &ControlParameterSettings::sigUpdateMachineName);
    ModalScript script;
    script.answer(QMessageBox::Yes);
    edit(*page, "restore", "RESTORE");
    EXPECT_EQ(sent(), Lines({"config-restore"}));
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toString(), "Shop");
    EXPECT_TRUE(table().empty());
}
