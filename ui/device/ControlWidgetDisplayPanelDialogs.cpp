// The control panel's own confirmation box, the raw status packets it is
// offered but reads elsewhere, and the header check and line count no
// load depends on.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "ui/device/BlockingConfirmDialog.h"
#include "ui/device/GCodeHeaderCheck.h"
#include "ui/device/PanelGCodeFile.h"
#include "widgets/ModalSeam.h"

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

bool ControlWidgetDisplayPanel::__validateFileHeader(const QString& path)
{
    return isGCodeHeaderComplete(path);
}

qint64 ControlWidgetDisplayPanel::__countFileLines(const QString& path)
{
    return m_parts.file->countLines(path);
}

qint64 ControlWidgetDisplayPanel::totalFileLines() const
{
    return m_parts.file->totalFileLines();
}
