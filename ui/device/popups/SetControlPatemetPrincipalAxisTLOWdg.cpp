/*
 * Builds a drawer of tool actions whose two tool lists unfold and shut by animating integer
 * properties of the dialog itself. The constructor creates the widgets, lets the machine model
 * choose the visible entries, and only then records the open heights and shuts both lists. A click
 * on a list entry is turned into a short code taken from the button's object name, so those names
 * are data and not just labels for lookup. Each completed action emits its signal and then closes
 * the drawer. The drawer's closed signal shuts both lists again.
 */
#include "ui/device/popups/SetControlPatemetPrincipalAxisTLOWdg.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/device/popups/OverrideSliderRow.h"
#include "widgets/ModalSeam.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEasingCurve>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QSequentialAnimationGroup>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Used twice: as the minimum height while a list is built, and as the floor of the recorded open
// heights, so a list never unfolds to less than 170 pixels.
constexpr int kListMinimumHeight = 170;

// One row of a list. The suffix decides which code a click sends, while the text is only shown to
// the user, after translation.
struct ToolEntry
{
    const char* suffix; // the object name's last part
    const char* text;
};

// The entries of both lists in order; "Empty" is in the set list only.
const ToolEntry kToolEntries[] = {{"Empty", "Empty"},
                                  {"Probe", "Probe"},
                                  {"Probe3d", "3D Probe"},
                                  {"1", "Tool:1"},
                                  {"2", "Tool:2"},
                                  {"3", "Tool:3"},
                                  {"4", "Tool:4"},
                                  {"5", "Tool:5"},
                                  {"6", "Tool:6"},
                                  {"7", "Tool:7"},
                                  {"8", "Tool:8"},
                                  {"9", "Tool:9"},
                                  {"10", "Tool:10"},
                                  {"11", "Tool:11"},
                                  {"12", "Tool:12"},
                                  {"Laser", "Laser"},
                                  {"OtherTool", "Other Tool"}};

// The two probe entries get a prefix without "Tool": "Probe" gives pushButton_AxisTLO_Probe, "7"
// gives pushButton_AxisTLOTool_7. No suffix may contain an underscore, because entryCode() takes
// whatever follows the last one.
QString changeEntryName(const QString& suffix)
{
    const bool probe = suffix.startsWith(QLatin1String("Probe"));
    return (probe ? QStringLiteral("pushButton_AxisTLO_")
                  : QStringLiteral("pushButton_AxisTLOTool_")) +
           suffix;
}

QString setEntryName(const QString& suffix)
{
    return QStringLiteral("pushButton_SetAxisTLOTool_") + suffix;
}

// Builds one foldable list: a frameless scroll area holding a button per entry. The entryName
// function names the buttons, and showEntry() must use the same function to find them again.
QWidget* toolList(QWidget* parent, const char* name, const char* outerLayout, const char* area,
                  const char* contents, const char* innerLayout, bool withEmpty,
                  QString (*entryName)(const QString&))
{
    auto* list = new QWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setMinimumHeight(kListMinimumHeight);
    auto* outer = new QVBoxLayout(list);
    outer->setObjectName(QLatin1String(outerLayout));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(list);
    scroll->setObjectName(QLatin1String(area));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto* inside = new QWidget;
    inside->setObjectName(QLatin1String(contents));
    auto* entries = new QVBoxLayout(inside);
    entries->setObjectName(QLatin1String(innerLayout));
    // Only the top and bottom margins are replaced; left and right keep what the style gave.
    const QMargins margins = entries->contentsMargins();
    entries->setContentsMargins(margins.left(), 5, margins.right(), 5);
    for (const ToolEntry& entry : kToolEntries) {
        const QString suffix = QLatin1String(entry.suffix);
        if (!withEmpty && suffix == QLatin1String("Empty"))
            continue;
        QPushButton* button = popupButton(
            inside, "",
            QCoreApplication::translate("SetControlPatemetPrincipalAxisTLOWdg", entry.text), 32);
        button->setObjectName(entryName(suffix));
        button->setCheckable(true);
        // Exclusive among buttons of the same parent. Each list has its own content widget, so a
        // choice in one list does not uncheck the other.
        button->setAutoExclusive(true);
        entries->addWidget(button);
    }
    // Takes up the spare height, so the entries stay at the top when the model hides many of them.
    entries->addStretch();
    scroll->setWidget(inside);
    outer->addWidget(scroll);
    return list;
}

} // namespace

