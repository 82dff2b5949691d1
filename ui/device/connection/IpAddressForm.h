#pragma once
// The form of the typed-address dialog: a prompt, the address field and
// the Cancel and Connect buttons, built on a given host widget. Connect is
// enabled only for a whole IPv4 address, four numbers of 0 to 255: a
// shorter text would be read as another host ("192.168" as 192.0.0.168).

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

struct IpAddressForm
{
    QLineEdit* lineEdit = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnMainConnect = nullptr;

    static IpAddressForm build(QWidget* host);
    // Four dotted numbers of 0 to 255, nothing else.
    static bool isCompleteAddress(const QString& text);
};
