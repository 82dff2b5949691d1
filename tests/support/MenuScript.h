#pragma once
// Answers the program's context menus in tests, through ModalSeam: each menu
// is recorded (its entries and which of them are enabled) and answered with
// the next queued entry text, or with none when the queue is empty. A
// disabled entry is not triggered, as a user could not pick it.
// Installed for the lifetime of the object; the previous answerer returns.

#include "widgets/ModalSeam.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

#include <deque>
#include <vector>

class MenuScript
{
public:
    struct Shown
    {
        QStringList entries;
        QStringList enabled;
    };

    MenuScript()
    {
        previous = ModalSeam::setMenuAnswerer([this](QMenu& menu, const QPoint&) -> QAction* {
            Shown shown;
            for (QAction* action : menu.actions()) {
                shown.entries << action->text();
                if (action->isEnabled())
                    shown.enabled << action->text();
            }
            menus.push_back(shown);
            if (choices.empty())
                return nullptr;
            const QString choice = choices.front();
            choices.pop_front();
            for (QAction* action : menu.actions())
                if (action->text() == choice)
                    return action;
            return nullptr;
        });
    }
    ~MenuScript() { ModalSeam::setMenuAnswerer(std::move(previous)); }
    MenuScript(const MenuScript&) = delete;
    MenuScript& operator=(const MenuScript&) = delete;

    // The next menu answers the entry with this text.
    void choose(const QString& entry) { choices.push_back(entry); }

    std::vector<Shown> menus;

private:
    std::deque<QString> choices;
    ModalSeam::MenuAnswerer previous;
};
