// The Design page's shell in a window: outside clicks close the floating
// dialogs (clicks in the view, the status bar, on choosing controls and on
// board alignment controls excepted), Escape closes them all, inputs of the
// right panel and main-file shortcuts end a choosing session, the left menu
// is closed to a session whose object list may not pick, the page asks for
// a new project when shown without a machining mode, and choosing results
// reach the button, the operation list or nobody.
#include "project/ProjectManager.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WaitForWindow.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/objects/SelectObjectPopupBase.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testwait::pumpUntil;

// The page with its result routing reachable from the test.
class ShellPage : public CutterPathDesignArea
{
public:
    using CutterPathDesignArea::__setObjectList;
    using CutterPathDesignArea::CutterPathDesignArea;
};

// A widget of the right panel that counts the key presses reaching it.
class KeyCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++presses; }
};

class DesignPageShell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetFacadeState();
        project().emSchemeType = SchemeType::Custom3D;
        page = std::make_unique<ShellPage>(1.0f);
        page->resize(1200, 800);
        rightPanel = page->findChild<QWidget*>(QStringLiteral("widgetRight"));
        customPage = page->findChild<QWidget*>(QStringLiteral("widgetCusProjectInfo"));
        ASSERT_NE(rightPanel, nullptr);
        ASSERT_NE(customPage, nullptr);
        rightPanel->show();
        page->show();
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(testwait::windowExposed(page.get()));
        page->manageEventFilter(true);
        move = page->findChild<MoveDlg*>();
        object = page->findChild<ObjectDlg*>();
        menu = page->findChild<MenuListWidget*>();
        ASSERT_TRUE(move && object && menu);
    }

    void TearDown() override
    {
        page.reset();
        resetFacadeState();
    }

    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }

    // A widget of `T` added to the custom-mode page of the right panel.
    template <typename T> T* addToRightPanel(const QString& name = QString())
    {
        auto* widget = new T(customPage);
        widget->setObjectName(name);
        widget->setMinimumSize(60, 24);
        customPage->layout()->addWidget(widget);
        widget->show();
        QApplication::processEvents();
        return widget;
    }

    static void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    void showDialogs(std::initializer_list<QWidget*> dialogs)
    {
        for (QWidget* dialog : dialogs) {
            dialog->resize(120, 80);
            dialog->move(80, 80); // floating over the view, beside the menu
            dialog->show();
        }
    }

    std::unique_ptr<ShellPage> page;
    QWidget* rightPanel = nullptr;
    QWidget* customPage = nullptr;
    MoveDlg* move = nullptr;
    ObjectDlg* object = nullptr;
    MenuListWidget* menu = nullptr;
};

TEST_F(DesignPageShell, OutsideClicksCloseTheFloatingDialogsButTheViewAndStatusBarKeepThem)
{
    auto* button = addToRightPanel<QPushButton>(QStringLiteral("plainButton"));
    auto* statusLabel = page->findChild<QLabel*>(QStringLiteral("lblMousePos"));
    ASSERT_NE(statusLabel, nullptr);
    statusLabel->setMinimumSize(100, 20);

    struct Case
    {
        const char* what;
        QWidget* target;
        bool closes;
    };
    const Case cases[] = {
        {"the 3D view", page->mainWidget(), false},
        {"the status bar", statusLabel, false},
        {"a button of the right panel", button, true},
    };
    for (const Case& c : cases) {
        showDialogs({move});
        page->mainWidget()->setCursor(Qt::CrossCursor);
        click(c.target);
        EXPECT_EQ(move->isVisible(), !c.closes) << c.what;
        if (c.closes) {
            EXPECT_EQ(page->mainWidget()->cursor().shape(), Qt::ArrowCursor) << c.what;
        }
    }
}

