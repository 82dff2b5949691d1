#include "ui/device/DeviceIdentityPanel.h"

#include "widgets/TooltipLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

DeviceIdentityPanel::DeviceIdentityPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("widget_Containers_Info"));
    setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(this);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("lblDevicePic"));
    m_picture->setFixedSize(48, 48);
    grid->addWidget(m_picture, 0, 0, 2, 1);

    auto* top = new QHBoxLayout;
    m_typeIcon = new QLabel(this);
    m_typeIcon->setObjectName(QStringLiteral("lblDevConnTypeIcon"));
    m_typeIcon->setFixedSize(20, 20);
    top->addWidget(m_typeIcon);
    m_name = new TooltipLabel(this);
    m_name->setObjectName(QStringLiteral("lblDeviceName"));
    top->addWidget(m_name, 1);
    grid->addLayout(top, 0, 1);

    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblDeviceState"));
    m_state->setFixedSize(60, 20);
    m_state->setWordWrap(true);
    grid->addWidget(m_state, 1, 1);
    showNoDevice();
}

QString DeviceIdentityPanel::typeIconStyleSheet(ConnectionType type)
{
    switch (type) {
    case ConnectionType::BlueTooth:
        return QStringLiteral("image: url(:/images/ControlImage/BlueTooth.svg)");
    case ConnectionType::WiFi:
        return QStringLiteral("image: url(:/images/ControlImage/wifi.svg)");
    default:
        return QStringLiteral("image: url(:/images/ControlImage/usb.svg)");
    }
}

void DeviceIdentityPanel::showDevice(const QString& name, ConnectionType type)
{
    showName(name);
    m_typeIcon->setStyleSheet(typeIconStyleSheet(type));
}

void DeviceIdentityPanel::showName(const QString& name)
{
    m_fullName = name;
    m_name->setText(name);
}

void DeviceIdentityPanel::showNoDevice()
{
    showName(tr("No Device"));
    m_typeIcon->setStyleSheet(QStringLiteral("image: none;"));
    m_state->clear();
    m_state->hide();
}

void DeviceIdentityPanel::showState(const QString& state, bool visible)
{
    m_state->setText(state);
    m_state->setVisible(visible);
}

QString DeviceIdentityPanel::deviceName() const
{
    return m_fullName;
}

QLabel* DeviceIdentityPanel::nameLabel() const
{
    return m_name;
}
