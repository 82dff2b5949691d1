#pragma once
// The Design page's left tool menu: eleven checkable tool buttons (Object,
// then Add to Redo in a scroll area) in one exclusive group, with icons
// that change on hover, and two thin scroll buttons that appear when the
// page is too low for the whole menu. A click is reported with the button's
// number and its screen position ((0, 0) for Undo and Redo); the clicked
// button stays checked until the host releases it by the name of the
// dialog or command it opened.
//
// Holding a scroll button scrolls 30 pixels at once and 10 more every
// 50 ms until it is released; the repeat runs on the injected clock.

#include "ui/design/MenuBtnType.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

class HoverIconManager;
class QButtonGroup;
class QPushButton;
class QScrollArea;
class QToolButton;
class UiClock;

class MenuListWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kScrollRepeatMs = 50;

    explicit MenuListWidget(QWidget* parent);
    ~MenuListWidget() override;

    QToolButton* objectButton() const { return button(MenuBtnType::Object); }
    QToolButton* button(MenuBtnType type) const;
    // The button of group id 0 to 10 (its MenuBtnType less one), or null.
    QToolButton* getButtonById(int id) const;
    QButtonGroup* getButtonGroup() const { return m_group; }

    void setAllBtnsEnabled(const bool& enabled);
    // A number outside 1 to 11 changes nothing.
    void setBtnEnable(const MenuBtnType& type, const bool& enabled);
    void setWdgEnable(const bool& enabled);
    // Shows the scroll buttons when the menu needs more than `height`.
    void checkScrollButtonsVisibility(int height);

    // Seam for tests: the clock of the scroll repeat.
    void setClock(std::shared_ptr<UiClock> clock);

public slots:
    // Unchecks the button of the named dialog or command; other names,
    // "DesignWgt" among them, change nothing.
    void sltCloseMenuCheckable(QString dlgName);
    // Reports the checked button by its group id, if there is one.
    void sltToolButtonClicked();

signals:
    void sigMenubuttonClickedById(int id, QPoint globalPos);

private slots:
    void on_pushButton_Up_pressed();
    void on_pushButton_Down_pressed();
    void on_pushButton_Up_released();
    void on_pushButton_Down_released();

private:
    void __InitUi();
    void __bindToolButtonIcons();
    void __onScrollUp();
    void __onScrollDown();
    void scrollBy(int delta);
    void stopRepeat(int& timer);
    void buildForm();

    QToolButton* m_buttons[11] = {};
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_menuBlock = nullptr;
    QButtonGroup* m_group = nullptr;
    HoverIconManager* m_hoverIcons = nullptr;
    std::shared_ptr<UiClock> m_clock;
    int m_upTimer = 0;
    int m_downTimer = 0;
};
