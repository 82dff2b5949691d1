#pragma once
// The Device page's identity panel at the top of its navigation column: the
// connected machine's picture, name, link icon and state word, the link's
// progress text and the rename and disconnect buttons, or "No Device". A
// press on it opens the device list; the page watches it for that. Names and
// words come from the network or the machine: every label shows plain text.

#include "machine/transport/ConnectionType.h"

#include <QWidget>

class QLabel;
class QPushButton;
class TooltipLabel;

class DeviceIdentityPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceIdentityPanel(QWidget* parent = nullptr);

    // The chosen machine's name and link icon, with its rename and disconnect
    // buttons.
    void showDevice(const QString& name, ConnectionType type);
    void showName(const QString& name);
    void showPicture(int modelCode);
    // The look without a machine.
    void showNoDevice();
    // The state word in its colour (an empty word only empties the label).
    void setDeviceState(const QString& word);
    void setStateVisible(bool visible);
    // The link's progress ("Connecting..."), or none.
    void showConnectState(const QString& text);
    void hideConnectState();

    QString deviceName() const;
    QLabel* nameLabel() const;
    QLabel* stateLabel() const { return m_state; }
    QLabel* connectStateLabel() const { return m_connectState; }
    QLabel* pictureLabel() const { return m_picture; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* disconnectButton() const { return m_disconnect; }
    static QString typeIconStyleSheet(ConnectionType type);

private:
    QLabel* m_picture = nullptr;
    QLabel* m_typeIcon = nullptr;
    TooltipLabel* m_name = nullptr;
    QPushButton* m_rename = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_connectState = nullptr;
    QPushButton* m_disconnect = nullptr;
    QLabel* m_tipIcon = nullptr;
    // The whole name; the label may show it shortened.
    QString m_fullName;
};
