/*
 * Builds a fixed-size window-modal notice whose text can change while it stands, and swallows the
 * user's ways of closing it.
 */
#include "ui/device/MachineWaitDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

MachineWaitDialog::MachineWaitDialog(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MachineWaitDialog"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedSize(360, 120);
    auto* column = new QVBoxLayout(this);
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("label_machineWait"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    column->addWidget(m_label);
}

void MachineWaitDialog::setText(const QString& text)
{
    m_label->setText(text);
}

QString MachineWaitDialog::text() const
{
    return m_label->text();
}

void MachineWaitDialog::closeEvent(QCloseEvent* event)
{
    // A close() from code is refused here as well; accept() or done() can still end the dialog
    // with a result.
    event->ignore();
}

void MachineWaitDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is stopped before QDialog sees it, which would answer with reject(); other keys keep
    // their usual handling.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
