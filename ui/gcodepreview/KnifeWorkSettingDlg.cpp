/*
 * Shows a pop-up list with one checkbox per row and reports the ids whose box is unchecked.
 * setToolList and setToolPathList refill the rows without emitting; user changes pass through the
 * checkbox handlers, which adjust the other boxes and end in __UpdateAndEmit. While code sets
 * boxes itself, the shared updating flag makes the handlers return at once, so one action leads to
 * one signal.
 */
#include "ui/gcodepreview/KnifeWorkSettingDlg.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

const QString kToggleName = QStringLiteral("checkBox_KnifeWorkSettingDlg");

} // namespace

KnifeWorkSettingDlg::KnifeWorkSettingDlg(QWidget* parent) : QWidget(parent)
{
    // The signal carries this enum, and a queued connection needs its type registered under this
    // name.
    qRegisterMetaType<KnifeWorkSettingDlg::DisplayMode>("KnifeWorkSettingDlg::DisplayMode");
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KnifeWorkSettingDlg"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Form"));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("widget"));
    auto* horizontalLayout = new QHBoxLayout(header);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    label = new QLabel(tr("All"), header);
    label->setObjectName(QStringLiteral("label"));
    checkBox = new QCheckBox(header);
    checkBox->setObjectName(QStringLiteral("checkBox"));
    horizontalLayout->addWidget(label);
    horizontalLayout->addStretch();
    horizontalLayout->addWidget(checkBox);
    verticalLayout->addWidget(header);
    listWidget = new QListWidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    verticalLayout->addWidget(listWidget);
    // Connects the on_checkBox_ and on_listWidget_ slots by object name. It must run after the
    // children are named and before __InitUi renames checkBox, or the "All" box would not be
    // connected.
    QMetaObject::connectSlotsByName(this);
    __InitUi();
    resize(160, 268);
    setObjectName(QStringLiteral("KnifeWorkSettingDlgWidget"));
}

void KnifeWorkSettingDlg::__InitUi()
{
    // The header box takes the same object name as the row boxes; connections already made are not
    // affected.
    checkBox->setObjectName(kToggleName);
    setWindowFlags(windowFlags() | Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::NoDropShadowWindowHint);
}

void KnifeWorkSettingDlg::setToolList(const std::vector<int>& tools, QMap<int, QString> toolNames)
{
    displayMode = Tools;
    __Clear();
    const QFontMetrics metrics(label->font());
    for (const int tool : tools) {
        // A tool missing from the map gives an empty name, and its row then reads just "T3".
        const QString name = toolNames.value(tool);
        const QString text = !toolNames.isEmpty() && !name.isEmpty()
                                 ? QStringLiteral("T%1(%2)").arg(tool).arg(name)
                                 : QStringLiteral("T%1").arg(tool);
        // Eliding in the middle keeps the tool number at the start and the end of a long name
        // visible.
        addWidgetForList(metrics.elidedText(text, Qt::ElideMiddle, 220), tool, false);
    }
    setFixedWidth(300);
}

void KnifeWorkSettingDlg::setToolPathList(const std::vector<ToolPathInfo>& toolPaths,
                                          QMap<int, ToolPathInfo> headerToolPaths)
{
    displayMode = ToolPaths;
    __Clear();
    const QFontMetrics metrics(label->font());
    for (const ToolPathInfo& path : toolPaths) {
        QString text = QString::fromStdString(path.name);
        if (!headerToolPaths.isEmpty()) {
            // The header's record is looked up by toolpath number, and its name is added only when
            // it is not empty.
            const auto found = headerToolPaths.constFind(path.number);
            if (found != headerToolPaths.constEnd() && !found->name.empty())
                text += QStringLiteral(" : ") + QString::fromStdString(found->name);
        }
        addWidgetForList(metrics.elidedText(text, Qt::ElideMiddle, 320), path.number, false);
    }
    setFixedWidth(400);
}

// Gives the texts as displayed, so a long name comes back elided.
QStringList KnifeWorkSettingDlg::rowTexts() const
{
    QStringList texts;
    for (int i = 0; i < listWidget->count(); ++i)
        if (QWidget* row = listWidget->itemWidget(listWidget->item(i)))
            if (auto* text = row->findChild<QLabel*>())
                texts.append(text->text());
    return texts;
}

