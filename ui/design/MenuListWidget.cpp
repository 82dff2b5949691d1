/*
 * Builds the floating left menu from one table and reports its clicks as a signal. buildForm makes
 * the widgets and fills m_buttons, then __InitUi groups the buttons and binds their icons, so the
 * two must run in that order. A click sends the entry's type and a screen position, and the button
 * stays checked until another one takes over or sltCloseMenuCheckable receives its close name.
 * When the height offered is too small, two thin buttons appear and scroll the middle block,
 * repeating on timers from m_clock.
 */
#include "ui/design/MenuListWidget.h"

#include "widgets/HoverIconManager.h"
#include "widgets/UiClock.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// One row describes one button. The texts are kept untranslated and go through tr when the button
// is made, so the table can be a constant.
struct MenuEntry
{
    MenuBtnType type;
    const char* objectName;
    const char* text;
    const char* toolTip;
    const char* shortcut;
    const char* normalIcon;
    const char* hoverIcon;
    // The dialog or command whose end releases the button.
    const char* closeName;
};

// Object must stay first: buildForm places row 0 above the scroll area and loops over the rest
// from row 1. The order of the other rows is their order on screen. Each type's value less one is
// its slot in m_buttons, so a new row also needs a free slot and a wider bound in button().
const MenuEntry kMenuEntries[] = {
    {MenuBtnType::Object, "MenuBtn_Object", QT_TRANSLATE_NOOP("MenuListWidget", "Object"), "", "",
     ":/images/MenuImage/MenuImage_Layers_normal.svg",
     ":/images/MenuImage/MenuImage_Layers_hover.svg", "ObjectDlg"},
    {MenuBtnType::Add, "MenuBtn_Add", QT_TRANSLATE_NOOP("MenuListWidget", "Add"), "", "",
     ":/images/MenuImage/MenuImage_Add_normal.svg", ":/images/MenuImage/MenuImage_Add_hover.svg",
     "AddDlg"},
    {MenuBtnType::Create, "MenuBtn_Create", QT_TRANSLATE_NOOP("MenuListWidget", "Create"), "", "",
     ":/images/MenuImage/MenuImage_Create_nomal.svg",
     ":/images/MenuImage/MenuImage_Create_hover.svg", "CreateDlg"},
    {MenuBtnType::Move, "MenuBtn_Move", QT_TRANSLATE_NOOP("MenuListWidget", "Move"),
     QT_TRANSLATE_NOOP("MenuListWidget", "Move(M)"), QT_TRANSLATE_NOOP("MenuListWidget", "M"),
     ":/images/MenuImage/MenuImage_Move_normal.svg", ":/images/MenuImage/MenuImage_Move_hover.svg",
     "MoveDlg"},
    {MenuBtnType::Rotation, "MenuBtn_Rotation", QT_TRANSLATE_NOOP("MenuListWidget", "Rotation"),
     QT_TRANSLATE_NOOP("MenuListWidget", "Rotation(R)"), QT_TRANSLATE_NOOP("MenuListWidget", "R"),
     ":/images/MenuImage/MenuImage_Ratation_normal.svg",
     ":/images/MenuImage/MenuImage_Ratation_hover.svg", "RotateDlg"},
    {MenuBtnType::Scale, "MenuBtn_Scale", QT_TRANSLATE_NOOP("MenuListWidget", "Scale"),
     QT_TRANSLATE_NOOP("MenuListWidget", "Scale(S)"), QT_TRANSLATE_NOOP("MenuListWidget", "S"),
     ":/images/MenuImage/MenuImage_Zoom_normal.svg", ":/images/MenuImage/MenuImage_Zoom_hover.svg",
     "ScaleDlg"},
    {MenuBtnType::Array, "MenuBtn_Array", QT_TRANSLATE_NOOP("MenuListWidget", "Array"), "", "",
     ":/images/MenuImage/MenuImage_Array_normal.svg",
     ":/images/MenuImage/MenuImage_Array_hover.svg", "ArrayDlg"},
    {MenuBtnType::Track, "MenuBtn_Track", QT_TRANSLATE_NOOP("MenuListWidget", "Trace"), "", "",
     ":/images/MenuImage/MenuImage_Track_normal.svg",
     ":/images/MenuImage/MenuImage_Track_hover.svg", "TraceDlg"},
    {MenuBtnType::Mirror, "MenuBtn_Mirror", QT_TRANSLATE_NOOP("MenuListWidget", "Mirror"), "", "",
     ":/images/MenuImage/MenuImage_Mirror_normal.svg",
     ":/images/MenuImage/MenuImage_Mirror_hover.svg", "MirrorDlg"},
    {MenuBtnType::Undo, "MenuBtn_Undo", QT_TRANSLATE_NOOP("MenuListWidget", "Undo"), "", "",
     ":/images/MenuImage/MenuImage_Previous_normal.svg",
     ":/images/MenuImage/MenuImage_Previous_hover.svg", "Undo"},
    {MenuBtnType::Redo, "MenuBtn_Redo", QT_TRANSLATE_NOOP("MenuListWidget", "Redo"), "", "",
     ":/images/MenuImage/MenuImage_Redo_normal.svg", ":/images/MenuImage/MenuImage_Redo_hover.svg",
     "Redo"},
};

