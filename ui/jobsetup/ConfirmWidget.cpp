/*
 * Builds a fixed-size modal question whose result code carries the answer. Confirming emits
 * sigConfirm and then ends with the stored command, while Cancel, Escape, Alt+F4 and closing the
 * window all end with Cancelled. The caller therefore sets the command before the dialog is
 * answered.
 */
#include "ui/jobsetup/ConfirmWidget.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmWidget::ConfirmWidget(QWidget* parent, const QString& text) : QDialog(parent)
{
    setWindowTitle(tr("Start probing"));
    setFixedSize(500, 180);

    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("ConfirmWidget_label"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);

    // The doubled ampersand shows as a single one; a lone one would mark a keyboard mnemonic.
    // modalRecord() returns the text with both.
    m_confirm = new QPushButton(tr("Confirm && Start"), this);
    m_confirm->setObjectName(QStringLiteral("btnMainConfirmWidget"));
    m_confirm->setFixedSize(130, 32);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnTxtCancel"));
    m_cancel->setFixedSize(104, 32);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(m_label);
    layout->addLayout(buttons);

    // The wizard's run request closes the run confirmation from a slot of
    // sigConfirm, so the signal goes first and the dialog ends after it.
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        emit sigConfirm();
        // The command is read after the directly connected slots have run, so one set by such a
        // slot still decides the result.
        done(m_command);
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(Cancelled); });
}

void ConfirmWidget::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void ConfirmWidget::setConfirmText(const QString& text)
{
    m_confirm->setText(text);
}

void ConfirmWidget::setText(const QString& text)
{
    m_label->setText(text);
}

// Without this call both buttons end the dialog with 15, and only sigConfirm tells a confirmation
// from a cancel.
void ConfirmWidget::setCurrentCommand(const CurrentCommand& command)
{
    m_command = command;
}

ModalSeam::BoxRecord ConfirmWidget::modalRecord() const
{
    ModalSeam::BoxRecord record;
    record.title = windowTitle();
    record.text = m_label->text();
    // Listed in the order the buttons stand in the layout, Cancel first.
    record.buttons << m_cancel->text() << m_confirm->text();
    return record;
}

void ConfirmWidget::keyPressEvent(QKeyEvent* event)
{
    const bool escape = event->key() == Qt::Key_Escape;
    // Alt must be the only modifier held; Ctrl+Alt+F4, for example, goes to the base handler.
    const bool altF4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier;
    if (escape || altF4) {
        // The base handler would reject (0) on Escape: the answer is
        // Cancelled whatever command was set.
        done(Cancelled);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ConfirmWidget::closeEvent(QCloseEvent* event)
{
    done(Cancelled);
    // Already hidden, so the base accepts the event without rejecting.
    QDialog::closeEvent(event);
}
