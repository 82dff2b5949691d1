#include "ui/device/connection/ControlFirmwareUpdate.h"

#include "base/AppSettings.h"
#include "ui/device/connection/ControlUpdateLogDlg.h"
#include "ui/device/connection/LoadingSpinner.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "widgets/NoticeText.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel* fixedLabel(const QString& text, int width, Qt::Alignment alignment, QWidget* parent,
                   const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedWidth(width);
    label->setAlignment(alignment);
    return label;
}

QPushButton* fixedButton(const QString& text, QWidget* parent, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(97, 32);
    return button;
}

struct ModelView
{
    const char* name;
    const char* picture;
};

// Names and pictures of the models the page knows; the others show no name
// and keep the previous picture.
ModelView modelView(int type)
{
    switch (type) {
    case MachineTypeQuenby:
        return {"Quenby", ":/images/Quenby.jpg"};
    case MachineTypeLisko:
        return {"Lisko", ":/images/Lisko.jpg"};
    case MachineTypeOrvik:
        return {"Orvik", ":/images/Orvik.jpg"};
    case MachineTypeOrvikPro:
        return {"Orvik Pro", ":/images/Orvik.jpg"};
    default:
        return {"", nullptr};
    }
}

} // namespace

ControlFirmwareUpdate::ControlFirmwareUpdate(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ControlFirmwareUpdate"));
    resize(1390, 595);
    setWindowTitle(tr("Form"));
    network = new QNetworkAccessManager(this);
    buildWidgets();
    __initUi();
}

ControlFirmwareUpdate::~ControlFirmwareUpdate()
{
    dropDownload();
}

void ControlFirmwareUpdate::buildWidgets()
{
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("widget_ControlFirmwareUpdate"));
    auto* column = new QVBoxLayout(container);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(26);
    column->setContentsMargins(0, 0, 0, column->contentsMargins().bottom());
    outer->addWidget(container);

    auto* heading = new QHBoxLayout;
    heading->setObjectName(QStringLiteral("horizontalLayout_2"));
    heading->setContentsMargins(40, 26, 0, 0);
    auto* title = new QLabel(tr("Firmware Update"), container);
    title->setObjectName(QStringLiteral("label"));
    title->setMinimumHeight(17);
    heading->addWidget(title);
    column->addLayout(heading);
    auto* line = new QLabel(container);
    line->setObjectName(QStringLiteral("label_line"));
    line->setFixedHeight(1);
    column->addWidget(line);

    auto* scroll = new QScrollArea(container);
    scroll->setObjectName(QStringLiteral("scrollArea_ControlFirmwareUpdate"));
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contentLayout = new QVBoxLayout(contents);
    contentLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(40, 24, 40, 40);
    scroll->setWidget(contents);
    column->addWidget(scroll, 1);

    infoRow = new QWidget(contents);
    infoRow->setObjectName(QStringLiteral("widget"));
    infoRow->setFixedHeight(180);
    auto* row = new QHBoxLayout(infoRow);
    row->setObjectName(QStringLiteral("horizontalLayout_6"));
    row->setContentsMargins(row->contentsMargins().left(), 0, row->contentsMargins().right(), 0);

    auto* picture = new QWidget(infoRow);
    picture->setObjectName(QStringLiteral("wgtMachinePic"));
    auto* pictureLayout = new QHBoxLayout(picture);
    pictureLayout->setObjectName(QStringLiteral("horizontalLayout_7"));
    pictureLayout->setContentsMargins(pictureLayout->contentsMargins().left(), 0,
                                      pictureLayout->contentsMargins().right(),
                                      pictureLayout->contentsMargins().bottom());
    deviceImage = new QLabel(picture);
    deviceImage->setObjectName(QStringLiteral("lab_DeviceImg"));
    deviceImage->setFixedSize(120, 120);
    pictureLayout->addWidget(deviceImage);

    QWidget* versions = buildVersionColumn(infoRow);
    QWidget* buttons = buildUpdateButtons(infoRow);

    row->addWidget(picture, 1);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(versions, 2);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(buttons, 2);
    row->setStretch(1, 1);
    row->setStretch(3, 1);
    contentLayout->addWidget(infoRow);

    lineScroll = new QLabel(contents);
    lineScroll->setObjectName(QStringLiteral("label_line_scroll"));
    lineScroll->setFixedHeight(1);
    contentLayout->addWidget(lineScroll);
    contentLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// The model, current and latest version lines, labels right of their
