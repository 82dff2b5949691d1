#include "ui/device/connection/ControlWiFiConfig.h"

#include "machine/ble/BleWorker.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "ui/device/connection/BlufiKeySettingsFile.h"
#include "ui/device/connection/ClockTimer.h"
#include "ui/device/connection/IconDelegate.h"
#include "ui/device/connection/LoadingSpinner.h"
#include "ui/device/connection/UnclosableProgressDialog.h"
#include "widgets/MyMessageBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

ControlWiFiConfig::ControlWiFiConfig(FileSystemNetworkManager* networkManager, bool bluFi,
                                     QWidget* parent)
    : ControlWiFiConfig(networkManager, bluFi, UiClock::system(), parent)
{
}

ControlWiFiConfig::ControlWiFiConfig(FileSystemNetworkManager* networkManager, bool bluFi,
                                     std::shared_ptr<UiClock> uiClock, QWidget* parent)
    : QWidget(parent), manager(networkManager), clock(std::move(uiClock)), bluFiMode(bluFi)
{
    init();
    connectSignal();
}

void ControlWiFiConfig::init()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ControlWiFiConfig"));
    setWindowTitle(tr("WIFI Configuration"));
    resize(500, 400);
    setMinimumSize(500, 400);
    setMaximumSize(500, 500);

    auto* outer = new QVBoxLayout(this);
    lblStatus = new QLabel(tr("WIFI Configuration"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    outer->addWidget(lblStatus);
    separator = new QLabel(this);
    separator->setObjectName(QStringLiteral("label_separator"));
    separator->setFixedHeight(1);
    outer->addWidget(separator);
    stack = new QStackedWidget(this);
    stack->setObjectName(QStringLiteral("stackedWidget"));
    outer->addWidget(stack);

    auto* listPage = new QWidget(stack);
    listPage->setObjectName(QStringLiteral("page"));
    auto* listLayout = new QVBoxLayout(listPage);
    auto* prompt = new QLabel(tr("Please select the Wi-Fi network name to connect."), listPage);
    prompt->setObjectName(QStringLiteral("label"));
    prompt->setAlignment(Qt::AlignCenter);
    listLayout->addWidget(prompt);
    auto* listRow = new QHBoxLayout;
    listRow->addSpacing(100);
    list = new QListWidget(listPage);
    list->setObjectName(QStringLiteral("listWidget"));
    listRow->addWidget(list);
    listLayout->addLayout(listRow);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addStretch();
    btnTxtCancel = new QPushButton(tr("Cancel"), listPage);
    btnTxtCancel->setObjectName(QStringLiteral("btnTxtCancel"));
    btnTxtCancel->setMinimumSize(97, 32);
    cancelRow->addWidget(btnTxtCancel);
    cancelRow->addStretch();
    listLayout->addLayout(cancelRow);
    auto* bottom = new QHBoxLayout;
    btnRefresh = new QPushButton(tr("Refresh"), listPage);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setMinimumHeight(16);
    bottom->addWidget(btnRefresh);
    bottom->addStretch();
    labelProgress = new QLabel(tr("Progress..."), listPage);
    labelProgress->setObjectName(QStringLiteral("label_progress"));
    bottom->addWidget(labelProgress);
    spinner = new LoadingSpinner(listPage);
    spinner->setObjectName(QStringLiteral("widget_loading"));
    spinner->setMinimumSize(20, 20);
    spinner->setFixedSize(20, 20);
    bottom->addWidget(spinner);
    listLayout->addLayout(bottom);
    stack->addWidget(listPage);

    auto* passwordPage = new QWidget(stack);
    passwordPage->setObjectName(QStringLiteral("page_2"));
    auto* passwordLayout = new QVBoxLayout(passwordPage);
    auto* nameRow = new QHBoxLayout;
    labelIcon = new QLabel(passwordPage);
    labelIcon->setObjectName(QStringLiteral("label_icon"));
    labelIcon->setFixedSize(20, 20);
    nameRow->addWidget(labelIcon);
    labelWifi = new QLabel(tr("TextLabel"), passwordPage);
    labelWifi->setObjectName(QStringLiteral("label_wifi"));
    nameRow->addWidget(labelWifi);
    passwordLayout->addLayout(nameRow);
    password = new QLineEdit(passwordPage);
    password->setObjectName(QStringLiteral("lineEdit"));
    password->setPlaceholderText(tr("Please enter the WiFi password"));
    password->setMinimumSize(250, 32);
    passwordLayout->addWidget(password);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    btnTxtCancelConnect = new QPushButton(tr("Cancel"), passwordPage);
    btnTxtCancelConnect->setObjectName(QStringLiteral("btnTxtCancelConnect"));
    btnTxtCancelConnect->setMinimumSize(80, 32);
    buttons->addWidget(btnTxtCancelConnect);
    btnMainConnect = new QPushButton(tr("Connect"), passwordPage);
    btnMainConnect->setObjectName(QStringLiteral("btnMainConnect"));
    btnMainConnect->setMinimumSize(80, 32);
    buttons->addWidget(btnMainConnect);
    passwordLayout->addLayout(buttons);
    stack->addWidget(passwordPage);

    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    lblStatus->hide();
    separator->hide();

    BlufiClient::registerMetaTypes();
    list->setIconSize(QSize(20, 20));
    stack->setCurrentIndex(0);

    connectTimer = std::make_unique<ClockTimer>(clock, true, [this] { onConnectTimeout(); });
    if (bluFiMode) {
        watchdog = std::make_unique<ClockTimer>(clock, true, [this] { onBlufiWatchdogTimeout(); });
        startDelay = std::make_unique<ClockTimer>(clock, true, [this] { executeBleConnection(); });
        linkDownFallback =
            std::make_unique<ClockTimer>(clock, true, [this] { onLinkDownFallback(); });
        BleWorker::instance()->ensureStarted();
        blufi = BlufiClient::create(readBlufiKeySettings());
        blufi->moveToThread(BleWorker::instance()->thread());
        pollTimer = std::make_unique<ClockTimer>(clock, false, [this] { onCheckWiFiStatus(); });
    }
}

void ControlWiFiConfig::connectSignal()
{
    connect(stack, &QStackedWidget::currentChanged, this, &ControlWiFiConfig::onSwitchStackWidget);
    connect(btnTxtCancel, &QPushButton::clicked, this, &ControlWiFiConfig::onbtnTxtCancelClicked);
    connect(btnMainConnect, &QPushButton::clicked, this,
            &ControlWiFiConfig::onbtnMainConnectClicked);
    connect(btnTxtCancelConnect, &QPushButton::clicked, this,
            &ControlWiFiConfig::onbtnTxtConnectCancelClicked);
    connect(btnRefresh, &QPushButton::clicked, this, &ControlWiFiConfig::onbtnRefreshClicked);
    if (manager) {
        connect(manager, &FileSystemNetworkManager::wifiNetworksScanned, this,
                &ControlWiFiConfig::onWifiListReceived);
        connect(manager, &FileSystemNetworkManager::wifiConfigResult, this,
                &ControlWiFiConfig::onWifiConnectResult);
    }
    connect(list, &QListWidget::itemClicked, this, &ControlWiFiConfig::onItemClicked);
    if (bluFiMode && blufi) {
        connect(this, &ControlWiFiConfig::sigBleConnectRequest, blufi,
                &BlufiClient::connectToDevice, Qt::QueuedConnection);
        connect(this, &ControlWiFiConfig::sigBleDisconnectRequest, blufi,
                &BlufiClient::disconnectDevice, Qt::QueuedConnection);
        connect(this, &ControlWiFiConfig::sigSendWifiConfigRequest, blufi,
                &BlufiClient::postStaWifiInfo, Qt::QueuedConnection);
        connect(this, &ControlWiFiConfig::sigCheckWifiStatusRequest, blufi,
                &BlufiClient::checkWifiStatus, Qt::QueuedConnection);
        connect(blufi, &BlufiClient::logMessage, this, &ControlWiFiConfig::onLog);
        connect(blufi, &BlufiClient::connected, this, &ControlWiFiConfig::onBleConnected);
        connect(blufi, &BlufiClient::disconnected, this, &ControlWiFiConfig::onBleDisconnected);
        connect(blufi, &BlufiClient::securityNegotiated, this, &ControlWiFiConfig::onSecurityReady);
        connect(blufi, &BlufiClient::wifiListReceived, this,
                &ControlWiFiConfig::onBlufiWifiListReceived);
    }

    password->setEchoMode(QLineEdit::Password);
    auto* visibility = new QAction(QIcon(QStringLiteral(":/images/ObjectImage/checkBoxOff.svg")),
                                   QString(), password);
    visibility->setObjectName(QStringLiteral("actionPasswordVisibility"));
    password->addAction(visibility, QLineEdit::TrailingPosition);
    connect(visibility, &QAction::triggered, this, [this, visibility] {
        if (password->echoMode() == QLineEdit::Password) {
            password->setEchoMode(QLineEdit::Normal);
            visibility->setIcon(QIcon(QStringLiteral(":/images/ObjectImage/checkBoxOn.svg")));
        } else {
            password->setEchoMode(QLineEdit::Password);
            visibility->setIcon(QIcon(QStringLiteral(":/images/ObjectImage/checkBoxOff.svg")));
        }
    });
}

ControlWiFiConfig::~ControlWiFiConfig()
{
    if (pollTimer)
        pollTimer->stop();
    connectTimer->stop();
    if (watchdog)
        watchdog->stop();
    if (startDelay)
        startDelay->stop();
    if (linkDownFallback)
        linkDownFallback->stop();
    if (bluFiMode && blufi) {
        blufi->abort();
        disconnect(blufi, nullptr, this, nullptr);
        if (!linkDown)
            BleWorker::instance()->runForBleObject(
                blufi, [client = blufi] { client->disconnectDevice(); });
        blufi->deleteLater();
    }
}

void ControlWiFiConfig::setHide(bool hide)
{
    hideFlag = hide;
    btnTxtCancel->setVisible(!hide);
    labelProgress->setVisible(!hide);
}

void ControlWiFiConfig::setLoadingState(const QString& text, bool)
{
    labelProgress->setText(text);
}

void ControlWiFiConfig::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!bluFiMode)
        onbtnRefreshClicked();
}