TEST_F(DesignPageShell, ChoosingControlsKeepTheObjectDialogOpen)
{
    auto* chooser = addToRightPanel<ChooseObjBtnWgt>();
    auto* popup = addToRightPanel<SelectObject3DCard>();
    auto* insidePopup = new QLabel(QStringLiteral("card"), popup);
    insidePopup->resize(40, 20);
    insidePopup->show();
    for (QWidget* target : {static_cast<QWidget*>(chooser), static_cast<QWidget*>(insidePopup)}) {
        showDialogs({object, move});
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(object->isVisible());
        EXPECT_FALSE(move->isVisible());
    }
}

TEST_F(DesignPageShell, BoardAlignmentControlsKeepTheMoveDialogInABoardProject)
{
    project().emSchemeType = SchemeType::PCB;
    for (const char* name : {"btnCenterAlignBottom", "btnMoveTopObjects", "chkSwitchTopReference",
                             "btnPickRegistrationPinPosition"}) {
        auto* control = addToRightPanel<QPushButton>(QString::fromLatin1(name));
        showDialogs({move});
        click(control);
        EXPECT_TRUE(move->isVisible()) << name;
    }
    // Outside a board project the same control closes it.
    project().emSchemeType = SchemeType::Custom3D;
    click(page->findChild<QPushButton*>(QStringLiteral("btnMoveTopObjects")));
    EXPECT_FALSE(move->isVisible());
}

TEST_F(DesignPageShell, AnInputOfTheRightPanelEndsAChoosingSessionALabelDoesNot)
{
    ASSERT_TRUE(pumpUntil("the workspace", [&] { return page->mainWidget()->application(); }));
    auto* label = addToRightPanel<QLabel>();
    label->setText(QStringLiteral("depth"));
    auto* spin = addToRightPanel<QSpinBox>();
    auto* chooser = addToRightPanel<ChooseObjBtnWgt>();
    // A visible context of its own: its dialog counts as open.
    chooser->setExternalChooseContextWidget(addToRightPanel<QWidget>());
    page->sltStartChooseObj({}, chooser, 0);
    ASSERT_EQ(page->currentChooseWidget(), chooser);
    EXPECT_TRUE(page->mainWidget()->application()->keyShiftSimulation);

    click(label);
    EXPECT_EQ(page->currentChooseWidget(), chooser);
    EXPECT_TRUE(page->isChoosing());

    click(spin);
    EXPECT_EQ(page->currentChooseWidget(), nullptr);
    EXPECT_FALSE(page->isChoosing());
    EXPECT_TRUE(chooser->getIsEndChoose());
    EXPECT_FALSE(page->mainWidget()->application()->keyShiftSimulation);
}

TEST_F(DesignPageShell, TheLeftMenuIsClosedToASessionWhoseObjectListMayNotPick)
{
    page->sltEnableMenuList(true);
    QToolButton* moveButton = menu->findChild<QToolButton*>(QStringLiteral("MenuBtn_Move"));
    ASSERT_NE(moveButton, nullptr);
    QSignalSpy menuClicks(menu, &MenuListWidget::sigMenubuttonClickedById);

    auto* chooser = addToRightPanel<ChooseObjBtnWgt>();
    page->sltStartChooseObj({}, chooser, 0);
    click(moveButton);
    EXPECT_EQ(menuClicks.count(), 0);
    EXPECT_TRUE(page->isChoosing());

    page->closeCurrentChooseDlg();
    click(moveButton);
    ASSERT_EQ(menuClicks.count(), 1);
    EXPECT_EQ(menuClicks.at(0).at(0).toInt(), static_cast<int>(MenuBtnType::Move));
}