// captions.
QWidget* ControlFirmwareUpdate::buildVersionColumn(QWidget* parent)
{
    auto* versions = new QWidget(parent);
    versions->setObjectName(QStringLiteral("wgtVersion"));
    versions->setFixedWidth(260);
    auto* versionLayout = new QVBoxLayout(versions);
    versionLayout->setObjectName(QStringLiteral("verticalLayout_5"));
    versionLayout->setContentsMargins(versionLayout->contentsMargins().left(), 30,
                                      versionLayout->contentsMargins().right(), 30);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const struct
    {
        const char* layout;
        const char* name;
        const char* text;
        const char* data;
        QLabel** target;
    } lines[] = {
        {"horizontalLayout", "lblModel", QT_TR_NOOP("Current Model:"), "lblModelData", &modelData},
        {"horizontalLayout_3", "lblCurrentVersion", QT_TR_NOOP("Current Version:"),
         "lblCurrentVersionData", &currentVersionData},
        {"horizontalLayout_4", "lblLatestVersion", QT_TR_NOOP("Latest Version:"),
         "lblLatestVersionData", &latestVersionData},
    };
    for (const auto& entry : lines) {
        auto* line = new QHBoxLayout;
        line->setObjectName(QString::fromLatin1(entry.layout));
        line->setSpacing(10);
        line->addWidget(fixedLabel(tr(entry.text), 150, right, versions, entry.name));
        *entry.target = fixedLabel(QString(), 100, Qt::AlignCenter, versions, entry.data);
        line->addWidget(*entry.target);
        versionLayout->addLayout(line);
    }
    // "No server set" may take two lines of the narrow column.
    latestVersionData->setWordWrap(true);
    return versions;
}

