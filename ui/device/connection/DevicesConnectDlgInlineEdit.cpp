// Inline editing of the device list's rows: a row's name field made
// editable by a button of the row, its end, and a row deleted by a button
// of the row. The buttons are found through the sender, so a button of any
// row widget can be connected to these slots.
#include "ui/device/connection/DevicesConnectDlg.h"

#include "ui/device/connection/DeviceListRows.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// A row's name field is disabled while it only shows the name (a click on
// it then reaches the list, which connects): an edit enables it too, or no
// key would reach it.
void setNameEditable(QLineEdit* field, bool editable)
{
    field->setReadOnly(!editable);
    field->setEnabled(editable);
}

} // namespace

int DevicesConnectDlg::rowOfSendingButton() const
{
    auto* button = qobject_cast<QPushButton*>(sender());
    QWidget* row = button ? button->parentWidget() : nullptr;
    if (!row)
        return -1;
    for (int i = 0; i < m_listWidget->count(); ++i)
        if (m_listWidget->itemWidget(m_listWidget->item(i)) == row)
            return i;
    return -1;
}

void DevicesConnectDlg::endInlineEditing()
{
    m_pEditingLineEdit = nullptr;
    m_pEditingItem = nullptr;
}

void DevicesConnectDlg::sltRenameButtonClicked()
{
    const int row = rowOfSendingButton();
    if (row < 0)
        return;
    QListWidgetItem* item = m_listWidget->item(row);
    auto* field = m_listWidget->itemWidget(item)->findChild<QLineEdit*>();
    if (!field)
        return;
    if (m_pEditingLineEdit && m_pEditingLineEdit != field)
        setNameEditable(m_pEditingLineEdit, false);
    m_pEditingLineEdit = field;
    m_pEditingItem = item;
    setNameEditable(field, true);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void DevicesConnectDlg::sltEditingFinished()
{
    if (!m_pEditingLineEdit || !m_pEditingItem)
        return;
    QLineEdit* field = m_pEditingLineEdit;
    QListWidgetItem* item = m_pEditingItem;
    endInlineEditing();
    setNameEditable(field, false);
    // Compared by address only: the row may have gone meanwhile.
    const int row = m_rows->findItemIndex(item);
    if (row >= 0)
        emit sigDeviceRenamed(row, field->text());
}

void DevicesConnectDlg::sltDeleteButtonClicked()
{
    const int row = rowOfSendingButton();
    if (row < 0)
        return;
    QListWidgetItem* item = m_listWidget->item(row);
    emit sigDeviceDeleted(row);
    if (item == m_pEditingItem)
        endInlineEditing();
    removeRowAt(row);
}