TEST_F(DesignPageShell, MainFileShortcutsEndASessionAndStillReachTheirReceivers)
{
    auto* receiver = addToRightPanel<KeyCounter>();
    struct Case
    {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool ends;
    };
    const Case cases[] = {
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, true},
        {"Ctrl+Shift+S", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, true},
        {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, true},
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, true},
        {"Ctrl+Alt+S", Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, false},
        {"Ctrl+Shift+N", Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, false},
        // A plain letter that no menu button takes as its shortcut (M, R
        // and S move, rotate and scale).
        {"K", Qt::Key_K, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        auto* chooser = addToRightPanel<ChooseObjBtnWgt>();
        chooser->startChooseObj(0);
        page->sltStartChooseObj({}, chooser, 0);
        const int before = receiver->presses;
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(receiver, &press);
        EXPECT_EQ(receiver->presses, before + 1) << c.what;
        EXPECT_EQ(page->currentChooseWidget() == nullptr, c.ends) << c.what;
        EXPECT_EQ(chooser->getIsEndChoose(), c.ends) << c.what;
        page->closeCurrentChooseDlg();
    }
}

TEST_F(DesignPageShell, EscapeClosesEveryFloatingDialog)
{
    std::vector<QWidget*> dialogs;
    for (FloatingObjectDialog* dialog : page->findChildren<FloatingObjectDialog*>())
        dialogs.push_back(dialog);
    ASSERT_EQ(dialogs.size(), 8u);
    for (QWidget* dialog : dialogs)
        showDialogs({dialog});
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(page->mainWidget(), &escape);
    for (QWidget* dialog : dialogs)
        EXPECT_FALSE(dialog->isVisible()) << dialog->objectName().toStdString();
}

TEST_F(DesignPageShell, ANewProjectIsAskedForOncePerShowButNotWhileOpeningAFile)
{
    QSignalSpy asks(page.get(), &CutterPathDesignArea::sigNewProject);
    project().emSchemeType = SchemeType::None;
    page->hide();
    page->show();
    EXPECT_EQ(asks.count(), 1);
    EXPECT_FALSE(rightPanel->isVisible());
    page->hide();
    page->show();
    EXPECT_EQ(asks.count(), 2);

    page->setIsLoadProjecting(true);
    page->hide();
    page->show();
    EXPECT_EQ(asks.count(), 2);
    page->setIsLoadProjecting(false);

    project().emSchemeType = SchemeType::CNC2D;
    page->hide();
    page->show();
    EXPECT_EQ(asks.count(), 2);
}

TEST_F(DesignPageShell, ChoosingResultsReachTheButtonTheOperationListOrNobody)
{
    auto* panels = page->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    auto* list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_TRUE(panels && list);
    const std::vector<std::string> ids{"a", "b"};

    // No button: the operation list takes it when it shows; the preview
    // panel drops it.
    panels->setCurrentIndex(2);
    page->__setObjectList(ids, 2, false);
    EXPECT_EQ(list->chooseResults(), 1);
    panels->setCurrentIndex(4);
    page->__setObjectList(ids, 2, false);
    EXPECT_EQ(list->chooseResults(), 1);

    // A button inside an open popup is the only receiver.
    panels->setCurrentIndex(2);
    auto* inPopup = addToRightPanel<ChooseObjBtnWgt>();
    // Its popup: a visible choose context of its own.
    QWidget openPopup;
    openPopup.show();
    inPopup->setExternalChooseContextWidget(&openPopup);
    page->sltStartChooseObj({}, inPopup, 0);
    page->__setObjectList(ids, 2, true);
    EXPECT_EQ(inPopup->getObjectIDList(), ids);
    EXPECT_EQ(list->chooseResults(), 1);
    // Its popup is still open: it stays registered.
    EXPECT_EQ(page->currentChooseWidget(), inPopup);
    page->closeCurrentChooseDlg();

    // A plain button: it and the list both get the result; the final one
    // unregisters it.
    auto* plain = addToRightPanel<ChooseObjBtnWgt>();
    page->sltStartChooseObj({}, plain, 0);
    page->__setObjectList(ids, 2, true);
    EXPECT_EQ(plain->getObjCount(), 2);
    EXPECT_EQ(list->chooseResults(), 2);
    EXPECT_EQ(page->currentChooseWidget(), nullptr);
}

} // namespace
