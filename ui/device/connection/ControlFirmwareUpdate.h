#pragma once
// The firmware update page of the Device side: the connected machine's
// picture, model and versions, and four buttons: ask the firmware-update
// service for the latest release, update online, update from a local file,
// and show the release notes. The control page builds it, drives it from
// the machine connection and uploads what its two hand-over signals carry.
//
// The exchange with the service lives in ControlFirmwareUpdateExchange.cpp
// and its pure rules in FirmwareExchangeRules; everything runs on the
// user-interface thread. A download is written beside "firmware.bin" and
// becomes that file only once its MD5 matched; the verified bytes leave
// through sigUpdateFirmwareFromByteArray.

#include "ui/device/connection/FirmwareExchangeRules.h"
#include "ui/device/connection/MachineType.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class ControlUpdateLogDlg;
class LoadingSpinner;
class QLabel;
class QNetworkAccessManager;
class QProgressDialog;
class QPushButton;
class QSaveFile;

class ControlFirmwareUpdate : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* UITEM_Controller = "Controller";
    static constexpr const char* UITEM_Firmware = "Firmware";
    static constexpr const char* UITEM_Publish_Datetime = "Publish_Datetime";
    static constexpr const char* UITEM_ReleaseNote = "ReleaseNote";
    static constexpr const char* UITEM_Type = "Type";
    static constexpr const char* UITEM_Version = "Version";
    static constexpr int CONN_WIFI = 0;

    struct Timings
    {
        int probeTimeoutMs = 5000;
        int checkTimeoutMs = 30000;
    };

    explicit ControlFirmwareUpdate(QWidget* parent = nullptr);
    ~ControlFirmwareUpdate() override;

    void setTimings(const Timings& timings) { timing = timings; }

    QString model() const { return m_model; }
    void setModel(const QString& value) { m_model = value; }
    QString factoryCode() const { return m_factoryCode; }
    void setFactoryCode(const QString& value) { m_factoryCode = value; }
    QString probeAddress() const { return m_probeAddress; }
    void setProbeAddress(const QString& value) { m_probeAddress = value; }
    QString ctlVersionOld() const { return m_ctlVersionOld; }
    void setCtlVersionOld(const QString& value) { m_ctlVersionOld = value; }
    QString fwVersionOld() const { return m_fwVersionOld; }
    void setFwVersionOld(const QString& value) { m_fwVersionOld = value; }
    QString fwVersionNew() const { return m_fwVersionNew; }
    void setFwVersionNew(const QString& value) { m_fwVersionNew = value; }
    QString saveFwVersion() const { return m_saveFwVersion; }
    void setSaveFwVersion(const QString& value) { m_saveFwVersion = value; }
    // The open link's kind: CONN_WIFI for a network link, anything else USB.
    void setConnectionKind(int kind) { connectionKind = kind; }
    int connectionKindValue() const { return connectionKind; }

    void setName_Version(const MachineType& machineType, const QString& version);
    void setVersionInfo(const QString& version);
    void clearVersionInfo();
    void setUpdateButtonsEnabled(bool enabled);
    void cusSetEnabled(bool enabled);
    void tipForSuccess();
    int getConfigStartUpCheckUpdate() const;

    // The exchange.
    void updatePost();
    void updateUrl();
    bool pingResult(const QString& url);
    QString sendGetRequestValue(const QUrl& url, int timeoutMs);
    QNetworkProxy __getProxyFromEnv() const;
    QString __getOsVersion() const;
    static QByteArray __swapCase(const QByteArray& data);
    static QByteArray __base64Decode(const QString& text);
    QJsonDocument __decodeAndParseData(const QByteArray& data) const;
    static QString generateByteArrayMD5(const QByteArray& data);
    // Throws std::runtime_error when the file cannot be read.
    static QString generateLoclaFileMD5(const QString& path);
    QByteArray getDownloadedByteArray() const { return downloadBuffer; }

    QStringList serviceAddresses() const { return addresses; }
    QString chosenAddress() const { return chosen; }
    QString savePath() const { return m_savePath; }
    QJsonObject lastAnswer() const { return m_jsonUpdateFormateInfo; }
    ControlUpdateLogDlg* updateLogDialog() const { return logDialog; }
    LoadingSpinner* spinner() const { return loading; }
    bool isChecking() const { return probing || checkReply; }
    bool isDownloading() const { return downloadReply; }