constexpr int kMenuWidth = 62;
constexpr int kMenuButtonHeight = 56;
// A press scrolls by the first step at once, then by the smaller step on each timer tick. Held for
// three ticks, it moves 30 + 3 * 10 = 60.
constexpr int kFirstScrollStep = 30;
constexpr int kRepeatScrollStep = 10;

// Undo and Redo send (0, 0) with their click, which a receiver must not take for a place on the
// screen. The others send their button's top-left corner.
bool sendsPosition(MenuBtnType type)
{
    return type != MenuBtnType::Undo && type != MenuBtnType::Redo;
}

QLabel* menuSeparator(const char* name, QWidget* parent)
{
    auto* line = new QLabel(parent);
    line->setObjectName(QLatin1String(name));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color: rgb(229, 231, 233);"));
    return line;
}

// The thin scroll buttons' height within their bounds.
int thinHeight(const QWidget* button)
{
    // Worked out from the hint instead of read from height(), because a button shown a moment ago
    // may not have been laid out yet. With bounds of 10 and 15, a hint of 23 gives 15.
    return qBound(button->minimumHeight(), button->sizeHint().height(), button->maximumHeight());
}

} // namespace

MenuListWidget::MenuListWidget(QWidget* parent) : QWidget(parent), m_clock(UiClock::system())
{
    buildForm();
    __InitUi();
    // Links the on_pushButton_... slots to the thin buttons by object name. The buttons must exist
    // by now, and renaming one without its slot would silently cut the link.
    QMetaObject::connectSlotsByName(this);
    // It floats over the view, outside any layout: it takes its own size.
    adjustSize();
}

MenuListWidget::~MenuListWidget()
{
    // The timer callbacks capture this widget, and the clock is shared and may outlive it, so both
    // repeats must end here.
    stopRepeat(m_upTimer);
    stopRepeat(m_downTimer);
}