void ControlWiFiConfig::closeEvent(QCloseEvent* event)
{
    // After a cancel the window waits for the link to go down, so that
    // the next attempt never meets a half-open link.
    if (cancelled && !linkDown) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ControlWiFiConfig::startRefresh()
{
    spinner->start();
    list->clear();
    btnRefresh->setEnabled(false);
}

void ControlWiFiConfig::onbtnRefreshClicked()
{
    startRefresh();
    if (bluFiMode && blufi) {
        QMetaObject::invokeMethod(blufi, "requestWifiScan", Qt::QueuedConnection);
        return;
    }
    if (manager)
        manager->scanWiFiNetworks();
}

void ControlWiFiConfig::useIconDelegate()
{
    QAbstractItemDelegate* previous = list->itemDelegate();
    list->setItemDelegate(new IconDelegate(20, this));
    if (previous && previous->parent() == this)
        previous->deleteLater();
}

void ControlWiFiConfig::onWifiListReceived(QList<WiFiNetwork> networks)
{
    list->clear();
    btnRefresh->setEnabled(true);
    useIconDelegate();
    for (const WiFiNetwork& network : networks) {
        const QString ssid = QString::fromStdString(network.ssid);
        auto* item =
            new QListWidgetItem(QIcon(network.encrypted ? QStringLiteral(":/images/wifi_lock.svg")
                                                        : QStringLiteral(":/images/wifi.svg")),
                                ssid);
        item->setData(Qt::UserRole, ssid);
        item->setData(Qt::UserRole + 1, network.encrypted);
        item->setData(Qt::UserRole + 2, network.connected);
        list->addItem(item);
    }
    spinner->stop();
}

void ControlWiFiConfig::onItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    btnMainConnect->setEnabled(true);
    stack->setCurrentIndex(1);
    labelWifi->setText(item->text());
    selectedSsid = item->data(Qt::UserRole).toString();
    needsPassword = item->data(Qt::UserRole + 1).toBool();
    labelIcon->setStyleSheet(needsPassword ? QStringLiteral("image: url(:/images/wifi_lock.svg)")
                                           : QStringLiteral("image: url(:/images/wifi.svg)"));
}

