// What the wizard's pages describe, drawn on the machine diagram: the
// anchor in use, the mount, the work origin (present or about to be
// applied), the toolpath, the level grid, the probe point and the stock.
// Every call reads a fresh status; nothing is drawn without a diagram.

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"

#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QStackedWidget>

MachineDiagramStockInfo MachiningTaskManager::__makeStockInfo(const QRectF& rect) const
{
    MachineDiagramStockInfo info;
    info.valid = true;
    info.shape = 0;
    info.rect = rect;
    info.textureKey = stockInfo.materialUuid;
    if (!stockInfo.materialPic.isEmpty()) {
        // The format is read from the bytes; a picture that does not
        // decode leaves the texture to the lookup by material.
        const QImage image = QImage::fromData(stockInfo.materialPic);
        if (!image.isNull())
            info.texture = QPixmap::fromImage(image);
    }
    return info;
}

void MachiningTaskManager::__clearDiagramStock()
{
    if (diagram)
        diagram->clearStockInfo();
}

void MachiningTaskManager::__drawStockAtMountAnchor()
{
    if (!diagram)
        return;
    if (!hasStock) {
        diagram->clearStockInfo();
        return;
    }
    diagram->setStockInfo(__makeStockInfo(
        QRectF(__selectedAnchorMachinePos(), QSizeF(stockInfo.length, stockInfo.width))));
}

void MachiningTaskManager::__drawStockRelativeToWorkOrigin()
{
    if (!diagram)
        return;
    if (!hasStock) {
        diagram->clearStockInfo();
        return;
    }
    const auto fromCorner = __stockOriginOffsetFromBL();
    diagram->setStockInfoLocal(__makeStockInfo(
        QRectF(-fromCorner.first, -fromCorner.second, stockInfo.length, stockInfo.width)));
}

void MachiningTaskManager::__drawStockOnRotary()
{
    if (!diagram)
        return;
    if (!hasStock) {
        diagram->clearStockInfo();
        return;
    }
    // The stock leaves the chuck where the jaws stop holding it.
    const double left = diagram->rotaryHeadRightX() + 42.0 - __current4AxisInsertionDepth();
    const double bottom = diagram->rotaryAxisCenterY() - stockInfo.width / 2.0;
    diagram->setStockInfo(__makeStockInfo(QRectF(left, bottom, stockInfo.length, stockInfo.width)));
}

QPointF MachiningTaskManager::__previewZProbeMachinePos() const
{
    return __probePointFromWorkOrigin(__currentWorkOriginMachinePos());
}

void MachiningTaskManager::__applyLevelingDiagram()
{
    if (!diagram)
        return;
    diagram->setLevelGrid(__currentLevelingNx(), __currentLevelingNy());
    bool visible = false;
    if (!is4Axis) {
        switch (currentPage()) {
        case TaskPage::AutoProbe:
            visible = !__isWizardFlow() || ui->chkSwitch_autoLevel->isChecked();
            break;
        case TaskPage::AssistOptions:
        case TaskPage::Run:
            visible = ui->chkSwitch_autoLevel->isChecked();
            break;
        default:
            break;
        }
    }
    diagram->setLevelGridVisible(visible);
}

void MachiningTaskManager::__applyZProbeDiagram()
{
    if (!diagram)
        return;
    bool visible = false;
    switch (currentPage()) {
    case TaskPage::AutoProbe:
        visible = !__isWizardFlow() || ui->chkSwitch_autoZProbe->isChecked();
        break;
    case TaskPage::AssistOptions:
    case TaskPage::Run:
        visible = ui->chkSwitch_autoZProbe->isChecked();
        break;
    default:
        break;
    }
    if (!visible) {
        diagram->setZProbeVisible(false);
        return;
    }
    if (is4Axis) {
        // The diagram knows the rotary unit's own probe point.
        diagram->setZProbeVisible(true);
        return;
    }
    // The probe runs at the machine's present origin, not at a preview
    // that is not applied yet.
    diagram->setZProbePoint(__previewZProbeMachinePos(), true);
}

void MachiningTaskManager::__applyDiagramPreview()
{
    if (!diagram || !ui)
        return;
    switch (entrySource) {
    case PageEntrySource::Wizard:
        diagram->setLegendFilter(MachineDiagramLegendFilter::All);
        break;
    case PageEntrySource::ShortcutOrigin:
        diagram->setLegendFilter(MachineDiagramLegendFilter::WithTarget);
        break;
    default:
        diagram->setLegendFilter(MachineDiagramLegendFilter::ActiveOnly);
        break;
    }
    if (is4Axis)
        diagram->set4AxisMount(__current4AxisMount());

    const int index = ui->stackedWidget->currentIndex();
    if (index < 1 || index > 4) {
        diagram->setWorkOriginVisible(false);
        diagram->setZProbeVisible(false);
        diagram->setToolpathVisible(false);
        diagram->setLevelGridVisible(false);
        diagram->setLegendVisible(true);
        diagram->clearToolpathSolidOrigin();
        diagram->setToolpathPending(false);
        if (is4Axis) {
            diagram->setHighlightAnchor(0);
            __drawStockOnRotary();
        } else if (__currentMountMode() == 2) {
            diagram->setHighlightAnchor(0);
            diagram->clearStockInfo();
        } else {
            diagram->setHighlightAnchor(__currentMountMode() == 1 ? 2 : 1);
            __drawStockAtMountAnchor();
        }
        return;
    }

    diagram->setWorkOriginVisible(true);
    diagram->setToolpathVisible(true);
    diagram->setLegendVisible(true);
    diagram->setMarginScanEnabled(ui->chkSwitch_scanMargin->isChecked());
    const int anchor = __workOriginAnchorIndex();
    diagram->setHighlightAnchor(anchor == 1 || anchor == 2 ? anchor : 0);

    const QPointF present = __currentWorkOriginMachinePos();
    const bool previewing = currentPage() == TaskPage::SetOrigin && workOriginDirty &&
                            !__isPreviewMatchingCurrentWorkOrigin();
    if (previewing) {
        // A solid copy stays where the toolpath runs now; the marker shows
        // where it would run once the typed origin is applied.
        diagram->setToolpathSolidOrigin(present);
        diagram->setWorkOrigin(__previewWorkOriginMachinePos(), true);
    } else {
        diagram->clearToolpathSolidOrigin();
        diagram->setWorkOrigin(present, true);
    }
    diagram->setToolpathPending(previewing);

    __applyLevelingDiagram();
    __applyZProbeDiagram();

    if (is4Axis && hasStock)
        __drawStockOnRotary();
    else if (!is4Axis && hasStock && __currentMountMode() != 2)
        __isDirectRunConfig() ? __drawStockRelativeToWorkOrigin() : __drawStockAtMountAnchor();
    else
        diagram->clearStockInfo();
}
