#include "ui/device/connection/DevicesConnectDlg.h"

#include "machine/control/MachineController.h"
#include "machine/discovery/DeviceDiscoveryService.h"
#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/UsbPresenceService.h"
#include "ui/device/connection/AddDeviceDlg.h"
#include "ui/device/connection/ClockTimer.h"
#include "ui/device/connection/ControlWiFiConfig.h"
#include "ui/device/connection/DeviceListRows.h"
#include "ui/device/connection/KnownMachineStore.h"
#include "ui/device/connection/MachineNameQuery.h"
#include "widgets/MyMessageBox.h"

#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

constexpr int kWidth = 290;

} // namespace

DevicesConnectDlg::DevicesConnectDlg(QWidget* parent, const DeviceLinkSettings& settings)
    : QDialog(parent), m_settings(settings), m_store(std::make_unique<KnownMachineStore>())
{
    buildForm();
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    installEventFilter(this);
    m_rows = new DeviceListRows(m_listWidget, this);
    connect(m_rows, &DeviceListRows::deleteRequested, this, &DevicesConnectDlg::sltDeleteDevice);
    connect(m_rows, &DeviceListRows::cleared, this, &DevicesConnectDlg::endInlineEditing);
    connect(m_listWidget, &QListWidget::itemClicked, this, &DevicesConnectDlg::sltConnectDevice);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &DevicesConnectDlg::on_btnSearch_clicked);
    makeAddDeviceDialog();
    KnownMachineStore::initDatabase();
    m_btnSearch->hide();
    connect(this, &DevicesConnectDlg::sigUpdateDeviceInfo, this,
            &DevicesConnectDlg::sltUpdateDeviceInfo);

    m_pRefreshTimer = new QTimer(this);
    connect(m_pRefreshTimer, &QTimer::timeout, this, &DevicesConnectDlg::sltRefreshDeviceList);
    m_pRefreshTimer->start(m_settings.refreshIntervalMs);

    setUiClock(UiClock::system());
    connect(&m_usbDetailWatcher, &QFutureWatcher<QList<QUsbDeviceInfo>>::finished, this,
            &DevicesConnectDlg::finishUsbDetailsRefresh);
}

DevicesConnectDlg::~DevicesConnectDlg()
{
    qDebug() << "~DevicesConnectDlg";
    m_bClosing = true;
    m_bStopScan = true;
    m_pRefreshTimer->stop();
    m_scanLoop.quitLoop();
    if (m_scanFuture.isRunning()) {
        qDebug() << "Waiting for background scan task to finish safely...";
        m_scanFuture.waitForFinished();
    }
    emit sigClosing();
    // Without a parent of its own the add-device dialog is this one's.
    if (m_addDlg && !m_addDlg->parent())
        delete m_addDlg;
}

void DevicesConnectDlg::buildForm()
{
    setObjectName(QStringLiteral("DevicesConnectDlg"));
    setWindowTitle(QStringLiteral("Form"));
    resize(kWidth, 420);
    setMinimumSize(kWidth, 255);
    setMaximumWidth(kWidth);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(12);
    outer->setContentsMargins(0, 16, 0, 16);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setObjectName(QStringLiteral("verticalLayout"));
    bodyLayout->setSpacing(12);
    bodyLayout->setContentsMargins(8, 0, 8, 0);
    outer->addWidget(body);

    auto* header = new QWidget(body);
    header->setObjectName(QStringLiteral("widget_2"));
    header->setMinimumHeight(30);
    header->setMaximumHeight(32);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setObjectName(QStringLiteral("horizontalLayout"));
    headerLayout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(tr("My Devices"), header);
    title->setObjectName(QStringLiteral("label"));
    headerLayout->addWidget(title);
    m_lineEdit = new QLineEdit(header);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setFixedHeight(30);
    headerLayout->addWidget(m_lineEdit);
    m_btnSearch = new QPushButton(header);
    m_btnSearch->setObjectName(QStringLiteral("btnSearch"));
    m_btnSearch->setMinimumSize(20, 20);
    m_btnSearch->setMaximumSize(25, 25);
    m_btnSearch->setAutoDefault(false);
    headerLayout->addWidget(m_btnSearch);
    bodyLayout->addWidget(header);

    m_listWidget = new QListWidget(body);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    bodyLayout->addWidget(m_listWidget);

    m_btnAddDevice = new QPushButton(tr("Add Device"), body);
    m_btnAddDevice->setObjectName(QStringLiteral("btnBrdrAddDevice"));
    m_btnAddDevice->setMinimumHeight(32);
    m_btnAddDevice->setAutoDefault(false);
    bodyLayout->addWidget(m_btnAddDevice);
    m_btnWifiConfig = new QPushButton(tr("WIFI Configuration"), body);
    m_btnWifiConfig->setObjectName(QStringLiteral("btnBrdrWifiConfig"));
    m_btnWifiConfig->setFixedHeight(32);
    m_btnWifiConfig->setAutoDefault(false);
    bodyLayout->addWidget(m_btnWifiConfig);
    auto* refreshUsb = new QPushButton(tr("Refresh USB Device Name"), body);
    refreshUsb->setObjectName(QStringLiteral("btnBrdrRefreshUSB"));
    refreshUsb->setFixedHeight(32);
    refreshUsb->hide();
    bodyLayout->addWidget(refreshUsb);

    QMetaObject::connectSlotsByName(this);
}