void ControlWiFiConfig::onSwitchStackWidget(int index)
{
    if (index == 1) {
        btnRefresh->hide();
        btnTxtCancel->hide();
        labelProgress->hide();
    } else if (index == 0) {
        btnRefresh->show();
        btnTxtCancel->setVisible(!hideFlag);
        labelProgress->setVisible(!hideFlag);
    }
    password->clear();
}

void ControlWiFiConfig::onbtnTxtConnectCancelClicked()
{
    stack->setCurrentIndex(0);
}

void ControlWiFiConfig::onbtnMainConnectClicked()
{
    if (selectedSsid.isEmpty()) {
        MyMessageBox::warning(this, tr("Warning"), tr("SSID cannot be empty."));
        return;
    }
    const QString secret = password->text();
    if (needsPassword && secret.isEmpty()) {
        MyMessageBox::information(nullptr, tr("Info"), tr("Please input password!"));
        return;
    }
    if (!progress) {
        progress = new UnclosableProgressDialog(this);
        progress->setCancelButton(nullptr);
        progress->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        progress->setWindowModality(Qt::WindowModal);
        progress->setRange(0, 0);
        progress->setMinimumDuration(0);
    }
    progress->setLabelText(tr("Connecting WiFi\uff0cPlease waiting..."));
    progress->show();

    if (bluFiMode) {
        btnMainConnect->setEnabled(false);
        if (blufi) {
            emit sigSendWifiConfigRequest(selectedSsid, secret);
            pollCounter = 0;
            pollTimer->start(kPollIntervalMs);
        }
    } else if (manager) {
        manager->connectToWiFi(selectedSsid.toUtf8().toStdString(), secret.toUtf8().toStdString());
    }
    connectTimer->start(kConnectTimeoutMs);
}

void ControlWiFiConfig::connectBlufiWiFi(const QString& ssid, const QString& pwd)
{
    if (!blufi)
        return;
    emit sigSendWifiConfigRequest(ssid, pwd);
    pollCounter = 0;
    pollTimer->start(kPollIntervalMs);
}

void ControlWiFiConfig::onWifiConnectResult(int type, bool success, QString message)
{
    connectTimer->stop();
    if (progress)
        progress->close();
    if (type == 1) {
        if (success) {
            MyMessageBox::information(this, tr("Connect WiFi Success"), message);
            close();
        } else {
            MyMessageBox::warning(this, tr("Connect WiFi Failed"), message);
        }
        return;
    }
    if (success) {
        MyMessageBox::information(this, tr("Disconnect WiFi Success"), message);
        close();
    } else {
        MyMessageBox::warning(this, tr("Disconnect WiFi Failed"), message);
    }
}

void ControlWiFiConfig::onConnectTimeout()
{
    if (progress)
        progress->close();
    MyMessageBox::warning(this, tr("timeout"), tr("Operation Timeout\n"));
}
