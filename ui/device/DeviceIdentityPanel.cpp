#include "ui/device/DeviceIdentityPanel.h"

#include "ui/device/DeviceStateLook.h"
#include "widgets/TooltipLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kConnectStateWidth = 100;

QLabel* plainLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Machine names and words arrive from the network: never rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

DeviceIdentityPanel::DeviceIdentityPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("widget_Containers_Info"));
    setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(this);
    m_picture = plainLabel("lblDevicePic", this);
    m_picture->setFixedSize(48, 48);
    grid->addWidget(m_picture, 0, 0, 2, 1);

    auto* top = new QHBoxLayout;
    m_typeIcon = plainLabel("lblDevConnTypeIcon", this);
    m_typeIcon->setFixedSize(20, 20);
    top->addWidget(m_typeIcon);
    m_name = new TooltipLabel(this);
    m_name->setObjectName(QStringLiteral("lblDeviceName"));
    m_name->setTextFormat(Qt::PlainText);
    top->addWidget(m_name, 1);
    m_rename = new QPushButton(this);
    m_rename->setObjectName(QStringLiteral("btnImgDevRename"));
    m_rename->setFixedSize(25, 25);
    top->addWidget(m_rename);
    grid->addLayout(top, 0, 1);

    auto* bottom = new QHBoxLayout;
    m_state = plainLabel("lblDeviceState", this);
    m_state->setFixedSize(60, 20);
    m_state->setWordWrap(true);
    bottom->addWidget(m_state);
    m_connectState = plainLabel("lblConnectState", this);
    m_connectState->setMinimumWidth(kConnectStateWidth);
    bottom->addWidget(m_connectState);
    m_disconnect = new QPushButton(this);
    m_disconnect->setObjectName(QStringLiteral("btnImgDisconnectDev"));
    bottom->addWidget(m_disconnect);
    bottom->addStretch();
    grid->addLayout(bottom, 1, 1);

    m_tipIcon = plainLabel("lblConnTipIcon", this);
    grid->addWidget(m_tipIcon, 0, 2, 2, 1);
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
    m_rename->show();
    m_disconnect->show();
}

void DeviceIdentityPanel::showName(const QString& name)
{
    m_fullName = name;
    m_name->setText(name);
}

void DeviceIdentityPanel::showPicture(int modelCode)
{
    m_picture->setStyleSheet(device_look::pictureStyleSheet(modelCode));
}

void DeviceIdentityPanel::showNoDevice()
{
    showName(tr("No Device"));
    m_rename->hide();
    m_disconnect->hide();
    m_connectState->hide();
    m_state->clear();
    m_state->hide();
    showPicture(-1);
    m_typeIcon->setStyleSheet(QStringLiteral("image: none;"));
}

void DeviceIdentityPanel::setDeviceState(const QString& word)
{
    m_state->setText(word);
    if (word.isEmpty())
        return;
    const QString sheet = device_look::stateStyleSheet(word);
    if (!sheet.isEmpty())
        m_state->setStyleSheet(sheet);
}

void DeviceIdentityPanel::setStateVisible(bool visible)
{
    m_state->setVisible(visible);
}

void DeviceIdentityPanel::showConnectState(const QString& text)
{
    m_connectState->setText(text);
    // At least its usual width, so the row does not jump between the short
    // words, and never narrower than the word ("Reconnect Failed." and the
    // longer words of other languages).
    m_connectState->setMinimumWidth(
        std::max(kConnectStateWidth, m_connectState->sizeHint().width()));
    m_connectState->show();
}

void DeviceIdentityPanel::hideConnectState()
{
    m_connectState->hide();
}

QString DeviceIdentityPanel::deviceName() const
{
    return m_fullName;
}

QLabel* DeviceIdentityPanel::nameLabel() const
{
    return m_name;
}
