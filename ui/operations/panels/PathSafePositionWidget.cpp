#include "ui/operations/panels/PathSafePositionWidget.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DBasePath.h"
#include "model/Contour3DPath.h"
#include "model/DepthMarks.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/ReliefBasePath.h"
#include "model/RotationReliefPath.h"
#include "model/ThreadBasePath.h"
#include "model/VToolPath.h"
#include "project/ProjectManager.h"
#include "ui/operations/checks/SafeHeights.h"
#include "ui/operations/panels/PanelFrame.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "ui_PathSafePositionWidget.h"

#include <optional>

namespace {

// The start-position flag of each kind that has one, as its class holds it.
std::optional<bool> startPositionFlag(int kind, Paths* path)
{
    switch (kind) {
    case 0:
        if (auto* p = dynamic_cast<Pocket2DPath*>(path))
            return p->getEnableStartPosition();
        break;
    case 1:
        if (auto* p = dynamic_cast<Contour2DBasePath*>(path))
            return p->getEnableStartPosition();
        break;
    case 2:
        if (auto* p = dynamic_cast<Drill2DPath*>(path))
            return p->getEnableStartPosition();
        break;
    case 6:
        if (auto* p = dynamic_cast<ReliefBasePath*>(path))
            return p->getEnabelStartPosition();
        break;
    case 7:
        if (auto* p = dynamic_cast<Pocket3DPath*>(path))
            return p->getStartPositionEnable();
        break;
    case 8:
        if (auto* p = dynamic_cast<Contour3DPath*>(path))
            return p->bEnableStartPosition;
        break;
    case 9:
    case 12:
        if (auto* p = dynamic_cast<ThreadBasePath*>(path))
            return p->setStartXYZ;
        break;
    case 10:
        if (auto* p = dynamic_cast<Drill3DPath*>(path))
            return p->enableStartPosition;
        break;
    case 11:
        if (auto* p = dynamic_cast<RotationReliefPath*>(path))
            return p->getEnabelStartPosition();
        break;
    case 13:
        if (auto* p = dynamic_cast<Chamfer2DPath*>(path))
            return p->getEnableStartPosition();
        break;
    case 14:
        if (auto* p = dynamic_cast<Chamfer3DPath*>(path))
            return p->getEnableStartPosition();
        break;
    case 16:
        if (auto* p = dynamic_cast<VToolPath*>(path))
            return p->getEnableStartPosition();
        break;
    default:
        break;
    }
    return std::nullopt;
}

void storeStartPositionFlag(int kind, Paths* path, bool on)
{
    switch (kind) {
    case 0:
        if (auto* p = dynamic_cast<Pocket2DPath*>(path))
            p->setEnableStartPosition(on);
        break;
    case 1:
        if (auto* p = dynamic_cast<Contour2DBasePath*>(path))
            p->setEnableStartPosition(on);
        break;
    case 2:
        if (auto* p = dynamic_cast<Drill2DPath*>(path))
            p->setEnableStartPosition(on);
        break;
    case 6:
        if (auto* p = dynamic_cast<ReliefBasePath*>(path))
            p->setEnableStartPosition(on);
        break;
    case 7:
        if (auto* p = dynamic_cast<Pocket3DPath*>(path))
            p->setStartPositionEnable(on);
        break;
    case 8:
        if (auto* p = dynamic_cast<Contour3DPath*>(path))
            p->bEnableStartPosition = on;
        break;
    case 9:
    case 12:
        if (auto* p = dynamic_cast<ThreadBasePath*>(path))
            p->setStartXYZ = on;
        break;
    case 10:
        if (auto* p = dynamic_cast<Drill3DPath*>(path))
            p->enableStartPosition = on;
        break;
    case 11:
        if (auto* p = dynamic_cast<RotationReliefPath*>(path))
            p->setEnableStartPosition(on);
        break;
    case 13:
        if (auto* p = dynamic_cast<Chamfer2DPath*>(path))
            p->setEnableStartPosition(on);
        break;
    case 14:
        if (auto* p = dynamic_cast<Chamfer3DPath*>(path))
            p->setEnableStartPosition(on);
        break;
    case 16:
        if (auto* p = dynamic_cast<VToolPath*>(path))
            p->setEnableStartPosition(on);
        break;
    default:
        break;
    }
}

} // namespace