void MenuListWidget::buildForm()
{
    setObjectName(QStringLiteral("MenuListWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedWidth(kMenuWidth);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("widget"));
    grid->addWidget(column, 0, 0);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    columnLayout->setSpacing(10);
    columnLayout->setContentsMargins(0, 0, 0, 0);

    // Shared by the fixed Object button and the scrolled ones, so that all menu buttons look alike
    // and report clicks in the same way.
    const auto makeButton = [this](const MenuEntry& entry, QWidget* parent) {
        auto* button = new QToolButton(parent);
        button->setObjectName(QLatin1String(entry.objectName));
        button->setText(tr(entry.text));
        if (*entry.toolTip)
            button->setToolTip(tr(entry.toolTip));
        if (*entry.shortcut)
            button->setShortcut(QKeySequence(tr(entry.shortcut)));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(24, 24));
        // Types count from 1 and slots from 0: Move, with value 4, goes into slot 3. button()
        // undoes the same shift.
        m_buttons[static_cast<int>(entry.type) - 1] = button;
        const MenuBtnType type = entry.type;
        // The type is copied into the lambda, so the click reports the MenuBtnType value and not
        // the button's id in m_group. A shortcut ends in the same signal, since it clicks the
        // button.
        connect(button, &QToolButton::clicked, this, [this, button, type] {
            if (type == MenuBtnType::Move)
                qDebug() << "on_MenuBtn_Move_clicked";
            const QPoint at =
                sendsPosition(type) ? button->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
            emit sigMenubuttonClickedById(static_cast<int>(type), at);
        });
        return button;
    };

    QToolButton* object = makeButton(kMenuEntries[0], column);
    // This button sits outside the scroll area and so stays in view however far the rest is
    // scrolled.
    object->setFixedSize(kMenuWidth, kMenuButtonHeight);
    columnLayout->addWidget(object);

    // The object names given here are what connectSlotsByName matches. The height bounds are the
    // ones thinHeight reads.
    const auto thinButton = [column](const char* name) {
        auto* button = new QPushButton(column);
        button->setObjectName(QLatin1String(name));
        button->setMinimumHeight(10);
        button->setMaximumHeight(15);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        return button;
    };
    m_up = thinButton("pushButton_Up");
    columnLayout->addWidget(m_up);

    m_scroll = new QScrollArea(column);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    // Lets the contents fill the viewport. The block's current height then says nothing about what
    // it needs, which is why checkScrollButtonsVisibility uses its size hint.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* contents = new QWidget(m_scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    contentsLayout->setSpacing(0);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_menuBlock = new QWidget(contents);
    m_menuBlock->setObjectName(QStringLiteral("widget_menuWdg"));
    contentsLayout->addWidget(m_menuBlock);
    auto* blockLayout = new QVBoxLayout(m_menuBlock);
    blockLayout->setObjectName(QStringLiteral("verticalLayout"));
    blockLayout->setSpacing(0);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    // The lines after Create, Scale and Mirror split the block into adding, transforming, copying
    // or tracing, and history.
    for (std::size_t i = 1; i < std::size(kMenuEntries); ++i) {
        QToolButton* button = makeButton(kMenuEntries[i], m_menuBlock);
        button->setMinimumSize(kMenuWidth, kMenuButtonHeight);
        blockLayout->addWidget(button);
        const MenuBtnType type = kMenuEntries[i].type;
        if (type == MenuBtnType::Create)
            blockLayout->addWidget(menuSeparator("label", m_menuBlock));
        else if (type == MenuBtnType::Scale)
            blockLayout->addWidget(menuSeparator("label_2", m_menuBlock));
        else if (type == MenuBtnType::Mirror)
            blockLayout->addWidget(menuSeparator("label_3", m_menuBlock));
    }
    // Takes up spare height, so the buttons stay packed at the top when the viewport is taller
    // than they are.
    blockLayout->addStretch();
    m_scroll->setWidget(contents);
    columnLayout->addWidget(m_scroll);

    m_down = thinButton("pushButton_Down");
    columnLayout->addWidget(m_down);
}

void MenuListWidget::__InitUi()
{
    // The scroll buttons' own texts, as the menu has always shown them.
    m_up->setText(QStringLiteral("向上"));
    m_down->setText(QStringLiteral("向下"));
    m_up->hide();
    m_down->hide();
    // Both bars stay hidden, but the vertical one still holds the position: scrollBy moves the
    // view through it.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    int id = 0;
    // Ids run from 0 in the order findChildren returns the buttons, so they are not the
    // MenuBtnType values, which start at 1 for Object. The name test keeps out any tool button
    // that is not a menu entry.
    for (QToolButton* button : findChildren<QToolButton*>())
        if (button->objectName().contains(QLatin1String("MenuBtn_")))
            m_group->addButton(button, id++);
    __bindToolButtonIcons();
}

void MenuListWidget::__bindToolButtonIcons()
{
    // The manager is made once, so a second call binds the icons again on the same one. button()
    // must already find every entry, so this runs after buildForm.
    if (!m_hoverIcons)
        m_hoverIcons = new HoverIconManager(this);
    for (const MenuEntry& entry : kMenuEntries)
        m_hoverIcons->bindButton(button(entry.type), QLatin1String(entry.normalIcon),
                                 QLatin1String(entry.hoverIcon), 24, 24);
}

QToolButton* MenuListWidget::button(MenuBtnType type) const
{
    const int index = static_cast<int>(type) - 1;
    // None gives index -1 and so a null pointer, as does any value past the last entry; callers
    // that take a type from outside have to test for it.
    return index >= 0 && index < 11 ? m_buttons[index] : nullptr;
}

QToolButton* MenuListWidget::getButtonById(int id) const
{
    // Expects an id of m_group, counted from 0, not a MenuBtnType value; an id the group does not
    // know gives null.
    return qobject_cast<QToolButton*>(m_group->button(id));
}

void MenuListWidget::setAllBtnsEnabled(const bool& enabled)
{
    for (QToolButton* b : m_buttons)
        b->setEnabled(enabled);
}

void MenuListWidget::setBtnEnable(const MenuBtnType& type, const bool& enabled)
{
    if (QToolButton* b = button(type))
        b->setEnabled(enabled);
}

void MenuListWidget::setWdgEnable(const bool& enabled)
{
    setEnabled(enabled);
    // Enabling the parent alone would leave buttons disabled that were switched off one by one.
    // This call sets them all, so earlier setBtnEnable choices are lost and must be made again.
    setAllBtnsEnabled(enabled);
}

void MenuListWidget::checkScrollButtonsVisibility(int height)
{
    // The block's wanted height, not its current one: the scroll area
    // stretches it to the viewport.
    const int object = objectButton()->height();
    const int needed = object + m_menuBlock->sizeHint().height();
    if (needed > height) {
        m_up->show();
        m_down->show();
        resize(width(), height);
        // The scroll area gets what Object and the two thin buttons leave over: 500 - 56 - 15 - 15
        // = 414 when each thin button takes 15.
        m_scroll->setMaximumHeight(height - object - thinHeight(m_up) - thinHeight(m_down));
    } else {
        m_up->hide();
        m_down->hide();
        resize(width(), needed + 20);
        m_scroll->setMaximumHeight(needed - object);
    }
}

void MenuListWidget::setClock(std::shared_ptr<UiClock> clock)
{
    // A timer id means something only to the clock that gave it out, so both repeats end on the
    // old clock before it is replaced. A repeat that was running is not started again on the new
    // one.
    stopRepeat(m_upTimer);
    stopRepeat(m_downTimer);
    m_clock = std::move(clock);
}

// Expects the exact close name from the table, such as "MoveDlg" or "Undo"; any other name changes
// nothing.
void MenuListWidget::sltCloseMenuCheckable(QString dlgName)
{
    for (const MenuEntry& entry : kMenuEntries) {
        if (dlgName != QLatin1String(entry.closeName))
            continue;
        // An exclusive group keeps its checked button checked.
        m_group->setExclusive(false);
        // The button's own exclusivity is lifted along with the group's, and both are restored
        // before returning, so that later clicks again leave one button checked.
        button(entry.type)->setAutoExclusive(false);
        button(entry.type)->setChecked(false);
        button(entry.type)->setAutoExclusive(true);
        m_group->setExclusive(true);
        return;
    }
}

void MenuListWidget::sltToolButtonClicked()
{
    QAbstractButton* checked = m_group->checkedButton();
    if (checked)
        emit sigMenubuttonClickedById(m_group->id(checked), checked->mapToGlobal(QPoint(0, 0)));
}

void MenuListWidget::scrollBy(int delta)
{
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // The scroll bar clamps the value to its range, so repeats that run on at either end do no
    // harm.
    bar->setValue(bar->value() + delta);
}

void MenuListWidget::__onScrollUp()
{
    scrollBy(-kRepeatScrollStep);
}

void MenuListWidget::__onScrollDown()
{
    scrollBy(kRepeatScrollStep);
}

void MenuListWidget::stopRepeat(int& timer)
{
    // Zero stands for no timer, so stopping twice is harmless and the slots need not check first.
    if (timer > 0)
        m_clock->stopTimer(timer);
    timer = 0;
}

void MenuListWidget::on_pushButton_Up_pressed()
{
    scrollBy(-kFirstScrollStep);
    // Any repeat still running is stopped before its id is overwritten; otherwise nothing could
    // stop it any more and the menu would go on scrolling.
    stopRepeat(m_upTimer);
    m_upTimer = m_clock->startTimer(kScrollRepeatMs, [this] { __onScrollUp(); });
}

void MenuListWidget::on_pushButton_Down_pressed()
{
    scrollBy(kFirstScrollStep);
    stopRepeat(m_downTimer);
    m_downTimer = m_clock->startTimer(kScrollRepeatMs, [this] { __onScrollDown(); });
}

void MenuListWidget::on_pushButton_Up_released()
{
    // Ends the repeat begun by the press. The first step was made on the press itself, so even a
    // short click scrolls by 30.
    stopRepeat(m_upTimer);
}

void MenuListWidget::on_pushButton_Down_released()
{
    stopRepeat(m_downTimer);
}
