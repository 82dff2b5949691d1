// The control panel's own confirmation box, the spare wizard page of its
// task page, the raw status packets it is offered but reads elsewhere, and
// the header check no load depends on.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "ui/device/BlockingConfirmDialog.h"
#include "ui/device/GCodeHeaderCheck.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "widgets/ModalSeam.h"

#include <QStackedWidget>
#include <QVBoxLayout>

bool ControlWidgetDisplayPanel::execBlockingDialog(const QString& title, const QString& text,
                                                   const QString& confirmText,
                                                   const QString& cancelText)
{
    BlockingConfirmDialog dialog(title, text, confirmText, cancelText, this);
    bool confirmed = false;
    connect(&dialog, &BlockingConfirmDialog::confirmed, this, [&confirmed] { confirmed = true; });
    ModalSeam::BoxRecord record;
    record.title = title;
    record.text = text;
    record.buttons << confirmText;
    if (!cancelText.isEmpty())
        record.buttons << cancelText;
    ModalSeam::execBox(dialog, record);
    // Only the confirm button counts: an accepted result alone (a close by
    // the program, an answer without a press) is no consent.
    return confirmed;
}

void ControlWidgetDisplayPanel::onStatusPacketReceived(QByteArray packet)
{
    // The status manager parses every report and the panel reads its
    // record (slotUpdateStatusData); a raw packet adds nothing.
    Q_UNUSED(packet);
}

void ControlWidgetDisplayPanel::buildSpareWizardPage(QStackedWidget* task)
{
    auto* page = new QWidget(task);
    page->setObjectName(QStringLiteral("page"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    // A wizard of its own that the panel neither starts nor listens to; the
    // job wizard is wgtMachineTaskManager on the diagram page.
    auto* spare = new MachiningTaskManager(page);
    spare->setObjectName(QStringLiteral("widget_machineTaskManager"));
    spare->setClock(m_clock);
    column->addWidget(spare);
    task->addWidget(page);
}

QWidget* ControlWidgetDisplayPanel::directRunSummary() const
{
    return part<QStackedWidget>("stackedWidget_machineTask")->widget(1);
}

bool ControlWidgetDisplayPanel::__validateFileHeader(const QString& path)
{
    return isGCodeHeaderComplete(path);
}