PathSafePositionWidget::PathSafePositionWidget(QWidget* parent)
    : FoldStatePanel(parent), ui(new Ui::PathSafePositionWidget)
{
    ui->setupUi(this);
    const std::pair<UnitDoubleSpinBox*, QLabel*> fields[] = {
        {ui->lineEditClearanceHeight, ui->lblClearanceHeight},
        {ui->lineEditRetractHeight, ui->lblRetractHeight},
        {ui->lineEditStartPositionX, ui->lblStartPositionX},
        {ui->lineEditStartPositionY, ui->lblStartPositionY}};
    for (const auto& [field, label] : fields) {
        setUpNumberField(field, label->text().remove(QChar(0xFF1A)));
        field->setDecimals(3);
        connect(field, &UnitDoubleSpinBox::textChanged, this,
                &PathSafePositionWidget::sigSafePositionChanged);
    }
    for (UnitDoubleSpinBox* height : {ui->lineEditClearanceHeight, ui->lineEditRetractHeight})
        connect(height, &UnitDoubleSpinBox::textChanged, this,
                &PathSafePositionWidget::__showHeightFindings);
    ui->wgtEnableStartPositon->hide();
}

PathSafePositionWidget::~PathSafePositionWidget()
{
    delete ui;
}

void PathSafePositionWidget::setCurrentPathType(const PathType& type)
{
    m_type = type;
    toggleFold();
    __showHeightFindings();
}

void PathSafePositionWidget::__showHeightFindings()
{
    // Said on the field as it is typed; the start depth, on another panel,
    // is judged with the whole operation at Calculate.
    using safeheights::Height;
    const bool judged =
        safeheights::applies(m_type, ProjectManager::getInstance().getProjectInfo().b4DType);
    const std::pair<UnitDoubleSpinBox*, Height> heights[] = {
        {ui->lineEditClearanceHeight, Height::Clearance},
        {ui->lineEditRetractHeight, Height::Retract}};
    for (const auto& [field, which] : heights)
        field->setCheckError(
            judged && !field->isNotSet()
                ? safeheights::heightFinding(which, field->getValue(), kDepthNotSet)
                : QString());
}

void PathSafePositionWidget::getCurrentPathSafePosition(Paths* path)
{
    if (!path)
        return;
    const SafePosition safe = path->getSafePosition();
    ui->lineEditClearanceHeight->setText(fixedText(safe.getSafeZ()));
    ui->lineEditRetractHeight->setText(fixedText(safe.getStartZ()));
    ui->lineEditStartPositionX->setText(fixedText(safe.getStartX()));
    ui->lineEditStartPositionY->setText(fixedText(safe.getStartY()));
    if (const std::optional<bool> flag = startPositionFlag(static_cast<int>(m_type), path))
        setEnableStartPosition(*flag);
}

void PathSafePositionWidget::setCurrentPathSafePosition(Paths* path)
{
    if (!path)
        return;
    SafePosition safe;
    safe.setSafeZ(fieldNumber(ui->lineEditClearanceHeight));
    safe.setStartZ(fieldNumber(ui->lineEditRetractHeight));
    safe.setStartX(fieldNumber(ui->lineEditStartPositionX));
    safe.setStartY(fieldNumber(ui->lineEditStartPositionY));
    path->setSafePosition(safe);
    storeStartPositionFlag(static_cast<int>(m_type), path,
                           ui->chkSwitchEnableStartPosition->isChecked());
}

void PathSafePositionWidget::setEnableStartPosition(bool enabled)
{
    ui->chkSwitchEnableStartPosition->setChecked(enabled);
    ui->wgtEnableStartPositon->setVisible(enabled);
    __updateHeight();
    postHeightUpdate();
}

void PathSafePositionWidget::on_btnWgtTitle_clicked()
{
    toggleFold();
}

void PathSafePositionWidget::on_chkSwitchEnableStartPosition_stateChanged(int state)
{
    ui->wgtEnableStartPositon->setVisible(state == Qt::Checked);
    __updateHeight();
    postHeightUpdate();
}

void PathSafePositionWidget::__applyFoldState()
{
    showFoldState(ui->btnWgtTitle, ui->lblParamDatas, ui->widgetBody, m_folded,
                  m_folded ? __msgTipSafePosition(QString()) : QString());
    __updateHeight();
}

void PathSafePositionWidget::__updateHeight()
{
    fitPanelHeight(this, ui->widgetBody, ui->vLayoutBody, ui->vLayoutPathSafePosition, m_folded);
}

// The panel names every field, so the fallback is never used.
QString PathSafePositionWidget::__msgTipSafePosition(QString) const
{
    QString text = tr("Clearance Height:") + ui->lineEditClearanceHeight->text() +
                   tr(" | Retract Height:") + ui->lineEditRetractHeight->text();
    if (ui->chkSwitchEnableStartPosition->isChecked())
        text += tr(" | Start X:") + ui->lineEditStartPositionX->text() + tr(", Y:") +
                ui->lineEditStartPositionY->text();
    return text;
}
