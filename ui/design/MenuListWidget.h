#pragma once
// The Design page's left tool menu, floating over the 3D view: one checkable
// button per tool. A button sends its id (and, for the dialogs, its global
// top-left position); a closing dialog unchecks its button by name. Scroll
// buttons for short windows are not built yet.

#include "ui/design/MenuBtnType.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <map>

class QToolButton;

class MenuListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MenuListWidget(QWidget* parent);

    QToolButton* objectButton() const { return button(MenuBtnType::Object); }
    QToolButton* button(MenuBtnType type) const;
    void setAllBtnsEnabled(const bool& enabled);
    // MenuBtnType::None changes nothing.
    void setBtnEnable(const MenuBtnType& type, const bool& enabled);
    void checkScrollButtonsVisibility(int availableHeight);
    int availableHeight() const { return lastAvailableHeight; }

public slots:
    // Unchecks the button of the named dialog or command.
    void sltCloseMenuCheckable(QString dialogName);

signals:
    void sigMenubuttonClickedById(int id, QPoint globalPos);

private:
    std::map<MenuBtnType, QToolButton*> buttons;
    int lastAvailableHeight = 0;
};
