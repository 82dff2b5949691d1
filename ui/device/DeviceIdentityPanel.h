#pragma once
// The Device page's identity panel at the top of its navigation column: the
// connected machine's name and the icon of its link, or "No Device". A
// press on it opens the device list; the page watches it for that.

#include "machine/transport/ConnectionType.h"

#include <QWidget>

class QLabel;
class TooltipLabel;

class DeviceIdentityPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceIdentityPanel(QWidget* parent = nullptr);

    void showDevice(const QString& name, ConnectionType type);
    void showName(const QString& name);
    // The look without a machine.
    void showNoDevice();
    // The machine's state word, shown only while a ready machine reports one.
    void showState(const QString& state, bool visible);

    QString deviceName() const;
    QLabel* nameLabel() const;
    static QString typeIconStyleSheet(ConnectionType type);

private:
    QLabel* m_picture = nullptr;
    QLabel* m_typeIcon = nullptr;
    TooltipLabel* m_name = nullptr;
    QLabel* m_state = nullptr;
    // The whole name; the label may show it shortened.
    QString m_fullName;
};
