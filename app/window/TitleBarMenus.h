#pragma once
// The main window's title-bar menus: Project (the project commands and the
// libraries), Settings with the Language menu, and Help, all made from the
// window form's actions. A language choice is stored for the next start.

class MainWindow;
class QAction;
class QActionGroup;
class QMenu;
class Translator;

namespace Ui {
class MainWindow;
}

class TitleBarMenus
{
public:
    // `translator` may be null: no stored language is read or written.
    TitleBarMenus(MainWindow* window, Ui::MainWindow* form, Translator* translator)
        : m_window(window), m_form(form), m_translator(translator)
    {
    }

    // Checks the language action of the stored language.
    void checkStoredLanguage();
    // Makes the menus and hangs them on the title-bar buttons.
    void build();
    // Tells that the choice takes effect at the next start and stores it.
    void chooseLanguage(QAction* action);

    QMenu* project() const { return m_project; }
    QMenu* settings() const { return m_settings; }
    QMenu* language() const { return m_language; }
    QMenu* help() const { return m_help; }

private:
    MainWindow* m_window;
    Ui::MainWindow* m_form;
    Translator* m_translator;
    QMenu* m_project = nullptr;
    QMenu* m_settings = nullptr;
    QMenu* m_language = nullptr;
    QMenu* m_help = nullptr;
    QActionGroup* m_languageGroup = nullptr;
};
