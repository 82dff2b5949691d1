// The operation-details dialog's work origin, Z-probe point and levelling
// grid: what the configuration dialogs report, placed on the map and named
// in the option labels.

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/MapPatternWidget.h"
#include "ui/jobsetup/OperationDetailsCfgAutoLevelingDlg.h"
#include "ui/jobsetup/OperationDetailsCfgWorkOriginDlg.h"
#include "ui/jobsetup/OperationDetailsCfgZProbeDlg.h"
#include "ui/jobsetup/OperationDetailsDlg.h"
#include "ui/jobsetup/OperationDetailsDlgForm.h"
#include "ui/jobsetup/ToolpathExtent.h"
#include "widgets/ModalSeam.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>

// Places the work origin, the map's blue point, from an anchor and an offset, then brings along
// what depends on it. With anchor 1 at (0, 0) and an offset of (10, 5) the base is (15, 15) and
// the blue point lands at (25, 20).
void OperationDetailsDlg::onAnchorConfigured(int anchor, double x, double y)
{
    if (emitWorkOrigin)
        emit sigWorkOriginConfigured(anchor, x, y);
    QPointF base(0, 0);
    switch (anchor) {
    case 1:
        base = mapWidget->anchor1Machine() + QPointF(15, 15);
        break;
    case 2:
        base = mapWidget->anchor2Machine() + QPointF(15, 15);
        break;
    case 4:
        base = mapWidget->redPointMachine() + QPointF(10, 0);
        break;
    default:
        break;
    }
    // The old position has to be read before setBluePointMachine replaces it; the red point's
    // shift below is the difference of the two.
    const QPointF oldBlue = mapWidget->bluePointMachine();
    const QPointF newBlue = base + QPointF(x, y);
    mapWidget->setBluePointMachine(newBlue);
    mapWidget->highlightAnchor(anchor);
    // Anchor 4 is measured from the red point itself, so that point must stay put; for the other
    // anchors it keeps its distance to the work origin.
    if (anchor != 4)
        mapWidget->setRedPointMachine(mapWidget->redPointMachine() + (newBlue - oldBlue));
    if (mapWidget->isGreenReady()) {
        // The extent is in program coordinates and adding the origin gives machine ones: an xmin
        // of -10 with the origin at 25 puts the left edge at 15. The corners are kept for
        // onScanMarginStateChanged.
        const ToolpathExtent e = loadedToolpathExtent();
        movedMinX = e.xmin + newBlue.x();
        movedMinY = e.ymin + newBlue.y();
        movedMaxX = e.xmax + newBlue.x();
        movedMaxY = e.ymax + newBlue.y();
        mapWidget->setGCodeBoundingBox(movedMinX, movedMinY, movedMaxX, movedMaxY);
        mapWidget->computeGreenBoundaryOnce();
        movedOutlineValid = true;
    }
    mapWidget->update();
    anchorConfigUpdateLabel(anchor, x, y);
}

void OperationDetailsDlg::anchorConfigUpdateLabel(int anchor, double x, double y)
{
    // Stored before the switch changes x and y: for anchor 3 the members keep the offset as
    // entered, while the label shows the sum. An entry of (2, 3) with the work position at (10,
    // 20) reads (12.000, 23.000).
    anchorIndex = anchor;
    originX = x;
    originY = y;
    QString name;
    switch (anchor) {
    case 1:
        name = tr("Anchor1");
        break;
    case 2:
        name = tr("Anchor2");
        break;
    case 3: {
        // Measured from the spindle: shown as anchor 1 plus where it stands.
        const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
        x += status.workPos.x;
        y += status.workPos.y;
        name = tr("Anchor1");
        break;
    }
    case 4:
        name = tr("Headstock");
        break;
    default:
        break;
    }
    ui->label_workOrigin->setText(tr("(%1, %2) from ").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3) + name);
}

void OperationDetailsDlg::onZProbeAnchorConfigured(int reference, double dx, double dy)
{
    QPointF base;
    if (reference == 1) {
        base = mapWidget->bluePointMachine();
    } else {
        // Without a green box there is no corner to measure from, so the red point, the label and
        // the stored values stay as they were.
        if (!mapWidget->isGreenReady()) {
            qWarning() << "green box not computed; cannot set ZProbe base on it";
            return;
        }
        base = mapWidget->greenBoundary().topLeft();
    }
    mapWidget->setRedPointMachine(base + QPointF(dx, dy));
    zProbeConfigUpdateLabel(reference, dx, dy);
}

