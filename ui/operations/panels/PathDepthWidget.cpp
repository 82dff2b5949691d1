/*
 * Moves cutting depths between an operation and the panel's fields, with the operation kind
 * deciding which fields appear and what each one means. setCurrentPathType comes first, since
 * loading, storing, the summary and the stock check all switch on the kind it saves.
 * getCurrentPathDepth then fills the fields, and setCurrentPathDepth writes them back to the
 * operation. These switches have to agree for each kind, because one stored value can serve as
 * last-layer depth in one kind and maximum depth in another.
 */
#include "ui/operations/panels/PathDepthWidget.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/DepthMarks.h"
#include "model/Drill3DPath.h"
#include "model/Paths.h"
#include "model/Thread3DPath.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/operations/panels/PanelFrame.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "ui_PathDepthWidget.h"
#include "workspace/Interaction.h"

namespace {

constexpr double kDepthLimit = 9999.0;
// Offsets at or below these mean "no offset stored".
constexpr double kNoContourEndOffset = -1000000000.0;
// Tested with a strict greater-than, so a value equal to the mark also counts as no offset.
constexpr double kNoOffset = -1000000.0;

// The stock box is the floor grid the workspace fits to the stock, in the
// facade's scene.
double workspaceStockHeight()
{
    // Every failure here, from no scene to an empty box, ends as -1, which __checkMaxDepth takes
    // as "no limit to check".
    Scene* scene = Interaction::getInstance()->getScene();
    Mesh* grid = scene ? scene->getMeshByName("grid") : nullptr;
    if (!grid)
        return -1.0;
    const glm::AABB box = grid->getWorldBounds();
    return box.isEmpty() ? -1.0 : double(box.max.z - box.min.z);
}

// The exact comparison works because storedDepth hands back the same constant for "-". A caller
// passes its own notSet when the depth uses another mark, as the 3D chamfer's end does.
void showDepth(UnitDoubleSpinBox* field, double value, double notSet = kDepthNotSet)
{
    field->setText(value == notSet ? QStringLiteral("-") : fixedText(value));
}

// Not-set is tested first: read as a number, "-" would become 0, a real depth.
double storedDepth(const UnitDoubleSpinBox* field, double notSet = kDepthNotSet)
{
    return field->isNotSet() ? notSet : fieldNumber(field);
}

// The offset the 3D thread's end depth carries: only a negative one that
// is not the "none" mark.
bool threadOffsetApplies(double offset)
{
    return offset > kNoOffset && offset < 0.0;
}

} // namespace

PathDepthWidget::PathDepthWidget(QWidget* parent)
    : FoldStatePanel(parent), ui(new Ui::PathDepthWidget), m_stockHeight(workspaceStockHeight)
{
    ui->setupUi(this);
    __initUI();
}

PathDepthWidget::~PathDepthWidget()
{
    // Frees only the struct of pointers; the widgets themselves are children of the panel and are
    // deleted by Qt.
    delete ui;
}

void PathDepthWidget::__initUI()
{
    for (UnitDoubleSpinBox* field :
         {ui->lineEditStartDepth, ui->lineEditEndDepth, ui->lineEditEndDepthOffset,
          ui->lineEditDepthOffset, ui->lineEditLastLayerDepth, ui->lineEditMaxDepth}) {
        // The label stays empty here because __nameFields fills it in at the end, and again after
        // the kind has changed the label texts.
        setUpNumberField(field, QString(), 3, -kDepthLimit, kDepthLimit);
        field->setUnit(UnitDoubleSpinBox::Millimeter);
        connect(field, &UnitDoubleSpinBox::textChanged, this, &PathDepthWidget::sigDepthChanged);
    }
    ui->lblEndDepthFinding->setStyleSheet(QStringLiteral("color: #E5484D;"));
    ui->lblEndDepthFinding->hide();
    __nameFields();
}

