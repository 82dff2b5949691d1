/*
 * A modal box built once in the constructor, which then ends in one of two ways. The confirm
 * button goes through onBtnOkClicked(), which announces the answer and accepts; the second button
 * and forceClose() reject. Key and close events keep QDialog's own handling, so Escape and the
 * title bar's close button reject as well.
 */
#include "ui/device/BlockingConfirmDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BlockingConfirmDialog::BlockingConfirmDialog(const QString& title, const QString& message,
                                             const QString& confirmText, const QString& cancelText,
                                             QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    // CustomizeWindowHint drops the platform's default title bar buttons, so just the hints listed
    // here apply.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("BlockingDialog"));
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(30, 30, 30, 30);
    m_message = new QLabel(message, this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    QFont font = m_message->font();
    font.setPointSize(12);
    m_message->setFont(font);
    layout->addWidget(m_message);

    auto makeButton = [this](const QString& text, const char* name) {
        auto* button = new QPushButton(text, this);
        button->setMinimumSize(120, 40);
        button->setCursor(Qt::PointingHandCursor);
        button->setObjectName(QString::fromLatin1(name));
        // QDialog would otherwise make a button the default one, and Enter could confirm unseen.
        button->setAutoDefault(false);
        return button;
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    row->addStretch();
    m_confirm = makeButton(confirmText, "btnMain_BlockingConfirm");
    connect(m_confirm, &QPushButton::clicked, this, &BlockingConfirmDialog::onBtnOkClicked);
    row->addWidget(m_confirm);
    // Without a text m_cancel stays null, so callers of cancelButton() must check it.
    if (!cancelText.isEmpty()) {
        m_cancel = makeButton(cancelText, "btnTxt_BlockingCancel");
        connect(m_cancel, &QPushButton::clicked, this, &BlockingConfirmDialog::onBtnCancelClicked);
        row->addWidget(m_cancel);
    }
    row->addStretch();
    layout->addLayout(row);
    setMinimumWidth(350);
}

BlockingConfirmDialog::~BlockingConfirmDialog() = default;

void BlockingConfirmDialog::setMessage(const QString& text)
{
    m_message->setText(text);
}

QString BlockingConfirmDialog::message() const
{
    return m_message->text();
}

void BlockingConfirmDialog::forceClose()
{
    reject();
}

void BlockingConfirmDialog::onBtnOkClicked()
{
    // Directly connected receivers run while the dialog is still open; finished() follows from
    // accept(), so a confirm is known before the close is.
    emit confirmed();
    accept();
}

void BlockingConfirmDialog::onBtnCancelClicked()
{
    reject();
}

void BlockingConfirmDialog::keyPressEvent(QKeyEvent* event)
{
    QDialog::keyPressEvent(event);
}

void BlockingConfirmDialog::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}
