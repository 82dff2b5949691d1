// The Device page's frame: its pages and navigation in order, the device
// list dropped 9 pixels under the identity panel and folded by presses (but
// not while another modal box is up), the diagnose reports asked for only
// on the diagnosis page, page selection by index, the disconnected look of
// the controls, and the identity panel's colour and picture tables.

#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/support/WaitFor.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/DeviceStateLook.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"
#include "ui/device/connection/DevicesConnectDlg.h"
#include "ui/device/storage/ControlFileStorage.h"

#include <QDialog>
#include <QLabel>
#include <QMetaType>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testwait::pumpUntil;

const char* const kItems[] = {"widget_DeviceControl", "widget_FileStorage",
                              "widget_EquipmentDiagonsis", "widget_FirmwareUpdate",
                              "widget_ParameterSettings"};

class DevicePageFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CNCStateManager::getInstance().reset();
        page = std::make_unique<ControlWidget>();
        page->resize(1000, 700);
    }
    void TearDown() override
    {
        page.reset();
        CNCStateManager::getInstance().reset();
    }

    QWidget* item(int index) const
    {
        return page->findChild<QWidget*>(QString::fromLatin1(kItems[index]));
    }
    void press(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Which navigation items are marked selected.
    std::vector<int> selected() const
    {
        std::vector<int> marked;
        for (int i = 0; i < ControlWidget::kPageCount; ++i)
            if (item(i)->property("selected").toBool())
                marked.push_back(i);
        return marked;
    }
    QStackedWidget* stack() const
    {
        return page->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    }

    std::unique_ptr<ControlWidget> page;
};

} // namespace

TEST_F(DevicePageFrame, PagesNavigationAndTheStartingLook)
{
    const char* const pages[] = {"wgtControlPanel", "wgtFileStorage", "page_3", "wgtFirmwareUpdate",
                                 "page_5"};
    const char* const labels[] = {"Device Control", "File Storage", "Equipment Diagnosis",
                                  "Firmware Update", "Parameter Settings"};
    ASSERT_EQ(stack()->count(), ControlWidget::kPageCount);
    for (int i = 0; i < ControlWidget::kPageCount; ++i) {
        SCOPED_TRACE(kItems[i]);
        EXPECT_EQ(stack()->widget(i)->objectName(), pages[i]);
        ASSERT_NE(item(i), nullptr);
        EXPECT_TRUE(item(i)->testAttribute(Qt::WA_Hover));
        bool labelled = false;
        for (QLabel* label : item(i)->findChildren<QLabel*>())
            labelled = labelled || label->text() == QLatin1String(labels[i]);
        EXPECT_TRUE(labelled);
    }
    EXPECT_NE(item(3)->findChild<QLabel*>(QStringLiteral("label_Update_Icon")), nullptr);
    EXPECT_EQ(selected(), std::vector<int>{0});
    EXPECT_NE(QMetaType::type("CNCStatus"), QMetaType::UnknownType);
    EXPECT_NE(QMetaType::type("CNCState"), QMetaType::UnknownType);

    // The disconnected look: no name, hidden buttons and state, the
    // no-device picture, and no controls that need a machine.
    DeviceIdentityPanel* identity = page->identityPanel();
    EXPECT_EQ(identity->nameLabel()->text(), "No Device");
    EXPECT_FALSE(identity->renameButton()->isVisibleTo(page.get()));
    EXPECT_FALSE(identity->disconnectButton()->isVisibleTo(page.get()));
    EXPECT_FALSE(identity->stateLabel()->isVisibleTo(page.get()));
    EXPECT_EQ(identity->pictureLabel()->styleSheet(),
              "image: url(:/images/ControlImage/Control_NoDevice.svg);");
    EXPECT_FALSE(page->firmwarePage()->isEnabled());
    EXPECT_FALSE(page->isDeviceConnected());
    EXPECT_FALSE(page->hasMachineController());
}