// Hides every optional row, then shows what the kind needs. Start and End Depth are only ever
// hidden or disabled here, never shown or enabled again, so a second call for another kind would
// inherit the limits of the first. A kind without a case, such as 9, keeps plain start and end
// fields.
void PathDepthWidget::__updateUI(PathType type)
{
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->lblEndDepthOffset),
          static_cast<QWidget*>(ui->lineEditEndDepthOffset),
          static_cast<QWidget*>(ui->lblDepthOffset), static_cast<QWidget*>(ui->lineEditDepthOffset),
          static_cast<QWidget*>(ui->lblEndDepth_Select_tip),
          static_cast<QWidget*>(ui->chkLastLayerDepth),
          static_cast<QWidget*>(ui->lineEditLastLayerDepth), static_cast<QWidget*>(ui->chkMaxDepth),
          static_cast<QWidget*>(ui->lineEditMaxDepth)})
        widget->hide();
    const auto showLastLayer = [this] {
        ui->chkLastLayerDepth->show();
        ui->lineEditLastLayerDepth->show();
    };
    const auto showMaxDepth = [this] {
        ui->chkMaxDepth->show();
        ui->lineEditMaxDepth->show();
    };
    const auto hideEnd = [this] {
        ui->lblEndDepth->hide();
        ui->lineEditEndDepth->hide();
    };
    const auto showEndOffset = [this] {
        ui->lblEndDepthOffset->show();
        ui->lineEditEndDepthOffset->show();
    };
    const auto drillLabels = [this] {
        ui->lblStartDepth->setText(tr("Drill Tip Start Depth"));
        ui->lblEndDepth->setText(tr("Drill Tip End Depth"));
    };
    const auto chamferLabels = [this] {
        ui->lblEndDepth->setText(tr("Chamfer Depth"));
        ui->lblEndDepthOffset->setText(tr("Tip Depth Offset"));
    };
    switch (static_cast<int>(type)) {
    case 0:
    case 1:
        showLastLayer();
        break;
    case 2:
        drillLabels();
        break;
    case 6:
    case 16:
        hideEnd();
        showMaxDepth();
        break;
    case 7:
        hideEnd();
        ui->lblEndDepth_Select_tip->show();
        break;
    case 8:
        ui->lineEditEndDepth->setEnabled(false);
        showEndOffset();
        showLastLayer();
        break;
    case 10:
        ui->lineEditEndDepth->setEnabled(false);
        ui->lblDepthOffset->show();
        ui->lineEditDepthOffset->show();
        drillLabels();
        break;
    case 11:
        // The hidden Start Depth is still loaded and stored for this kind, so the operation's
        // value passes through the field.
        ui->lblStartDepth->hide();
        ui->lineEditStartDepth->hide();
        hideEnd();
        showMaxDepth();
        break;
    case 12:
        ui->lineEditStartDepth->setEnabled(false);
        ui->lineEditEndDepth->setEnabled(false);
        showEndOffset();
        break;
    case 13:
        showEndOffset();
        chamferLabels();
        break;
    case 14:
        ui->lineEditStartDepth->setEnabled(false);
        showEndOffset();
        chamferLabels();
        break;
    default:
        break;
    }
    // Repeated because the drill and chamfer kinds have just renamed labels, and findings must use
    // the new names.
    __nameFields();
}

// The findings name the fields as their labels do.
void PathDepthWidget::__nameFields()
{
    ui->lineEditStartDepth->setFieldLabel(ui->lblStartDepth->text());
    ui->lineEditEndDepth->setFieldLabel(ui->lblEndDepth->text());
    ui->lineEditEndDepthOffset->setFieldLabel(ui->lblEndDepthOffset->text());
    ui->lineEditDepthOffset->setFieldLabel(ui->lblDepthOffset->text());
    ui->lineEditLastLayerDepth->setFieldLabel(ui->chkLastLayerDepth->text());
    ui->lineEditMaxDepth->setFieldLabel(ui->chkMaxDepth->text());
}

// The kind is saved before the toggle, as a redraw may build a summary from it. The panel starts
// folded, so this one toggle unfolds it; a second call would fold it again.
void PathDepthWidget::setCurrentPathType(const PathType& type)
{
    m_type = type;
    __updateUI(type);
    toggleFold();
}

