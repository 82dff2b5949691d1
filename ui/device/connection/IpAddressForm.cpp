/*
 * Builds the address dialog's widgets on the host and returns pointers to those the caller needs.
 * The host owns the widgets, so the pointers hold only as long as it lives. One connection keeps
 * the Connect button and the problem label in step with the typed text; the clicks of both buttons
 * are left for the caller to connect.
 */
#include "ui/device/connection/IpAddressForm.h"

#include "ui/device/connection/TypedMachineAddress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

IpAddressForm IpAddressForm::build(QWidget* host)
{
    IpAddressForm form;
    // The window's title bar names what the dialog is for, not the form's
    // designer default.
    host->setWindowTitle(QObject::tr("Connect by IP Address"));
    host->resize(400, 176);
    // This installs the layout on the host, which must not have one yet.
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
    // This raises the minimum width of 200 set above to 260, as the later call wins.
    form.lineEdit->setMinimumWidth(260);
    form.lineEdit->setPlaceholderText(QObject::tr("192.168.1.20 or 192.168.1.20:2222"));
    fieldRow->addWidget(form.lineEdit);
    fieldRow->addStretch();
    outer->addLayout(fieldRow);

    form.lblAddressProblem = new QLabel(host);
    form.lblAddressProblem->setObjectName(QStringLiteral("lblAddressProblem"));
    form.lblAddressProblem->setWordWrap(true);
    form.lblAddressProblem->setAlignment(Qt::AlignCenter);
    form.lblAddressProblem->setStyleSheet(QStringLiteral("color: #E5484D;"));
    // A hidden label takes no room in the layout, so the form has no gap until a problem shows.
    form.lblAddressProblem->hide();
    outer->addWidget(form.lblAddressProblem);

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
    // textChanged does not fire for the initial empty field, so the disabled state must be set
    // here.
    form.btnMainConnect->setEnabled(false);
    buttons->addWidget(form.btnMainConnect);
    buttons->addStretch();
    outer->addLayout(buttons);

    // The lambda copies these pointers, since form is a local that is gone once build returns.
    QPushButton* connectButton = form.btnMainConnect;
    QLabel* problem = form.lblAddressProblem;
    QObject::connect(form.lineEdit, &QLineEdit::textChanged, connectButton,
                     [connectButton, problem](const QString& text) {
                         const TypedMachineAddress address = TypedMachineAddress::read(text);
                         // Validity and message are set separately: an invalid address with an
                         // empty problem leaves Connect disabled and the label hidden.
                         connectButton->setEnabled(address.valid);
                         problem->setText(address.problem);
                         problem->setVisible(!address.problem.isEmpty());
                     });
    return form;
}