void DevicesConnectDlg::setMachineDetector(MachineDetector* detector)
{
    m_detector = detector;
    if (m_discovery)
        m_discovery->setMachineDetector(detector);
}

MachineDetector* DevicesConnectDlg::detector()
{
    if (!m_detector) {
        m_ownDetector = std::make_unique<MachineDetector>(m_settings);
        m_detector = m_ownDetector.get();
    }
    return m_detector;
}

void DevicesConnectDlg::setDeviceDiscoveryService(std::shared_ptr<DeviceDiscoveryService> service)
{
    m_discovery = std::move(service);
    // One socket hears the machines for every listener.
    if (m_discovery && !m_discovery->sharesDetector())
        m_discovery->setMachineDetector(detector());
}

void DevicesConnectDlg::setMachineController(MachineController* controller)
{
    QObject::disconnect(m_pendingIpConnection);
    m_controller = controller;
    if (m_controller)
        m_pendingIpConnection =
            connect(m_controller, &MachineController::initSequenceFinished, this,
                    [this](bool success) { finishPendingIPConnect(success); });
    watchPresenceService();
}

void DevicesConnectDlg::setWifiConfigEnable(bool enable)
{
    m_btnWifiConfig->setEnabled(enable);
}

void DevicesConnectDlg::on_btnBrdrWifiConfig_clicked()
{
    if (!m_controller)
        return;
    if (!m_controller->isConnected()) {
        MyMessageBox::warning(this, tr("Warning"), tr("Please connect to machine first."));
        return;
    }
    // Top-level and application-modal; it deletes itself when closed.
    auto* setup = new ControlWiFiConfig(m_controller->fileSystemManager(), false);
    setup->setHide(true);
    setup->show();
    close();
}

void DevicesConnectDlg::setDatabaseLoaded(bool loaded)
{
    m_store->setDatabaseLoaded(loaded);
}

const QVector<DevicesConnectDlg::DeviceInfo>& DevicesConnectDlg::knownDevices() const
{
    return m_store->knownDevices();
}

const QVector<DevicesConnectDlg::DeviceInfo>& DevicesConnectDlg::deviceList() const
{
    return m_rows->entries();
}

bool DevicesConnectDlg::isBackgroundScanRunning() const
{
    return m_scanFuture.isRunning();
}

void DevicesConnectDlg::sltRefreshDeviceList()
{
    if (m_bWirelessScan.load())
        return;
    if (m_scanFuture.isRunning()) {
        qDebug() << "Background scan is already running, skipping...";
        return;
    }
    m_bStopScan = false;
    m_rows->beginRefresh();
    if (!m_store->isDatabaseLoaded()) {
        if (!m_store->loadKnownDevices())
            return;
        qDebug() << "Device list loaded from database with" << m_store->knownDevices().size()
                 << "devices";
    }
    m_rows->entries() = m_store->knownDevices();
    if (m_discovery)
        appendDiscoveredUsbAndSerial();
    if (m_controller && m_discovery && presenceService()) {
        mergeDiscoveredUsbDetails();
        syncUsbDevices();
    }
    on_btnSearch_clicked();
    startBackgroundScan();
}

void DevicesConnectDlg::startBackgroundScan()
{
    MachineDetector* shared = detector();
    if (!shared->ensureBound()) {
        qDebug() << "Background scan: the announcement port cannot be bound";
        return;
    }
    // The job reads a copy; only this thread touches the known list, and the
    // findings come back here.
    QVector<QPair<QString, QString>> known;
    for (const DeviceInfo& info : m_store->knownDevices())
        known.append({info.strDeviceName, info.strDevAddress});
    const int windowMs = m_settings.discoveryMs;
    m_scanFuture = QtConcurrent::run(QThreadPool::globalInstance(), [this, shared, known,
                                                                     windowMs] {
        const PresenceScanResult result =
            runPresenceScan(shared, known, windowMs, m_bStopScan, m_scanLoop);
        if (!result.completed || m_bClosing.load())
            return;
        m_candidates.replace(result.unknown);
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                if (m_bClosing.load())
                    return;
                for (const PresenceFinding& finding : result.known) {
                    if (finding.found) {
                        const auto& records = m_store->knownDevices();
                        const auto record = std::find_if(
                            records.cbegin(), records.cend(), [&finding](const DeviceInfo& info) {
                                return info.strDeviceName == finding.name;
                            });
                        if (record != records.cend() && record->strDevAddress != finding.address)
                            m_store->updateDeviceIPInDatabase(finding.name, finding.address);
                        m_store->notePresence(finding.name, true, finding.busy);
                    }
                    emit sigUpdateDeviceInfo(finding.name, finding.address, finding.found,
                                             finding.busy, finding.state);
                }
            },
            Qt::QueuedConnection);
    });
}