void PathDepthWidget::getCurrentPathDepth(Paths* path)
{
    if (!path)
        return;
    // A copy, so editing the fields cannot alter the operation until setCurrentPathDepth runs.
    const Depth depth = *path->getDepth();
    const auto loadLastLayer = [this, &depth] {
        ui->chkLastLayerDepth->setChecked(depth.getEnableLastLayer());
        // Set directly because stateChanged fires only on a real change: loading "off" into a box
        // that is already clear would leave the field's enabled state untouched.
        ui->lineEditLastLayerDepth->setEnabled(depth.getEnableLastLayer());
        ui->lineEditLastLayerDepth->setText(fixedText(depth.getFinishStepDown()));
    };
    switch (static_cast<int>(m_type)) {
    case 0:
    case 1:
        ui->lineEditStartDepth->setText(fixedText(depth.getStartDepth()));
        ui->lineEditEndDepth->setText(fixedText(depth.getEndDepth()));
        loadLastLayer();
        break;
    case 2:
    case 7:
    case 9:
        ui->lineEditStartDepth->setText(fixedText(depth.getStartDepth()));
        ui->lineEditEndDepth->setText(fixedText(depth.getEndDepth()));
        break;
    // These kinds keep the maximum depth in the finish step-down and its switch in the last-layer
    // flag; setCurrentPathDepth writes the same pair back.
    case 6:
    case 11:
    case 16:
        ui->lineEditStartDepth->setText(fixedText(depth.getStartDepth()));
        ui->lineEditMaxDepth->setText(fixedText(depth.getFinishStepDown()));
        ui->chkMaxDepth->setChecked(depth.getEnableLastLayer());
        ui->lineEditMaxDepth->setEnabled(depth.getEnableLastLayer());
        break;
    case 8: {
        // Without a stored offset the field keeps its present text.
        if (auto* contour = dynamic_cast<Contour3DPath*>(path))
            if (contour->getEndOffset() > kNoContourEndOffset)
                ui->lineEditEndDepthOffset->setText(fixedText(contour->getEndOffset()));
        ui->lineEditStartDepth->setText(fixedText(depth.getStartDepth()));
        // The stored depth goes in first, so it remains when the measurement below finds nothing.
        showDepth(ui->lineEditEndDepth, depth.getEndDepth());
        // Only a depth, or "-" for bottoms apart, replaces the end depth:
        // "nothing found" keeps the stored one.
        const double measured = Interaction::calcDepthFromMeshBounds(path->getSelectedMeshesUuid());
        if (measured == Interaction::kDifferentDepths)
            ui->lineEditEndDepth->setText(QStringLiteral("-"));
        else if (measured != Interaction::kNoDepth)
            ui->lineEditEndDepth->setText(fixedText(measured));
        loadLastLayer();
        break;
    }
    case 10:
        ui->lineEditStartDepth->setText(fixedText(depth.getStartDepth()));
        showDepth(ui->lineEditEndDepth, depth.getEndDepth());
        if (auto* drill = dynamic_cast<Drill3DPath*>(path))
            if (drill->offset > kNoOffset)
                ui->lineEditDepthOffset->setText(fixedText(drill->offset));
        break;
    case 12: {
        showDepth(ui->lineEditStartDepth, depth.getStartDepth());
        auto* thread = dynamic_cast<Thread3DPath*>(path);
        const double offset = thread ? thread->offset : 0.0;
        // Storing added the offset to the end depth: the field shows the
        // depth before it, so that applying again gives the same depth.
        double end = depth.getEndDepth();
        // Example: an end of -10 with offset -2 was stored as -12, and -12 - (-2) shows -10 again.
        // Without this, each load and store would go 2 mm deeper. An offset of 0 or more was never
        // added, so nothing is taken off.
        if (end != kDepthNotSet && threadOffsetApplies(offset))
            end -= offset;
        showDepth(ui->lineEditEndDepth, end);
        if (thread && offset > kNoOffset)
            ui->lineEditEndDepthOffset->setText(fixedText(offset));
        break;
    }
    case 13:
        ui->lineEditStartDepth->setText(fixedText(depth.getStartDepth()));
        ui->lineEditEndDepth->setText(fixedText(depth.getEndDepth()));
        if (auto* chamfer = dynamic_cast<Chamfer2DPath*>(path))
            ui->lineEditEndDepthOffset->setText(fixedText(chamfer->chamferTipOffset));
        break;
    case 14:
        showDepth(ui->lineEditStartDepth, depth.getStartDepth());
        // The end has its own not-set mark, while the start uses the common one; swapping them
        // would show the mark as a huge depth.
        showDepth(ui->lineEditEndDepth, depth.getEndDepth(), kChamferEndDepthNotSet);
        if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path))
            ui->lineEditEndDepthOffset->setText(fixedText(chamfer->chamferTipOffset));
        break;
    default:
        break;
    }
}