SetControlPatemetPrincipalAxisTLOWdg::SetControlPatemetPrincipalAxisTLOWdg(int model,
                                                                           QWidget* parent)
    : DrawerDialogBase(parent)
{
    setObjectName(QStringLiteral("SetControlPatemetPrincipalAxisTLOWdg"));
    setFixedWidth(195);
    resize(195, 584);
    setMinimumHeight(0);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(8);
    grid->setContentsMargins(18, 18, 18, 18);

    auto* tloTitle = new QLabel(tr("TLO:"), this);
    tloTitle->setObjectName(QStringLiteral("label"));
    m_tlo = new QLabel(QStringLiteral("0.000"), this);
    m_tlo->setObjectName(QStringLiteral("label_TLO"));
    m_wpTitle = new QLabel(tr("WP:"), this);
    m_wpTitle->setObjectName(QStringLiteral("label_3"));
    m_wp = new QLabel(QStringLiteral("0.00v"), this);
    m_wp->setObjectName(QStringLiteral("label_WP"));
    grid->addWidget(tloTitle, 0, 0);
    grid->addWidget(m_tlo, 0, 1);
    grid->addWidget(m_wpTitle, 1, 0);
    grid->addWidget(m_wp, 1, 1);
    grid->addWidget(popupButton(this, "pushButton_Change", tr("Change..."), 32), 2, 0, 1, 3);
    m_changeList = toolList(this, "widget_ChangeAxisTLOwdg", "verticalLayout_2", "scrollArea",
                            "scrollAreaWidgetContents", "verticalLayout", false, changeEntryName);
    grid->addWidget(m_changeList, 3, 0, 1, 3);
    grid->addWidget(popupButton(this, "pushButton_Calibrate", tr("Calibrate"), 32), 5, 0, 1, 3);
    m_drop = popupButton(this, "pushButton_Drop", tr("Drop"), 32);
    grid->addWidget(m_drop, 6, 0, 1, 3);
    grid->addWidget(popupButton(this, "pushButton_Set", tr("Set..."), 32), 7, 0, 1, 3);
    m_setList = toolList(this, "widget_SetAxisTLOwdg", "verticalLayout_4", "scrollArea_2",
                         "scrollAreaWidgetContents_2", "verticalLayout_3", true, setEntryName);
    grid->addWidget(m_setList, 8, 0, 1, 3);
    // Links the four action buttons to their on_..._clicked slots by object name, so the buttons
    // must exist by now. Renaming a button or a slot alone breaks the link without a compile
    // error.
    QMetaObject::connectSlotsByName(this);

    // Every opening starts with both lists shut.
    connect(this, &DrawerDialogBase::sigDrawerClosed, this,
            &SetControlPatemetPrincipalAxisTLOWdg::collapseBoth);
    // The order matters: entry visibility first, then measuring and folding the lists, and
    // initDrawerHeight() last so that it runs with both lists shut.
    updateUIFromModel(model);
    __InitUi();
    initDrawerHeight();
}

void SetControlPatemetPrincipalAxisTLOWdg::__InitUi()
{
    setCardShadow();
    // Read before collapseBoth() pins the lists to height 0; read afterwards, only the 170 pixel
    // floor would remain.
    m_changeOpenHeight = qMax(m_changeList->height(), kListMinimumHeight);
    m_setOpenHeight = qMax(m_setList->height(), kListMinimumHeight);
    collapseBoth();
    m_animating = false;
    // All entries of a list share one slot, which finds the clicked button through sender().
    for (QPushButton* entry : m_changeList->findChildren<QPushButton*>())
        connect(entry, &QPushButton::clicked, this,
                &SetControlPatemetPrincipalAxisTLOWdg::onToolButtonClickedC);
    for (QPushButton* entry : m_setList->findChildren<QPushButton*>())
        connect(entry, &QPushButton::clicked, this,
                &SetControlPatemetPrincipalAxisTLOWdg::onToolButtonClickedS);
}

// Pins the dialog to the height its layout asks for. It runs after each change of a list height,
// so the drawer grows and shrinks along with the fold.
void SetControlPatemetPrincipalAxisTLOWdg::fitToLayout()
{
    setFixedHeight(layout()->sizeHint().height());
}

