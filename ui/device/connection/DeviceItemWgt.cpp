#include "ui/device/connection/DeviceItemWgt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

namespace {

constexpr int kBadgeWidth = 50;

} // namespace

DeviceItemWgt::DeviceItemWgt(const QString& name, const ConnectionType& kind, const bool& found,
                             const bool& busy, const QString& state, QWidget* parent)
    : QWidget(parent), m_kind(kind)
{
    buildForm();
    m_lineEdit->setText(name);
    m_lineEdit->setReadOnly(true);
    m_lineEdit->setStyleSheet(
        QStringLiteral("QLineEdit:read-only {border: none; background: transparent;}"));
    showNameStart();
    // The name is only shown: it takes neither input nor focus.
    m_lineEdit->setEnabled(false);
    m_lblConnType->setStyleSheet(iconStyleSheet(kind, found, busy));
    setDeviceState(state);
    m_lblDeviceState->hide();
    m_btnImgDevRename->hide();
    m_btnImgDevDel->hide();
}

DeviceItemWgt::~DeviceItemWgt() = default;

void DeviceItemWgt::buildForm()
{
    setObjectName(QStringLiteral("DeviceItemWgt"));
    setWindowTitle(QStringLiteral("Form"));
    setMinimumSize(208, 38);
    setMaximumHeight(38);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(4);
    layout->setContentsMargins(8, 0, 8, 0);

    m_lblConnType = new QLabel(this);
    m_lblConnType->setObjectName(QStringLiteral("lblConnType"));
    m_lblConnType->setFixedSize(20, 20);
    layout->addWidget(m_lblConnType);

    m_lblDeviceState = new QLabel(this);
    m_lblDeviceState->setObjectName(QStringLiteral("lblDeviceState"));
    m_lblDeviceState->setFixedSize(6, 6);
    layout->addWidget(m_lblDeviceState);

    m_lblDeviceStateStr = new QLabel(this);
    m_lblDeviceStateStr->setObjectName(QStringLiteral("lblDeviceStateStr"));
    m_lblDeviceStateStr->setMaximumHeight(22);
    m_lblDeviceStateStr->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_lblDeviceStateStr);

    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setMaximumHeight(28);
    layout->addWidget(m_lineEdit);

    m_btnImgDevDel = new QPushButton(this);
    m_btnImgDevDel->setObjectName(QStringLiteral("btnImgDevDel"));
    m_btnImgDevDel->setFixedSize(16, 16);
    layout->addWidget(m_btnImgDevDel);

    m_btnImgDevRename = new QPushButton(this);
    m_btnImgDevRename->setObjectName(QStringLiteral("btnImgDevRename"));
    m_btnImgDevRename->setFixedSize(16, 16);
    layout->addWidget(m_btnImgDevRename);

    QMetaObject::connectSlotsByName(this);
}

QString DeviceItemWgt::iconStyleSheet(ConnectionType kind, bool found, bool busy)
{
    switch (kind) {
    case ConnectionType::BlueTooth:
        return QStringLiteral("image: url(:/images/ControlImage/BlueTooth.svg)");
    case ConnectionType::WiFi:
        if (!found)
            return QStringLiteral("image: url(:/images/ControlImage/deviceNotFind.svg)");
        return busy ? QStringLiteral("image: url(:/images/ControlImage/deviceBusy.svg)")
                    : QStringLiteral("image: url(:/images/ControlImage/wifi.svg)");
    case ConnectionType::USB:
    case ConnectionType::SerialPort:
        break;
    }
    return QStringLiteral("image: url(:/images/ControlImage/usb.svg)");
}

QString DeviceItemWgt::badgeStyleSheet(const QString& state)
{
    if (state == QLatin1String("Idle") || state == QLatin1String("Pause"))
        return QStringLiteral("background:#E3EFFF; color: #1777FC;");
    if (state == QLatin1String("Run") || state == QLatin1String("Hold"))
        return QStringLiteral("background:#E3F9EB; color: #18CB59;");
    if (state == QLatin1String("Home") || state == QLatin1String("Wait"))
        return QStringLiteral("background:#FFF2E4; color: #FF9122;");
    if (state == QLatin1String("Alarm"))
        return QStringLiteral("background:#FFF0F2; color: #FF4759;");
    if (state == QLatin1String("Tool"))
        return QStringLiteral("background:#E3F8F6; color: #12C3B4;");
    if (state == QLatin1String("Sleep"))
        return QStringLiteral("background:#EAEBEE; color: #A4A7AB;");
    return QString();
}

void DeviceItemWgt::setDeviceState(const QString& state)
{
    m_lblDeviceStateStr->setText(state);
    if (state.isEmpty()) {
        m_lblDeviceStateStr->setFixedWidth(0);
    } else {
        m_lblDeviceStateStr->setFixedWidth(kBadgeWidth);
        // A word without colours of its own keeps the badge's last ones.
        const QString colours = badgeStyleSheet(state);
        if (!colours.isEmpty())
            m_lblDeviceStateStr->setStyleSheet(colours);
    }
    showNameStart();
}

void DeviceItemWgt::setConnState(const bool& found, const bool& busy)
{
    if (m_kind == ConnectionType::WiFi)
        m_lblConnType->setStyleSheet(iconStyleSheet(m_kind, found, busy));
    showNameStart();
}

void DeviceItemWgt::setDisplayName(const QString& name)
{
    m_lineEdit->setText(name);
    showNameStart();
}

void DeviceItemWgt::setIsShowDeleteBtn(const bool& show)
{
    m_btnImgDevDel->setVisible(show);
}

void DeviceItemWgt::on_btnImgDevDel_clicked()
{
    emit sigDeleteDevice();
}

void DeviceItemWgt::showNameStart()
{
    m_lineEdit->setCursorPosition(0);
}