void OperationDetailsDlg::zProbeConfigUpdateLabel(int reference, double dx, double dy)
{
    // With a fourth axis the label shows the fixed point, and the stored reference, offsets and
    // run point keep their values.
    if (is4Axis) {
        setZProbeLabel();
        return;
    }
    zProbeReference = reference;
    zProbeOffsetX = dx;
    zProbeOffsetY = dy;
    QString text = tr("(%1, %2) from ").arg(dx, 0, 'f', 2).arg(dy, 0, 'f', 2);
    if (reference == 1) {
        // The run takes the point from the program's minimum corner.
        const ToolpathExtent e = loadedToolpathExtent();
        // An offset of 5 from the work origin with xmin at -10 is 15 from the minimum corner. For
        // reference 2 the offset is already relative to the path origin and is taken as it is.
        runProbeX = dx - e.xmin;
        runProbeY = dy - e.ymin;
        text += tr("Work Origin");
    } else if (reference == 2) {
        runProbeX = dx;
        runProbeY = dy;
        text += tr("Path Origin");
    }
    ui->label_ZProbe->setText(text);
}

void OperationDetailsDlg::setZProbeLabel()
{
    const QPointF p = __fixedZProbePoint();
    ui->label_ZProbe->setText(tr("(%1, %2) Fixed Pos").arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2));
}

void OperationDetailsDlg::onLevelingConfigured(int nx, int ny, int nHeight)
{
    mapWidget->setLevelGrid(nx, ny);
    ui->label_level->setText(
        tr("X Points:%1 Y Points: %2 Height: %3").arg(nx).arg(ny).arg(nHeight));
    levelPointsX = nx;
    levelPointsY = ny;
    levelHeight = nHeight;
}

void OperationDetailsDlg::onScanMarginStateChanged(int state)
{
    if (state != Qt::Checked) {
        mapWidget->SetBoxState(false);
        return;
    }
    // Once onAnchorConfigured has moved the outline, its corners win; the first outline would put
    // the box at the old origin.
    if (movedOutlineValid)
        mapWidget->setGCodeBoundingBox(movedMinX, movedMinY, movedMaxX, movedMaxY);
    else
        mapWidget->setGCodeBoundingBox(outlineMin[0], outlineMin[1], outlineMax[0], outlineMax[1]);
    mapWidget->computeGreenBoundaryOnce();
}

void OperationDetailsDlg::on_checkBox_level_clicked(bool checked)
{
    mapWidget->setLevelGridVisible(checked);
    if (!checked) {
        // Unchecking only gives the Z-probe row back; its check mark, run point and label stay as
        // levelling set them.
        ui->widget_zProbe->setEnabled(true);
        return;
    }
    // Levelling probes the surface itself: the Z probe comes along at the
    // path origin.
    ui->widget_zProbe->setEnabled(false);
    ui->checkBox_ZProbe->setChecked(true);
    runProbeX = 0;
    runProbeY = 0;
    ui->label_ZProbe->setText(tr("(0, 0) from Path Origin"));
}

void OperationDetailsDlg::on_btnBrdrConfigSetWorkOrigin_clicked()
{
    ModalSeam::execDialog(*workOriginDlg);
}

void OperationDetailsDlg::on_btnBrdrConfigAutoZProbe_clicked()
{
    // Filled before it is shown, so the dialog opens on the reference and offsets last stored by
    // zProbeConfigUpdateLabel.
    zProbeDlg->setUI(zProbeReference, zProbeOffsetX, zProbeOffsetY);
    ModalSeam::execDialog(*zProbeDlg);
}

void OperationDetailsDlg::on_btnBrdrConfigAutoLeveling_clicked()
{
    const ToolpathExtent e = loadedToolpathExtent();
    levelingDlg->setTableValue(e.xmin, e.ymin, e.xmax, e.ymax);
    ModalSeam::execDialog(*levelingDlg);
}