void SetControlPatemetPrincipalAxisTLOWdg::collapseBoth()
{
    for (QWidget* list : {m_changeList, m_setList}) {
        list->setMinimumHeight(0);
        list->setFixedHeight(0);
        // Disabled as well as flattened, so that keyboard focus cannot land on buttons nobody can
        // see.
        list->setEnabled(false);
        fitToLayout();
    }
}

// Write side of the changeHeight property, called by the animation for each step. The list becomes
// usable as soon as its height is above 0.
void SetControlPatemetPrincipalAxisTLOWdg::setChangeHeight(int h)
{
    m_changeList->setMinimumHeight(0);
    m_changeList->setFixedHeight(h);
    m_changeList->setEnabled(h > 0);
    fitToLayout();
}

void SetControlPatemetPrincipalAxisTLOWdg::setSetHeight(int h)
{
    m_setList->setMinimumHeight(0);
    m_setList->setFixedHeight(h);
    m_setList->setEnabled(h > 0);
    fitToLayout();
}

int SetControlPatemetPrincipalAxisTLOWdg::changeHeight() const
{
    return m_changeList->height();
}

// A getter despite its name: "set" means the set list here. It is the read side of the setHeight
// property.
int SetControlPatemetPrincipalAxisTLOWdg::setHeight() const
{
    return m_setList->height();
}

void SetControlPatemetPrincipalAxisTLOWdg::togglePanel(int which)
{
    if (m_animating)
        return;
    // Any value other than 1 selects the set list.
    const bool change = which == 1;
    QWidget* target = change ? m_changeList : m_setList;
    QWidget* other = change ? m_setList : m_changeList;
    // These must match the Q_PROPERTY names in the header. QPropertyAnimation looks them up at run
    // time, so the compiler does not catch a mismatch.
    const QByteArray targetProperty = change ? "changeHeight" : "setHeight";
    const QByteArray otherProperty = change ? "setHeight" : "changeHeight";
    const int targetOpen = change ? m_changeOpenHeight : m_setOpenHeight;
    const int otherOpen = change ? m_setOpenHeight : m_changeOpenHeight;

    auto fold = [this](const QByteArray& property, int from, int to, int ms,
                       QEasingCurve::Type easing) {
        // The dialog is only the first parent; addAnimation() passes the step to the group, which
        // deletes it.
        auto* step = new QPropertyAnimation(this, property);
        step->setDuration(ms);
        step->setStartValue(from);
        step->setEndValue(to);
        step->setEasingCurve(easing);
        return step;
    };
    auto* group = new QSequentialAnimationGroup(this);
    // An open target just shuts, in 200 ms. A shut target opens in 250 ms, but if the other list
    // is open that one shuts first, 450 ms in all. Running the steps in sequence keeps the two
    // lists from being open together.
    if (target->height() > 0) {
        group->addAnimation(
            fold(targetProperty, targetOpen, 0, kFoldShutMs, QEasingCurve::OutQuad));
    } else {
        if (other->height() > 0)
            group->addAnimation(
                fold(otherProperty, otherOpen, 0, kFoldShutMs, QEasingCurve::OutQuad));
        group->addAnimation(fold(targetProperty, 0, targetOpen, kFoldOpenMs, QEasingCurve::InQuad));
    }
    m_animating = true;
    connect(group, &QSequentialAnimationGroup::finished, this, [this, group] {
        m_animating = false;
        // Deleted later because the group is still emitting its own signal here. Its steps go with
        // it.
        group->deleteLater();
    });
    group->start();
}

void SetControlPatemetPrincipalAxisTLOWdg::on_pushButton_Change_clicked()
{
    togglePanel(1);
}

void SetControlPatemetPrincipalAxisTLOWdg::on_pushButton_Set_clicked()
{
    togglePanel(2);
}

void SetControlPatemetPrincipalAxisTLOWdg::on_pushButton_Calibrate_clicked()
{
    qDebug() << " on_pushButton_Calibrate_clicked:: ";
    emit sigCalibrate();
    closeDrawer();
}

void SetControlPatemetPrincipalAxisTLOWdg::on_pushButton_Drop_clicked()
{
    emit sigDrop();
    closeDrawer();
}