// Changes a copy of the stored depth and sets it on the operation at the end, so values that a
// kind does not handle survive. A kind without a case returns early and leaves the operation as it
// was.
void PathDepthWidget::setCurrentPathDepth(Paths* path)
{
    if (!path)
        return;
    Depth depth = *path->getDepth();
    const double start = storedDepth(ui->lineEditStartDepth);
    const double end = storedDepth(ui->lineEditEndDepth);
    const auto storeLastLayer = [this, &depth] {
        depth.setEnableLastLayer(ui->chkLastLayerDepth->isChecked());
        depth.setFinishStepDown(fieldNumber(ui->lineEditLastLayerDepth));
    };
    // Drilling kinds have no last-layer row, so any earlier setting is cleared instead of being
    // carried along.
    const auto noLastLayer = [&depth] {
        depth.setEnableLastLayer(false);
        depth.setFinishStepDown(0.0);
    };
    switch (static_cast<int>(m_type)) {
    case 0:
    case 1:
        depth.setStartDepth(start);
        depth.setEndDepth(end);
        storeLastLayer();
        break;
    case 2:
        depth.setStartDepth(start);
        depth.setEndDepth(end);
        noLastLayer();
        break;
    // The end depth is not written, since these kinds hide that field; the operation keeps the one
    // it had.
    case 6:
    case 11:
    case 16:
        depth.setStartDepth(start);
        depth.setEnableLastLayer(ui->chkMaxDepth->isChecked());
        depth.setFinishStepDown(fieldNumber(ui->lineEditMaxDepth));
        break;
    // End Depth is hidden for this kind but still stored, so the operation has to be loaded into
    // the panel before it is stored.
    case 7:
        depth.setStartDepth(start);
        depth.setEndDepth(end);
        break;
    case 8:
        depth.setStartDepth(start);
        depth.setEndDepth(end);
        storeLastLayer();
        if (auto* contour = dynamic_cast<Contour3DPath*>(path))
            contour->setEndOffset(fieldNumber(ui->lineEditEndDepthOffset));
        break;
    case 9:
        depth.setStartDepth(start);
        // This kind records the end depth twice, also as the finish step-down; loading reads only
        // the end depth, so both have to be written together.
        depth.setFinishStepDown(end);
        depth.setEndDepth(end);
        break;
    case 10:
        depth.setStartDepth(start);
        depth.setEndDepth(end);
        noLastLayer();
        if (auto* drill = dynamic_cast<Drill3DPath*>(path))
            drill->offset = fieldNumber(ui->lineEditDepthOffset);
        break;
    case 12: {
        const double offset = fieldNumber(ui->lineEditEndDepthOffset);
        if (auto* thread = dynamic_cast<Thread3DPath*>(path))
            thread->offset = offset;
        depth.setStartDepth(start);
        // The mark must skip the offset: 123456789 with -2 added would be 123456787, which no
        // longer equals the mark and would load as a depth.
        if (ui->lineEditEndDepth->isNotSet())
            depth.setEndDepth(kDepthNotSet);
        else
            depth.setEndDepth(threadOffsetApplies(offset) ? end + offset : end);
        break;
    }
    case 13:
        depth.setStartDepth(start);
        depth.setEndDepth(end);
        if (auto* chamfer = dynamic_cast<Chamfer2DPath*>(path))
            chamfer->chamferTipOffset = fieldNumber(ui->lineEditEndDepthOffset);
        break;
    case 14:
        depth.setStartDepth(start);
        // Read again with the chamfer's own mark, because `end` above turns "-" into the common
        // one.
        depth.setEndDepth(storedDepth(ui->lineEditEndDepth, kChamferEndDepthNotSet));
        if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path))
            chamfer->chamferTipOffset = fieldNumber(ui->lineEditEndDepthOffset);
        break;
    default:
        return;
    }
    path->setDepth(depth);
}

void PathDepthWidget::setLineEditStartDepthText(QString text)
{
    ui->lineEditStartDepth->setText(text);
}

void PathDepthWidget::setLineEditEndDepthText(QString text)
{
    ui->lineEditEndDepth->setText(text);
}

void PathDepthWidget::setEndDepthFinding(const QString& finding)
{
    // An unchanged finding stops here, which spares a refit of the panel and its scroll area. The
    // hidden state is compared too, since a label can hold text while hidden.
    if (finding == ui->lblEndDepthFinding->text() &&
        ui->lblEndDepthFinding->isHidden() == finding.isEmpty())
        return;
    ui->lblEndDepthFinding->setText(finding);
    ui->lblEndDepthFinding->setVisible(!finding.isEmpty());
    // Refits at once for the shown or hidden label, then again after pending layouts.
    __updateHeight();
    postHeightUpdate();
}

QString PathDepthWidget::endDepthFinding() const
{
    // isHidden() looks at the label alone, so a finding is still returned while the panel is
    // folded.
    return ui->lblEndDepthFinding->isHidden() ? QString() : ui->lblEndDepthFinding->text();
}

