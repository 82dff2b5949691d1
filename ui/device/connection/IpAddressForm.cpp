#include "ui/device/connection/IpAddressForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kAddressPattern = QStringLiteral(
    "^((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$");

} // namespace

bool IpAddressForm::isCompleteAddress(const QString& text)
{
    static const QRegularExpression whole(kAddressPattern);
    return whole.match(text).hasMatch();
}

IpAddressForm IpAddressForm::build(QWidget* host)
{
    IpAddressForm form;
    host->setWindowTitle(QStringLiteral("Form"));
    host->resize(400, 146);
    auto* outer = new QVBoxLayout(host);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    auto* prompt =
        new QLabel(QObject::tr("Please enter the device's IP address and click Connect."), host);
    prompt->setObjectName(QStringLiteral("label"));
    prompt->setMinimumHeight(20);
    prompt->setMaximumHeight(25);
    outer->addWidget(prompt);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    fieldRow->addStretch();
    form.lineEdit = new QLineEdit(host);
    form.lineEdit->setObjectName(QStringLiteral("lineEdit"));
    form.lineEdit->setMinimumSize(200, 32);
    form.lineEdit->setFixedHeight(32);
    // Partial input on the way to an address is accepted while typing; a
    // fifth group or a number above 255 is not.
    form.lineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(kAddressPattern), form.lineEdit));
    fieldRow->addWidget(form.lineEdit);
    fieldRow->addStretch();
    outer->addLayout(fieldRow);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addStretch();
    form.btnCancel = new QPushButton(QObject::tr("Cancel"), host);
    form.btnCancel->setObjectName(QStringLiteral("btnCancel"));
    form.btnCancel->setMinimumSize(97, 32);
    form.btnCancel->setFixedHeight(32);
    buttons->addWidget(form.btnCancel);
    form.btnMainConnect = new QPushButton(QObject::tr("Connect"), host);
    form.btnMainConnect->setObjectName(QStringLiteral("btnMainConnect"));
    form.btnMainConnect->setMinimumSize(97, 32);
    form.btnMainConnect->setFixedHeight(32);
    form.btnMainConnect->setEnabled(false);
    buttons->addWidget(form.btnMainConnect);
    buttons->addStretch();
    outer->addLayout(buttons);

    QPushButton* connectButton = form.btnMainConnect;
    QObject::connect(form.lineEdit, &QLineEdit::textChanged, connectButton,
                     [connectButton](const QString& text) {
                         connectButton->setEnabled(isCompleteAddress(text));
                     });
    return form;
}