void DevicesConnectDlg::stopBackgroundScan()
{
    m_bStopScan = true;
    m_scanLoop.quitLoop();
}

void DevicesConnectDlg::sltUpdateDeviceInfo(const QString& strDeviceName, const QString& strIP,
                                            const bool& bFindInWifi, const bool& bBusy,
                                            const QString& strDeviceState)
{
    m_rows->updateDeviceInfo(strDeviceName, strIP, bFindInWifi, bBusy, strDeviceState);
}

void DevicesConnectDlg::sltUpdateDeviceState(const QString& strName, const bool& bBusy,
                                             const QString& strDeviceState)
{
    m_rows->updateDeviceState(strName, bBusy, strDeviceState);
}

void DevicesConnectDlg::sltUpdateDeviceIP(const QString& strDeviceName, const QString& strIP)
{
    m_rows->updateDeviceIP(strDeviceName, strIP);
}

void DevicesConnectDlg::on_btnSearch_clicked()
{
    m_rows->rebuild(m_lineEdit->text());
}

void DevicesConnectDlg::sltConnectDevice(QListWidgetItem* item)
{
    close();
    if (!item || m_rows->findItemIndex(item) < 0)
        return;
    const DeviceInfo row = DeviceListRows::infoOfItem(item);
    if (row.emConnType != ConnectionType::WiFi) {
        emit sigDeviceConnected(row.strDevAddress, row.emConnType, row.strDeviceName);
        return;
    }
    m_pRefreshTimer->stop();
    stopBackgroundScan();
    m_scanFuture.waitForFinished();

    QString newIP;
    MachineNameQuery query(*detector(), m_bClosing);
    const bool resolved = query.resolveDeviceIPByName(row.strDeviceName, row.strDevAddress, newIP,
                                                      m_settings.resolveTimeoutMs);
    if (resolved && !m_bClosing.load()) {
        const bool connected =
            emit sigDeviceConnected(newIP, ConnectionType::WiFi, row.strDeviceName);
        if (connected && newIP != row.strDevAddress) {
            m_store->updateDeviceIPInDatabase(row.strDeviceName, newIP);
            sltUpdateDeviceIP(row.strDeviceName, newIP);
        }
    } else if (!resolved && !row.strDevAddress.isEmpty() && !m_bClosing.load()) {
        emit sigDeviceConnected(row.strDevAddress, ConnectionType::WiFi, row.strDeviceName);
    }
    if (!m_bClosing.load())
        m_pRefreshTimer->start(m_settings.refreshIntervalMs);
}

void DevicesConnectDlg::sltDeleteDevice(QListWidgetItem* item)
{
    qDebug() << "sltDeleteDevice";
    const int index = m_rows->findItemIndex(item);
    if (index < 0)
        return;
    const QString name = item->data(DeviceListRows::NameRole).toString();
    qDebug() << "sltDeleteDevice" << index << name;
    m_store->deleteDeviceFromSQL(name);
    // The view lets the row's widget go later, so the press that got here
    // finishes on a live widget.
    delete m_listWidget->takeItem(index);
}

bool DevicesConnectDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QPoint global = static_cast<QMouseEvent*>(event)->screenPos().toPoint();
        if (!rect().contains(mapFromGlobal(global)) && !m_ignoreRect.contains(global)) {
            qDebug() << "eventFilter"
                     << "out dlg ";
            emit sigPopupClosed();
            close();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DevicesConnectDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), 8, 8);
    painter.fillPath(path, Qt::white);
    painter.setPen(
        QPen(QColor(QStringLiteral("#EAEBEE")), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(path);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void DevicesConnectDlg::resizeEvent(QResizeEvent* event)
{
    if (event->size().width() == kWidth) {
        QDialog::resizeEvent(event);
        return;
    }
    resize(kWidth, event->size().height());
}

void DevicesConnectDlg::closeEvent(QCloseEvent* event)
{
    m_usbDetailTimer->stop();
    emit sigPopupClosed();
    QDialog::closeEvent(event);
}

void DevicesConnectDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_controller && presenceService()) {
        presenceService()->requestScan(false);
        syncUsbDevices();
        scheduleUsbDetailsRefresh();
    }
    QTimer::singleShot(0, this, [this] {
        adjustSize();
        if (width() != kWidth)
            resize(kWidth, height());
    });
}

void DevicesConnectDlg::resetSize()
{
    setMinimumWidth(kWidth);
    setMaximumWidth(kWidth);
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    adjustSize();
    resize(kWidth, height());
}
