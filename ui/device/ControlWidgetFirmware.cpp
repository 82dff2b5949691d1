// The firmware page's requests carried out on the machine: the firmware
// upload, the update badge, the reset and the loop that follows the
// machine through its upgrade (FirmwareUpgradeWatch), and the machine's
// Wi-Fi name.

#include "ui/device/ControlWidget.h"

#include "machine/control/MachineController.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "widgets/UiClock.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtDebug>

#include <functional>
#include <utility>

namespace {

constexpr int kMaxMachineNameLength = 23;

// The machine stores its name in a configuration line: a control
// character would end the line and the command early.
bool isStorableMachineName(const QString& name)
{
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

} // namespace

void ControlWidget::wireFirmwarePage()
{
    connect(firmware, &ControlFirmwareUpdate::sigUpdateFirmware, this,
            &ControlWidget::sltUpdateFirmware);
    connect(firmware, &ControlFirmwareUpdate::sigUpdateFirmwareFromByteArray, this,
            &ControlWidget::sltUpdateFirmwareByteArray);
    connect(firmware, &ControlFirmwareUpdate::sigControlFirmware_isNeedUpdate, this,
            &ControlWidget::sltControlFirmwareUpdate);
    connect(firmware, &ControlFirmwareUpdate::sigResetFirmware, this,
            &ControlWidget::sltResetFirmware);
    connect(identity->renameButton(), &QPushButton::clicked, this,
            &ControlWidget::on_btnImgDevRename_clicked);
    // A confirmed firmware upload: the firmware page asks whether to reset.
    connect(fileHandlers, &FileStorageRequests::firmwareUploaded, firmware,
            &ControlFirmwareUpdate::tipForSuccess);
    // An opened machine file shows on the control panel.
    connect(fileHandlers, &FileStorageRequests::selectedFileArrived, this,
            [this] { setCurrentPage(0); });
}

FirmwareUpgradePage ControlWidget::firmwareUpgradePage()
{
    FirmwareUpgradePage page;
    page.widget = this;
    page.controller = [this] { return controller; };
    page.startTimer = [this](int milliseconds, std::function<void()> beat) {
        const int id = clock->startTimer(milliseconds, std::move(beat));
        pendingTimers.insert(id);
        return id;
    };
    page.stopTimer = [this](int id) {
        clock->stopTimer(id);
        pendingTimers.remove(id);
    };
    page.later = [this](int milliseconds, std::function<void()> step) {
        later(milliseconds, std::move(step));
    };
    page.modelInfoReceived = [this] { return m_bModelInfoReceived; };
    page.forgetModelInfo = [this] { m_bModelInfoReceived = false; };
    return page;
}

void ControlWidget::setResetLoopTiming(int startDelayMs, int intervalMs)
{
    resetLoop->setTiming(startDelayMs, intervalMs);
}

void ControlWidget::sltUpdateFirmware(QString filePath)
{
    machineController();
    fileHandlers->setUploadPurpose(UploadPurpose::Firmware);
    fileHandlers->startUpload(filePath, QStringLiteral("/sd/gcodes/"), QString(),
                              UploadPurpose::Firmware);
}

void ControlWidget::sltUpdateFirmwareByteArray(QByteArray fileData)
{
    machineController();
    fileHandlers->uploadByteArray(fileData);
}

void ControlWidget::sltControlFirmwareUpdate(bool need)
{
    auto* badge = findChild<QLabel*>(QStringLiteral("label_Update_Icon"));
    if (!need) {
        if (badge)
            badge->setStyleSheet(QString());
        return;
    }
    if (badge)
        badge->setStyleSheet(QStringLiteral("border-radius:3px;background-color:#FF4759;"));
    emit sigControlFirmwareUpdate();
}

void ControlWidget::sltResetFirmware()
{
    resetLoop->start();
}

void ControlWidget::sltResetFirmwareLoop()
{
    resetLoop->beat();
}

void ControlWidget::changeMachineWifiName(const QString& name)
{
    if (!controller)
        return;
    const QString command = QStringLiteral("config-set sd wifi.machine_name %1").arg(name);
    controller->executeCommand(command.toUtf8().toStdString(), false);
}

void ControlWidget::on_btnImgDevRename_clicked()
{
    QDialog dialog(this);
    auto* form = new QWidget(&dialog);
    form->setObjectName(QStringLiteral("RenameWidget"));
    auto* outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(form);
    dialog.resize(400, 114);
    dialog.setWindowTitle(QCoreApplication::translate("RenameWidget", "Rename"));
    auto* column = new QVBoxLayout(form);
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto* editRow = new QHBoxLayout;
    editRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto* edit = new QLineEdit(form);
    edit->setObjectName(QStringLiteral("lineEdit"));
    edit->setMinimumSize(200, 32);
    edit->setFixedHeight(32);
    editRow->addStretch();
    editRow->addWidget(edit);
    editRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    auto makeButton = [form](const char* name, const char* label) {
        auto* button = new QPushButton(QCoreApplication::translate("RenameWidget", label), form);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumSize(97, 32);
        button->setFixedHeight(32);
        button->setAutoDefault(false);
        return button;
    };
    QPushButton* cancel = makeButton("btnCancel", "Cancel");
    QPushButton* ok = makeButton("btnMainOK", "OK");
    buttonRow->addStretch();
    buttonRow->addWidget(cancel);
    buttonRow->addWidget(ok);
    column->addLayout(editRow);
    column->addLayout(buttonRow);

    edit->setText(identity->deviceName());
    edit->setMaxLength(kMaxMachineNameLength);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto confirm = [this, &dialog, edit] {
        const QString name = edit->text();
        if (name.isEmpty()) {
            MyMessageBox::warning(&dialog, tr("Warning"), tr("The name is not empty!"));
            return;
        }
        if (!isStorableMachineName(name)) {
            MyMessageBox::warning(&dialog, tr("Warning"),
                                  tr("The name contains characters the machine cannot store."));
            return;
        }
        changeMachineWifiName(name);
        MyMessageBox::information(&dialog, tr("information"),
                                  tr("Rename success. Restart device and Brenwick required."));
        dialog.accept();
    };
    connect(ok, &QPushButton::clicked, &dialog, confirm);
    connect(edit, &QLineEdit::returnPressed, &dialog, confirm);
    ModalSeam::execDialog(dialog);
}