// The busy mark and the four update buttons.
QWidget* ControlFirmwareUpdate::buildUpdateButtons(QWidget* parent)
{
    auto* buttons = new QWidget(parent);
    buttons->setObjectName(QStringLiteral("wgtBtns"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout_5"));
    buttonLayout->setContentsMargins(20, buttonLayout->contentsMargins().top(), 0,
                                     buttonLayout->contentsMargins().bottom());
    loadingPlace = new QWidget(buttons);
    loadingPlace->setObjectName(QStringLiteral("widgetLoading"));
    loadingPlace->setFixedSize(16, 16);
    buttonLayout->addWidget(loadingPlace);
    btnLatestVersion = fixedButton(tr("Latest Version"), buttons, "btnLatestVersion");
    btnMainURLUpdate = fixedButton(tr("Update"), buttons, "btnMainURLUpdate");
    btnLocalUpdate = fixedButton(tr("Local Update"), buttons, "btnLocalUpdate");
    btnUpdateNotes = fixedButton(tr("Release Notes"), buttons, "btnUpdateNotes");
    for (QPushButton* button : {btnLatestVersion, btnMainURLUpdate, btnLocalUpdate, btnUpdateNotes})
        buttonLayout->addWidget(button);
    return buttons;
}

void ControlFirmwareUpdate::__initUi()
{
    logDialog = new ControlUpdateLogDlg(this);
    connect(logDialog, &ControlUpdateLogDlg::sigOpenDownloadPage, this,
            &ControlFirmwareUpdate::sltOpenDownloadPage);
    connect(logDialog, &ControlUpdateLogDlg::sigSelectDownloadFirmware, this,
            &ControlFirmwareUpdate::sltSelectDownloadFirmware);
    connect(logDialog, &ControlUpdateLogDlg::sigCheckUpdateStartUp, this,
            &ControlFirmwareUpdate::sltCheckUpdateStartUp);
    connect(logDialog, &ControlUpdateLogDlg::sigControllerClicked, this,
            &ControlFirmwareUpdate::sltControllerClicked);
    connect(logDialog, &ControlUpdateLogDlg::sigFirmwareClicked, this,
            &ControlFirmwareUpdate::sltFirmwareClicked);
    connect(logDialog, &ControlUpdateLogDlg::sigUpdateURL, this,
            &ControlFirmwareUpdate::sltUpdateUrlClicked);
    connect(logDialog, &ControlUpdateLogDlg::sigClosed, this,
            &ControlFirmwareUpdate::sltUpdateLogDlgClosed);

    logDialog->setBtnDownloadEnabled(true);
    logDialog->setBtnUpdateEnabled(false);
    const int startUp = getConfigStartUpCheckUpdate();
    if (startUp != 0)
        logDialog->setCheckBoxStated(startUp);

    connect(btnLocalUpdate, &QPushButton::clicked, this,
            &ControlFirmwareUpdate::sltUpdateBtnOnClicked);
    connect(btnUpdateNotes, &QPushButton::clicked, this,
            &ControlFirmwareUpdate::sltUpdateNotesBtnOnClicked);
    connect(btnMainURLUpdate, &QPushButton::clicked, this,
            &ControlFirmwareUpdate::sltUrlUpdateBtnOnClicked);
    connect(btnLatestVersion, &QPushButton::clicked, this,
            &ControlFirmwareUpdate::sltLatestVersionOnClicked);

    __setVisibleInfo(false);
    btnMainURLUpdate->setEnabled(false);
    addresses = firmware_exchange::readServiceAddresses();
}

void ControlFirmwareUpdate::__setVisibleInfo(bool visible)
{
    infoRow->setVisible(visible);
    lineScroll->setVisible(visible);
}

void ControlFirmwareUpdate::__startLoading()
{
    if (!loading) {
        loading = new LoadingSpinner(loadingPlace);
        const int side = loadingPlace->height();
        loading->setMinimumSize(side, side);
        loading->setFixedSize(side, side);
    }
    loading->start();
}

void ControlFirmwareUpdate::__stopLoading()
{
    if (loading)
        loading->stop();
}

void ControlFirmwareUpdate::setName_Version(const MachineType& machineType, const QString& version)
{
    const ModelView view = modelView(machineType);
    if (view.picture)
        deviceImage->setStyleSheet(
            QStringLiteral("border-image:url(%1); border-radius: 8px;").arg(view.picture));
    modelData->setText(QString::fromLatin1(view.name));
    currentVersionData->setText(version);
    qDebug() << "# m_version_label = " << version;
    __setVisibleInfo(true);
}

void ControlFirmwareUpdate::setVersionInfo(const QString& version)
{
    qDebug() << "setVersionInfo";
    currentVersionData->setText(version);
    m_fwVersionOld = version;
    if (m_fwVersionNew.isEmpty())
        latestVersionData->setText(noServer ? noServerText() : QStringLiteral("******"));
    const bool available = firmware_exchange::updateAvailable(m_fwVersionOld, m_fwVersionNew);
    logDialog->setBtnUrlUpdateEnabled(available);
    btnMainURLUpdate->setEnabled(available);
    btnUpdateNotes->setEnabled(!m_fwVersionNew.isEmpty());
}

void ControlFirmwareUpdate::clearVersionInfo()
{
    m_fwVersionNew.clear();
    m_fwVersionOld.clear();
    __setVisibleInfo(false);
}

void ControlFirmwareUpdate::setUpdateButtonsEnabled(bool enabled)
{
    btnMainURLUpdate->setEnabled(
        enabled && firmware_exchange::updateAvailable(m_fwVersionOld, m_fwVersionNew));
    btnLocalUpdate->setEnabled(enabled);
}

void ControlFirmwareUpdate::cusSetEnabled(bool enabled)
{
    __setVisibleInfo(enabled);
    setEnabled(enabled);
}

void ControlFirmwareUpdate::tipForSuccess()
{
    const int answer =
        MyMessageBox::question(this, tr("Information"), tr("Confirm to reset machine?"),
                               QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) {
        qDebug() << "确认重启";
        emit sigResetFirmware();
    } else {
        qDebug() << "取消重启";
    }
    if (!m_savePath.isEmpty() && QFile::exists(m_savePath)) {
        QFile::remove(m_savePath);
        m_savePath.clear();
    }
}

void ControlFirmwareUpdate::sltOpenDownloadPage()
{
    const QString address = firmware_exchange::readDownloadPageAddress();
    auto* box = new MyMessageBox(this);
    box->setWindowTitle(tr("Information"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (address.trimmed().isEmpty()) {
        // No made-up page: the maker's address is a setting, empty until set.
        box->setText(tr("No download page is set for this installation."));
    } else if (BrowserSeam::openUrl(QUrl(address))) {
        delete box;
        return;
    } else {
        box->setText(tr("Failed to open the browser!"));
    }
    box->show();
}

QString ControlFirmwareUpdate::noServerText()
{
    return tr("No server set");
}

void ControlFirmwareUpdate::sltLatestVersionOnClicked()
{
    updatePost();
    if (noServer)
        MyMessageBox::information(
            this, tr("Information"),
            tr("No firmware update server is set for this installation, so the latest version "
               "cannot be looked up. A firmware file can still be installed with Local "
               "Update."));
}

void ControlFirmwareUpdate::sltUrlUpdateBtnOnClicked()
{
    sltUpdateUrlClicked();
}

void ControlFirmwareUpdate::sltUpdateBtnOnClicked()
{
    sltSelectDownloadFirmware();
}

void ControlFirmwareUpdate::sltUpdateNotesBtnOnClicked()
{
    ModalSeam::execDialog(*logDialog);
}

void ControlFirmwareUpdate::sltControllerClicked()
{
    logDialog->clear();
    __viewUpdateInfoControll(QString::fromLatin1(UITEM_Controller));
    logDialog->setPlainTextCursor();
}

void ControlFirmwareUpdate::sltFirmwareClicked()
{
    logDialog->clear();
    __viewUpdateInfoControll(QString::fromLatin1(UITEM_Firmware));
    logDialog->setPlainTextCursor();
}

void ControlFirmwareUpdate::__viewUpdateInfoControll(const QString& key)
{
    if (m_jsonUpdateFormateInfo.isEmpty()) {
        qDebug() << "#Error m_jsonUpdateFormateInfo is empty!";
        return;
    }
    const QJsonValue member = m_jsonUpdateFormateInfo.value(key);
    if (!member.isArray())
        return;
    for (const QJsonValue& value : member.toArray()) {
        const QJsonObject entry = value.toObject();
        const auto field = [&entry](const char* name) {
            return entry.value(QString::fromLatin1(name)).toVariant().toString();
        };
        logDialog->setPlainTextEditText(field(UITEM_Type) + QStringLiteral(": [") +
                                        field(UITEM_Version) + QStringLiteral("] [") +
                                        field(UITEM_Publish_Datetime) + QStringLiteral("]"));
        logDialog->setPlainTextEditText(field(UITEM_ReleaseNote));
        logDialog->setPlainTextEditText(QStringLiteral("\n"));
    }
}

void ControlFirmwareUpdate::sltCheckUpdateStartUp(int state)
{
    const auto settings = AppSettings::openConfig();
    const int value = state == Qt::Checked ? 1 : 0;
    settings->setValue(QStringLiteral("StartUpCheckUpdate/show_update"), value);
    settings->sync();
    if (value)
        qDebug() << "Start up need check update!" << AppSettings::configFile();
    else
        qDebug() << "no check up!";
}

int ControlFirmwareUpdate::getConfigStartUpCheckUpdate() const
{
    return AppSettings::openConfig()
        ->value(QStringLiteral("StartUpCheckUpdate/show_update"), 0)
        .toInt();
}

void ControlFirmwareUpdate::sltIsNeedUpdate(bool need)
{
    logDialog->setBtnUpdateEnabled(need);
}

void ControlFirmwareUpdate::sltIsNeedDownload(bool need)
{
    logDialog->setBtnDownloadEnabled(need);
}

void ControlFirmwareUpdate::sltUpdateLogDlgClosed()
{
}
