#include "app/window/MainWindowForm.h"

#include "app/window/HomeWidget.h"
#include "ui/device/ControlWidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString windowText(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

QAction* makeAction(QMainWindow* window, const char* name, const char* icon)
{
    auto* action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    action->setIcon(QIcon(QString::fromLatin1(icon)));
    return action;
}

QPushButton* makeTitleButton(QWidget* parent, const char* name, int width, bool checkable)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(width, 40);
    if (checkable) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
    }
    return button;
}

} // namespace

namespace Ui {

void MainWindow::setupUi(QMainWindow* window,
                         const std::function<ControlWidget*(QWidget*)>& makeControl)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(1000, 900);
    window->setMinimumSize(0, 0);
    window->setWindowIcon(QIcon(QStringLiteral(":/images/logo.png")));

    actionOpen = makeAction(window, "actionOpen", ":/images/menu/iconOpen.svg");
    actionNew = makeAction(window, "actionNew", ":/images/menu/iconNew.svg");
    actionSave = makeAction(window, "actionSave", ":/images/menu/iconSave.svg");
    actionSaveAs = makeAction(window, "actionSaveAs", ":/images/menu/iconSave.svg");
    actionEnglish = makeAction(window, "actionEnglish", ":/images/menu/iconEn.svg");
    actionChinese = makeAction(window, "actionChinese", ":/images/menu/iconCN.svg");
    actionChineseT = makeAction(window, "actionChineseT", ":/images/menu/iconChineseT.svg");
    actionJapanese = makeAction(window, "actionJapanese", ":/images/menu/iconJapanese.svg");
    actionGuide = makeAction(window, "actionGuide", ":/images/menu/iconGuide.svg");
    actionWiki = makeAction(window, "actionWiki", ":/images/menu/iconWiki.svg");
    actionDiscord = makeAction(window, "actionDiscord", ":/images/menu/iconDiscord.svg");
    actionFB = makeAction(window, "actionFB", ":/images/menu/iconFB.svg");
    actionAbout = makeAction(window, "actionAbout", ":/images/menu/iconAbout.svg");
    actionMaterialLib = makeAction(window, "actionMaterialLib", ":/images/menu/icoMaterialLib.svg");
    actionCutterLib = makeAction(window, "actionCutterLib", ":/images/menu/iconCutterLib.svg");

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    centralWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout = new QVBoxLayout(centralWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    widgetTitleBtn = new QWidget(centralWidget);
    widgetTitleBtn->setObjectName(QStringLiteral("widgetTitleBtn"));
    horizontalLayout_2 = new QHBoxLayout(widgetTitleBtn);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 1);
    btnHome = makeTitleButton(widgetTitleBtn, "btnHome", 40, true);
    btnProjectMenu = makeTitleButton(widgetTitleBtn, "btnProjectMenu", 40, false);
    btnDesign = makeTitleButton(widgetTitleBtn, "btnDesign", 165, true);
    btnPriview = makeTitleButton(widgetTitleBtn, "btnPriview", 165, true);
    btnControl = makeTitleButton(widgetTitleBtn, "btnControl", 165, true);
    for (QPushButton* button : {btnHome, btnProjectMenu, btnDesign, btnPriview, btnControl})
        horizontalLayout_2->addWidget(button);
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_2->addItem(horizontalSpacer);
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(12);
    btnSave = makeTitleButton(widgetTitleBtn, "btnSave", 40, false);
    btnSetting = makeTitleButton(widgetTitleBtn, "btnSetting", 40, false);
    btnMessage = makeTitleButton(widgetTitleBtn, "btnMessage", 40, false);
    btnHelp = makeTitleButton(widgetTitleBtn, "btnHelp", 40, false);
    for (QPushButton* button : {btnSave, btnSetting, btnMessage, btnHelp})
        horizontalLayout->addWidget(button);
    horizontalLayout_2->addLayout(horizontalLayout);
    verticalLayout->addWidget(widgetTitleBtn);

    stackedWidget = new QStackedWidget(centralWidget);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    widgetHome = new ::HomeWidget(stackedWidget);
    widgetHome->setObjectName(QStringLiteral("widgetHome"));
    stackedWidget->addWidget(widgetHome);
    widgetPriview = new QWidget(stackedWidget);
    widgetPriview->setObjectName(QStringLiteral("widgetPriview"));
    stackedWidget->addWidget(widgetPriview);
    widgetControl = makeControl ? makeControl(stackedWidget) : new ControlWidget(stackedWidget);
    widgetControl->setObjectName(QStringLiteral("widgetControl"));
    stackedWidget->addWidget(widgetControl);
    verticalLayout->addWidget(stackedWidget);
    window->setCentralWidget(centralWidget);

    retranslateUi(window);
    stackedWidget->setCurrentIndex(0);
    QMetaObject::connectSlotsByName(window);
}

void MainWindow::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(windowText("Brenwick"));
    actionOpen->setText(windowText("Open"));
    actionOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    actionNew->setText(windowText("New"));
    actionNew->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    actionSave->setText(windowText("Save"));
    actionSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    actionSaveAs->setText(windowText("SaveAs"));
    actionSaveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    actionEnglish->setText(windowText("English"));
    actionChinese->setText(windowText("Simplified Chinese"));
    actionChinese->setToolTip(windowText("Simplified Chinese"));
    actionChineseT->setText(windowText("Traditional Chinese"));
    actionChineseT->setToolTip(windowText("Traditional Chinese"));
    actionJapanese->setText(windowText("Japanese"));
    actionGuide->setText(windowText("Guide"));
    actionWiki->setText(windowText("Wiki"));
    actionDiscord->setText(windowText("Discord"));
    actionFB->setText(windowText("FB"));
    actionAbout->setText(windowText("About"));
    actionMaterialLib->setText(windowText("Material Lib"));
    actionMaterialLib->setToolTip(windowText("MaterialLib"));
    actionCutterLib->setText(windowText("Tool Lib"));
    btnDesign->setText(windowText("CAM"));
    btnPriview->setText(windowText("Preview"));
    btnControl->setText(windowText("Device"));
}

} // namespace Ui