// Takes the part of the object name after the last underscore. A number is passed on whole, so
// "12" stays "12"; a word is cut to its last letter: Probe gives "e", Probe3d "d", Empty "y" and
// Laser "r". A new word entry therefore needs an ending not used yet. OtherTool asks the user for
// the number instead.
bool SetControlPatemetPrincipalAxisTLOWdg::entryCode(QPushButton* entry, std::string& code)
{
    const QStringList parts = entry->objectName().split(QLatin1Char('_'));
    if (parts.isEmpty())
        return false;
    const QString last = parts.last();
    if (last == QLatin1String("OtherTool")) {
        QInputDialog input;
        input.setWindowTitle(tr("Input"));
        input.setLabelText(tr("Input Tool Number"));
        input.setInputMode(QInputDialog::IntInput);
        input.setIntRange(0, 999);
        input.setIntValue(1);
        // The dialog creates its spin box for the integer mode, so this lookup has to follow
        // setInputMode().
        if (auto* box = input.findChild<QSpinBox*>())
            box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // On cancel the code is left untouched; the calling slot then emits nothing and the drawer
        // stays open.
        if (ModalSeam::execDialog(input) != QDialog::Accepted)
            return false;
        code = std::to_string(input.intValue());
        return true;
    }
    bool number = false;
    last.toInt(&number);
    if (number)
        code = last.toStdString();
    else
        code = last.isEmpty() ? std::string() : last.right(1).toStdString();
    return true;
}

void SetControlPatemetPrincipalAxisTLOWdg::onToolButtonClickedC()
{
    // sender() is null when the slot is called directly and not through a signal; the click is
    // then ignored.
    auto* entry = qobject_cast<QPushButton*>(sender());
    std::string code;
    if (!entry || !entryCode(entry, code))
        return;
    emit sigchangeTLO(code);
    closeDrawer();
}

void SetControlPatemetPrincipalAxisTLOWdg::onToolButtonClickedS()
{
    auto* entry = qobject_cast<QPushButton*>(sender());
    std::string code;
    if (!entry || !entryCode(entry, code))
        return;
    emit sigSetTLO(code);
    closeDrawer();
}

void SetControlPatemetPrincipalAxisTLOWdg::sltUpdateToolInfo(ToolInfo toolInfo)
{
    m_tlo->setText(QString::number(toolInfo.toolLengthOffset, 'f', 3));
    m_wp->setText(QString::number(toolInfo.voltage, 'f', 2) + QLatin1Char('V'));
}

// Looks in both lists and skips the one without such an entry, as with "Empty", which the change
// list lacks.
void SetControlPatemetPrincipalAxisTLOWdg::showEntry(const QString& suffix, bool shown)
{
    if (auto* entry = m_changeList->findChild<QPushButton*>(changeEntryName(suffix)))
        entry->setVisible(shown);
    if (auto* entry = m_setList->findChild<QPushButton*>(setEntryName(suffix)))
        entry->setVisible(shown);
}

// Probe and tools 1 to 6 are never touched here, so they show for every model. Model 4 adds tools
// 7 and 8, model 5 adds 7 to 12. Models 0 and 4 swap Laser and Other Tool for Empty and enable the
// WP row. Drop shows for 0, 4 and 5.
void SetControlPatemetPrincipalAxisTLOWdg::updateUIFromModel(const int& model)
{
    const bool qb1 = model == 0 || model == 4;
    const bool atc = model == 5;
    bool probe3d = model == 2 || model == 3 || model == 6;
    // For model 1 the entry shows when the status flag is clear. The flag is read only at this
    // moment, so a later change appears with the next call.
    if (model == 1)
        probe3d = !CNCStateManager::getInstance().getCurrentStatus().info.modelFlagBit2;
    m_drop->setVisible(qb1 || atc);
    m_wpTitle->setEnabled(qb1);
    m_wp->setEnabled(qb1);
    for (const char* name : {"Laser", "OtherTool"})
        showEntry(QLatin1String(name), !qb1);
    showEntry(QStringLiteral("Empty"), qb1);
    for (const char* name : {"7", "8"})
        showEntry(QLatin1String(name), model == 4 || atc);
    for (const char* name : {"9", "10", "11", "12"})
        showEntry(QLatin1String(name), atc);
    showEntry(QStringLiteral("Probe3d"), probe3d);
}
