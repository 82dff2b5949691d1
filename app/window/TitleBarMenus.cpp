/*
 * Builds the title-bar menus from the form's actions and keeps the check marks of the language
 * actions in step with the stored choice. The form owns the actions, while the menus only show
 * them, so one action keeps the same state wherever it appears. A pick in the language menu goes
 * to a window slot, and chooseLanguage() takes the picked action, stores its language and moves
 * the check mark.
 */
#include "app/window/TitleBarMenus.h"

#include "app/shell/Translator.h"
#include "app/window/MainWindow.h"
#include "app/window/MainWindowForm.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPushButton>

// The texts keep the window's translation context (MainWindow::tr).

namespace {

// The menu becomes a child of the given widget, which deletes it. Translucency goes with the
// frameless flag, since some platforms honour it only for frameless windows.
QMenu* makeTitleMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint |
                         Qt::NoDropShadowWindowHint);
    return menu;
}

} // namespace

void TitleBarMenus::checkStoredLanguage()
{
    if (!m_translator)
        return;
    m_translator->setUILangFromConfig();
    const LANGUAGE_TYPE language = m_translator->GetConfigLanguage();
    // The language value is used as the index below, so this order must match the LANGUAGE_TYPE
    // values.
    QAction* actions[] = {m_form->actionEnglish, m_form->actionChinese, m_form->actionChineseT,
                          m_form->actionJapanese};
    for (QAction* action : actions) {
        action->setCheckable(true);
        action->setChecked(false);
    }
    // A stored value outside the range would read past the array; in that case no language is
    // checked.
    if (language >= LANGUAGE_US_EN && language <= LANGUAGE_JA)
        actions[language]->setChecked(true);
}

// Meant to run once: another call would make a second set of menus and replace the pointers to the
// first, which would stay alive as children of the window.
void TitleBarMenus::build()
{
    Ui::MainWindow* ui = m_form;
    m_project = makeTitleMenu(m_window);
    m_project->setTitle(MainWindow::tr("Project"));
    m_project->addAction(ui->actionNew);
    m_project->addAction(ui->actionOpen);
    m_project->addSeparator();
    m_project->addAction(ui->actionSave);
    m_project->addAction(ui->actionSaveAs);
    m_project->addSeparator();
    m_project->addAction(ui->actionMaterialLib);
    m_project->addAction(ui->actionCutterLib);
    ui->btnProjectMenu->setMenu(m_project);

    m_language = makeTitleMenu(m_window);
    m_language->setTitle(MainWindow::tr("Language"));
    m_language->setIcon(QIcon(QStringLiteral(":/images/menu/iconLanguage.svg")));
    m_languageGroup = new QActionGroup(m_window);
    // Checking one action of the group unchecks the one checked before.
    m_languageGroup->setExclusive(true);
    for (QAction* action :
         {ui->actionEnglish, ui->actionChinese, ui->actionChineseT, ui->actionJapanese}) {
        m_languageGroup->addAction(action);
        m_language->addAction(action);
    }
    QObject::connect(m_language, &QMenu::triggered, m_window, &MainWindow::__sltLanguageChanged);
    m_settings = makeTitleMenu(m_window);
    m_settings->addMenu(m_language);
    ui->btnSetting->setMenu(m_settings);

    m_help = makeTitleMenu(m_window);
    for (QAction* action :
         {ui->actionGuide, ui->actionWiki, ui->actionDiscord, ui->actionFB, ui->actionAbout})
        m_help->addAction(action);
    ui->btnHelp->setMenu(m_help);
}

void TitleBarMenus::chooseLanguage(QAction* action)
{
    Ui::MainWindow* ui = m_form;
    MyMessageBox box(MyMessageBox::Information, MainWindow::tr("Tips"),
                     MainWindow::tr("The language setting will take effect the next time the "
                                    "application starts."),
                     QMessageBox::Yes);
    box.setButtonText(QMessageBox::Yes, MainWindow::tr("Yes"));
    // The answer is not used, so closing the box does not cancel the choice; the language is
    // stored after it.
    ModalSeam::execBox(box, box.modalRecord());

    // US English is also the fallback for an action that matches none of the tests below.
    LANGUAGE_TYPE language = LANGUAGE_US_EN;
    if (action == ui->actionChinese)
        language = LANGUAGE_ZH_CN;
    else if (action == ui->actionChineseT)
        language = LANGUAGE_ZH_TW;
    else if (action == ui->actionJapanese)
        language = LANGUAGE_JA;
    if (m_translator)
        m_translator->saveLanguageToConfig(language);
    for (QAction* each :
         {ui->actionEnglish, ui->actionChinese, ui->actionChineseT, ui->actionJapanese})
        each->setChecked(false);
    if (action)
        action->setChecked(true);
}