TEST_F(DevicePageFrame, TheListDropsNinePixelsUnderThePanelAndPressesFoldIt)
{
    page->show();
    ASSERT_TRUE(pumpUntil("the page", [&] { return page->isVisible(); }));
    DeviceIdentityPanel* identity = page->identityPanel();
    press(identity);
    DevicesConnectDlg* list = page->devicesDialog();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    const QPoint panelTopLeft = identity->mapToGlobal(QPoint());
    EXPECT_EQ(list->pos(), QPoint(panelTopLeft.x(), panelTopLeft.y() + identity->height() + 9));
    // Made down: the Wi-Fi button needs a connected, idle machine.
    page->updateButtonState(QStringLiteral("N/A"));
    EXPECT_FALSE(list->findChild<QPushButton*>(QStringLiteral("btnBrdrWifiConfig"))->isEnabled());

    // While another modal box is up, presses elsewhere go to it and the list
    // stays as it is.
    {
        QDialog box(page.get());
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        ASSERT_TRUE(
            pumpUntil("the box", [&] { return QApplication::activeModalWidget() == &box; }));
        press(stack());
        EXPECT_TRUE(list->isVisible());
        press(identity);
        EXPECT_TRUE(list->isVisible());
    }
    // Then a press elsewhere closes it.
    press(stack());
    EXPECT_FALSE(list->isVisible());
    // A press on the panel drops it again, a second folds it.
    press(identity);
    EXPECT_TRUE(list->isVisible());
    press(identity);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(DevicePageFrame, DiagnoseReportsOnlyWhileTheDiagnosisPageShows)
{
    MachineController* controller = page->machineController();
    press(item(1));
    EXPECT_FALSE(controller->diagnoseMode());
    EXPECT_EQ(page->currentPage(), 1);
    press(item(2));
    EXPECT_TRUE(controller->diagnoseMode());
    EXPECT_EQ(selected(), std::vector<int>{2});
    for (int other : {0, 3, 4}) {
        press(item(2));
        press(item(other));
        EXPECT_FALSE(controller->diagnoseMode()) << other;
        EXPECT_EQ(page->currentPage(), other);
    }
}

TEST_F(DevicePageFrame, PagesByIndexMarkTheirItemOnlyInRange)
{
    page->setCurrentPage(7);
    EXPECT_EQ(page->currentPage(), 0);
    EXPECT_EQ(selected(), std::vector<int>{0});
    // The window asks by name, queued, after a "firmware://" link.
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "setCurrentPage", Qt::QueuedConnection,
                                          Q_ARG(int, 3)));
    ASSERT_TRUE(pumpUntil("the firmware page", [&] { return page->currentPage() == 3; }));
    EXPECT_EQ(stack()->currentWidget(), page->firmwarePage());
    EXPECT_EQ(selected(), std::vector<int>{3});
    page->setCurrentPage(-1);
    EXPECT_EQ(selected(), std::vector<int>{3});
}

TEST_F(DevicePageFrame, StateWordsAndPicturesFollowTheirTables)
{
    struct Word
    {
        const char* word;
        const char* sheet;
    };
    const Word words[] = {
        {"Idle", "background:#E3EFFF; color: #1777FC;"},
        {"Pause", "background:#E3EFFF; color: #1777FC;"},
        {"Run", "background:#E3F9EB; color: #18CB59;"},
        {"Hold", "background:#E3F9EB; color: #18CB59;"},
        {"Home", "background:#FFF2E4; color: #FF9122;"},
        {"Wait", "background:#FFF2E4; color: #FF9122;"},
        {"Alarm", "background:#FFF0F2; color: #FF4759;"},
        {"Tool", "background:#E3F8F6; color: #12C3B4;"},
        {"Sleep", "background:#EAEBEE; color: #A4A7AB;"},
    };
    QLabel* state = page->identityPanel()->stateLabel();
    for (const Word& w : words) {
        page->setDeviceState(QString::fromLatin1(w.word));
        EXPECT_EQ(state->text(), w.word);
        EXPECT_EQ(state->styleSheet(), w.sheet) << w.word;
    }
    // Words outside the table, or in another case, change only the text;
    // an empty word empties it.
    for (const char* other : {"Jog", "idle", "Disable"}) {
        page->setDeviceState(QString::fromLatin1(other));
        EXPECT_EQ(state->text(), other);
        EXPECT_EQ(state->styleSheet(), "background:#EAEBEE; color: #A4A7AB;") << other;
    }
    page->setDeviceState(QString());
    EXPECT_TRUE(state->text().isEmpty());
    EXPECT_EQ(state->styleSheet(), "background:#EAEBEE; color: #A4A7AB;");
    // Words from the machine are never read as markup.
    EXPECT_EQ(state->textFormat(), Qt::PlainText);

    struct Picture
    {
        int code;
        const char* sheet;
    };
    for (const Picture& p :
         {Picture{0, "image: url(:images/Quenby.jpg);"},
          Picture{4, "image: url(:images/Quenby.jpg);"},
          Picture{1, "image: url(:images/Lisko.jpg);"},
          Picture{2, "image: url(:images/Orvik.jpg);"},
          Picture{3, "image: url(:images/Orvik.jpg);"},
          Picture{5, "image: url(:images/Dalvo.png);"},
          Picture{6, "image: url(:images/Dalvo.png);"},
          Picture{7, "image: url(:/images/ControlImage/Control_NoDevice.svg);"},
          Picture{-1, "image: url(:/images/ControlImage/Control_NoDevice.svg);"}})
        EXPECT_EQ(device_look::pictureStyleSheet(p.code), p.sheet) << p.code;
}