signals:
    void sigUpdateFirmware(QString filePath);
    void sigUpdateFirmwareFromByteArray(QByteArray fileData);
    void sigControlFirmware_isNeedUpdate(bool need);
    void sigResetFirmware();

public slots:
    void sltUpdatesPostFinished();
    void sltUpdateUrlClicked();
    void onDownloadReadyRead();
    void onDownloadProgress(qint64 received, qint64 total);
    void onDownloadFinished();
    void onDownloadError(QNetworkReply::NetworkError code);
    void sltSelectDownloadFirmware();
    void sltOpenDownloadPage();
    void sltLatestVersionOnClicked();
    void sltUrlUpdateBtnOnClicked();
    void sltUpdateBtnOnClicked();
    void sltUpdateNotesBtnOnClicked();
    void sltControllerClicked();
    void sltFirmwareClicked();
    void sltCheckUpdateStartUp(int state);
    void sltIsNeedUpdate(bool need);
    void sltIsNeedDownload(bool need);
    void sltUpdateLogDlgClosed();

private:
    void buildWidgets();
    QWidget* buildVersionColumn(QWidget* parent);
    QWidget* buildUpdateButtons(QWidget* parent);
    void __initUi();
    static QString noServerText();
    void __setVisibleInfo(bool visible);
    void __startLoading();
    void __stopLoading();
    void __viewUpdateInfoControll(const QString& key);
    void __processCacheData();
    void applyProxy();
    // Ends a running download: its reply is silenced and aborted, its
    // unverified file discarded.
    void dropDownload();
    void failDownload(const QString& reason);
    void closePreparing();
    firmware_exchange::MachineFacts currentFacts();

    Timings timing;
    QString m_model;
    QString m_factoryCode;
    QString m_probeAddress;
    int connectionKind = CONN_WIFI;
    QString m_ctlVersionOld = QStringLiteral("0.9.14");
    QString m_fwVersionOld;
    QString m_fwVersionNew;
    QString m_saveFwVersion;
    QString serialNumber;
    QStringList systemTime;
    QStringList addresses;
    QString chosen;
    QJsonObject m_jsonUpdateFormateInfo;
    QString downloadAddress;
    QString expectedMd5;
    QString m_savePath;
    std::unique_ptr<QSaveFile> downloadFile;
    QByteArray downloadBuffer;
    QPointer<QNetworkReply> downloadReply;
    QPointer<QNetworkReply> checkReply;
    QString downloadRefusal;
    bool probing = false;
    // The last check found no service address to ask.
    bool noServer = false;
    bool checkTimedOut = false;
    bool checkOversized = false;
    QPointer<QProgressDialog> preparing;
    QProgressDialog* progress = nullptr;
    QNetworkAccessManager* network = nullptr;
    LoadingSpinner* loading = nullptr;
    ControlUpdateLogDlg* logDialog = nullptr;

    QWidget* infoRow = nullptr;
    QLabel* lineScroll = nullptr;
    QLabel* deviceImage = nullptr;
    QLabel* modelData = nullptr;
    QLabel* currentVersionData = nullptr;
    QLabel* latestVersionData = nullptr;
    QWidget* loadingPlace = nullptr;
    QPushButton* btnLatestVersion = nullptr;
    QPushButton* btnMainURLUpdate = nullptr;
    QPushButton* btnLocalUpdate = nullptr;
    QPushButton* btnUpdateNotes = nullptr;
};