void KnifeWorkSettingDlg::addWidgetForList(const QString& text, int id, bool checked)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 2, 5, 2);
    auto* rowLabel = new QLabel(text, row);
    auto* toggle = new QCheckBox(row);
    // Set before the connect below, so the initial state does not reach the handler.
    toggle->setChecked(checked);
    // The id travels with the box as a property; __UpdateAndEmit reads it back from there.
    toggle->setProperty("id", id);
    toggle->setObjectName(kToggleName);
    connect(toggle, &QCheckBox::stateChanged, this,
            &KnifeWorkSettingDlg::__OnSingleCheckBoxStateChanged);
    layout->addWidget(rowLabel);
    layout->addStretch();
    layout->addWidget(toggle);
    // These pointers do not own the boxes, which live and die with their row, so the list must be
    // emptied together with listWidget.
    rowCheckBoxes.append(toggle);
    auto* item = new QListWidgetItem;
    // The view does not size an item from its widget, so the row height has to be given here.
    item->setSizeHint(QSize(110, 40));
    listWidget->insertItem(listWidget->count(), item);
    // The item must already be in the list; the list then takes ownership of the row.
    listWidget->setItemWidget(item, row);
}

void KnifeWorkSettingDlg::__Clear()
{
    // Clearing "All" would otherwise run its handler and emit for a list that is just being
    // refilled.
    updating = true;
    listWidget->clear();
    rowCheckBoxes.clear();
    checkBox->setChecked(false);
    updating = false;
}

void KnifeWorkSettingDlg::__UpdateAndEmit()
{
    if (updating)
        return;
    QVector<int> active;
    // A checked box means hidden, so unchecked ones are collected: with ids 1, 2 and 3 and only 2
    // checked, the signal carries 1 and 3. With all checked it carries an empty list.
    for (QCheckBox* toggle : rowCheckBoxes)
        if (!toggle->isChecked())
            active.append(toggle->property("id").toInt());
    emit sigSelectionChanged(active, displayMode);
}

void KnifeWorkSettingDlg::__OnSingleCheckBoxStateChanged(int state)
{
    if (updating)
        return;
    // One slot serves all rows, so sender() tells which box changed.
    auto* changed = qobject_cast<QCheckBox*>(sender());
    if (state == Qt::Checked) {
        // Checking one row unchecks the others. Without the flag, each of those changes would
        // enter this slot again and emit its own signal.
        updating = true;
        for (QCheckBox* toggle : rowCheckBoxes)
            if (toggle != changed)
                toggle->setChecked(false);
        // With several rows, one hidden row is not all of them, so "All" is cleared.
        if (rowCheckBoxes.size() > 1)
            checkBox->setChecked(false);
        updating = false;
    }
    // With a single row, that row and "All" mean the same, so "All" follows it.
    if (rowCheckBoxes.size() == 1) {
        updating = true;
        checkBox->setChecked(state != Qt::Unchecked);
        updating = false;
    }
    __UpdateAndEmit();
}

void KnifeWorkSettingDlg::on_checkBox_stateChanged(int state)
{
    if (updating)
        return;
    // The rows change silently, so the owner gets one signal for the whole list and not one per
    // row.
    updating = true;
    for (QCheckBox* toggle : rowCheckBoxes)
        toggle->setChecked(state == Qt::Checked);
    updating = false;
    __UpdateAndEmit();
}

void KnifeWorkSettingDlg::on_listWidget_itemClicked(QListWidgetItem* item)
{
    QWidget* row = listWidget->itemWidget(item);
    if (!row)
        return;
    // Flipping the box fires its stateChanged, so a click on the row follows the same rules as a
    // click on the box.
    if (auto* toggle = row->findChild<QCheckBox*>())
        toggle->setChecked(!toggle->isChecked());
}

void KnifeWorkSettingDlg::resetToAll()
{
    // An empty list emits nothing; otherwise the signal is sent with all ids, even if nothing was
    // hidden.
    if (rowCheckBoxes.isEmpty())
        return;
    updating = true;
    checkBox->setChecked(false);
    for (QCheckBox* toggle : rowCheckBoxes)
        toggle->setChecked(false);
    updating = false;
    __UpdateAndEmit();
}

void KnifeWorkSettingDlg::__updateHeight()
{
    int height = 0;
    for (int i = 0; i < listWidget->count(); ++i)
        height += listWidget->item(i)->sizeHint().height();
    listWidget->setMinimumHeight(height);
    listWidget->setMaximumHeight(height);
    adjustSize();
}
