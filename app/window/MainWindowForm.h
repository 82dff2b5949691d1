#pragma once
// The main window's form: the title bar of page and command buttons, the
// page stack and the actions, built in code with the object names the style
// sheet addresses. The Home and Device pages are made here; the Design page
// is inserted by the window.

#include <QString>

#include <functional>

class ControlWidget;
class HomeWidget;
class QAction;
class QHBoxLayout;
class QMainWindow;
class QPushButton;
class QSpacerItem;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace Ui {

class MainWindow
{
public:
    QAction* actionOpen = nullptr;
    QAction* actionNew = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionSaveAs = nullptr;
    QAction* actionEnglish = nullptr;
    QAction* actionChinese = nullptr;
    QAction* actionChineseT = nullptr;
    QAction* actionJapanese = nullptr;
    QAction* actionGuide = nullptr;
    QAction* actionWiki = nullptr;
    QAction* actionDiscord = nullptr;
    QAction* actionFB = nullptr;
    QAction* actionAbout = nullptr;
    QAction* actionMaterialLib = nullptr;
    QAction* actionCutterLib = nullptr;

    QWidget* centralWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* widgetTitleBtn = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnHome = nullptr;
    QPushButton* btnProjectMenu = nullptr;
    QPushButton* btnDesign = nullptr;
    QPushButton* btnPriview = nullptr;
    QPushButton* btnControl = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnSetting = nullptr;
    QPushButton* btnMessage = nullptr;
    QPushButton* btnHelp = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    ::HomeWidget* widgetHome = nullptr;
    QWidget* widgetPriview = nullptr;
    ControlWidget* widgetControl = nullptr;

    // Builds the form on `window`; `makeControl` makes the Device page as a
    // child of the page stack it is handed.
    void setupUi(QMainWindow* window, const std::function<ControlWidget*(QWidget*)>& makeControl);
    void retranslateUi(QMainWindow* window);
};

} // namespace Ui