void PathDepthWidget::setStockHeightSource(StockHeight source)
{
    // An empty function is accepted and switches the limit off. The check runs straight away, so
    // an existing error follows the new source.
    m_stockHeight = std::move(source);
    __checkMaxDepth();
}

// setupUi connects this and the other on_ slots by name, so renaming a widget or a slot breaks the
// connection without a compile error.
void PathDepthWidget::on_btnWgtTitle_clicked()
{
    toggleFold();
}

void PathDepthWidget::on_chkLastLayerDepth_stateChanged(int state)
{
    ui->lineEditLastLayerDepth->setEnabled(state == Qt::Checked);
}

void PathDepthWidget::on_chkMaxDepth_stateChanged(int state)
{
    ui->lineEditMaxDepth->setEnabled(state == Qt::Checked);
}

void PathDepthWidget::on_lineEditMaxDepth_textChanged(const QString&)
{
    __checkMaxDepth();
}

// Reported, not lowered to the stock height: the user sees what they typed.
void PathDepthWidget::__checkMaxDepth()
{
    const int kind = static_cast<int>(m_type);
    QString error;
    // For other kinds the error stays empty, and setting it below clears whatever was there.
    if (kind == 6 || kind == 11 || kind == 16) {
        const double height = m_stockHeight ? m_stockHeight() : -1.0;
        const float maxDepth = float(fieldNumber(ui->lineEditMaxDepth));
        // Compared as floats because the grid's height starts as one: 12.7 as a float lies
        // slightly below the double 12.7, so a typed 12.7 would seem to exceed a 12.7 stock. With
        // a stock of 50, 50.000 passes and 50.001 is reported.
        if (height >= 0.0 && maxDepth > float(height))
            error = tr("Max Depth cannot exceed the stock height (%1 mm).").arg(fixedText(height));
    }
    ui->lineEditMaxDepth->setCheckError(error);
}

void PathDepthWidget::__applyFoldState()
{
    // The summary is a snapshot of the fields taken when the fold state is applied; later edits
    // appear in it the next time this runs.
    showFoldState(ui->btnWgtTitle, ui->lblParamDatas, ui->widgetBody, m_folded,
                  m_folded ? __msgTipSafePosition(m_fallbackSummary) : QString());
    // Has to follow the show and hide calls, because the new height depends on which parts are
    // visible.
    __updateHeight();
}

void PathDepthWidget::__updateHeight()
{
    // The body's layout goes before the outer one; the first gives the body's height, the second
    // the panel's.
    fitPanelHeight(this, ui->widgetBody, ui->vLayoutBody, ui->verticalLayout, m_folded);
}

QString PathDepthWidget::__msgTipSafePosition(QString fallback) const
{
    // Uses the field texts as they are, so a not-set depth reads "-". For kind 0 with the last
    // layer on, the result looks like "Start Depth:0.000 | End Depth:-10.000 | Last Layer
    // Depth:0.200".
    const QString start = ui->lineEditStartDepth->text();
    const QString end = ui->lineEditEndDepth->text();
    const QString endOffset = ui->lineEditEndDepthOffset->text();
    const QString lastLayer = ui->chkLastLayerDepth->isChecked()
                                  ? tr(" | Last Layer Depth:") + ui->lineEditLastLayerDepth->text()
                                  : QString();
    const QString maxDepth = ui->chkMaxDepth->isChecked()
                                 ? tr(" | Max Depth:") + ui->lineEditMaxDepth->text()
                                 : QString();
    const QString startAndEnd = tr("Start Depth:") + start + tr(" | End Depth:") + end;
    switch (static_cast<int>(m_type)) {
    case 0:
    case 1:
        return startAndEnd + lastLayer;
    case 2:
    case 9:
        return startAndEnd;
    case 6:
    case 16:
        return tr("Start Depth:") + start + maxDepth;
    case 7:
        return tr("Start Depth:") + start;
    case 8:
        return startAndEnd + tr(" | End Depth Offset:") + endOffset + lastLayer;
    case 10:
        return startAndEnd + tr(" | Offset:") + ui->lineEditDepthOffset->text();
    case 11:
        return startAndEnd + maxDepth;
    case 12:
        return startAndEnd + tr(" | Offset:") + endOffset;
    case 13:
    case 14:
        return tr("Start Depth:") + start + tr(" | Chamfer Depth:") + end +
               tr(" | Tip Depth Offset:") + endOffset;
    default:
        return fallback;
    }
}
