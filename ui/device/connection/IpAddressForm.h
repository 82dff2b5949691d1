#pragma once
// The form of the typed-address dialog: a prompt, the address field, the
// reason a typed text is refused, and the Cancel and Connect buttons,
// built on a given host widget. The field takes any text as typed; Connect
// is enabled only for a machine address (TypedMachineAddress), and
// anything else shows why not below the field.

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

struct IpAddressForm
{
    QLineEdit* lineEdit = nullptr;
    QLabel* lblAddressProblem = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnMainConnect = nullptr;

    static IpAddressForm build(QWidget* host);
};
