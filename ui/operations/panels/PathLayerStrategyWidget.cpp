#include "ui/operations/panels/PathLayerStrategyWidget.h"

#include "model/Contour2DBasePath.h"
#include "model/Contour3DPath.h"
#include "ui/operations/panels/PanelFrame.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "ui_PathLayerStrategyWidget.h"

namespace {

// The four helix values of both contour classes' contour settings.
struct HelixValues
{
    bool useHelix = false;
    double helixStartOffset = 0.0;
    bool useHelixRetract = false;
    double retractLayerDepth = 0.0;
};

template <typename Contour> HelixValues helixOf(const Contour& contour)
{
    return {contour.contourSettings.useHelix, contour.contourSettings.helixStartOffset,
            contour.contourSettings.useHelixRetract, contour.contourSettings.retractLayerDepth};
}

template <typename Contour> void storeHelix(Contour& contour, const HelixValues& values)
{
    contour.contourSettings.useHelix = values.useHelix;
    contour.contourSettings.helixStartOffset = values.helixStartOffset;
    contour.contourSettings.useHelixRetract = values.useHelixRetract;
    contour.contourSettings.retractLayerDepth = values.retractLayerDepth;
}

} // namespace

PathLayerStrategyWidget::PathLayerStrategyWidget(QWidget* parent)
    : FoldStatePanel(parent), ui(new Ui::PathLayerStrategyWidget)
{
    ui->setupUi(this);
    __initUI();
}

PathLayerStrategyWidget::~PathLayerStrategyWidget()
{
    delete ui;
}

void PathLayerStrategyWidget::__initUI()
{
    setUpNumberField(ui->lineEditSsho, ui->label_ssho->text(), 3, -9999.0, 9999.0);
    ui->lineEditSsho->setUnit(UnitDoubleSpinBox::Millimeter);
    // No maximum of its own; a negative depth is reported, not shown as 0.
    setUpNumberField(ui->lineEditRetractLayerDepth, ui->label_RetractLayerDepth->text());
    ui->lineEditRetractLayerDepth->setDecimals(3);
    ui->lineEditRetractLayerDepth->setAllowNegative(false);
    ui->lineEditRetractLayerDepth->setUnit(UnitDoubleSpinBox::Millimeter);
}

void PathLayerStrategyWidget::setCurrentPathType(const PathType& type)
{
    m_type = type;
    toggleFold();
}

void PathLayerStrategyWidget::getCurrentPathLayerStrategy(Paths* path)
{
    HelixValues values;
    if (m_type == PathType::Contour2D && dynamic_cast<Contour2DBasePath*>(path))
        values = helixOf(*static_cast<Contour2DBasePath*>(path));
    else if (m_type == PathType::Contour3D && dynamic_cast<Contour3DPath*>(path))
        values = helixOf(*static_cast<Contour3DPath*>(path));
    else
        return;
    if (values.useHelix) {
        ui->radioButton_spiral->setChecked(true);
        __enableHelixFields(true);
        ui->radioButton_Spirally->setChecked(true);
    } else {
        ui->radioButton_equal_interval->setChecked(true);
        __enableHelixFields(false);
    }
    ui->lineEditSsho->setText(fixedText(values.helixStartOffset));
    (values.useHelixRetract ? ui->radioButton_Spirally : ui->radioButton_Directly)
        ->setChecked(true);
    ui->lineEditRetractLayerDepth->setEnabled(values.useHelixRetract);
    ui->lineEditRetractLayerDepth->setText(fixedText(values.retractLayerDepth));
}

void PathLayerStrategyWidget::setCurrentPathLayerStrategy(Paths* path)
{
    const HelixValues values{ui->radioButton_spiral->isChecked(), fieldNumber(ui->lineEditSsho),
                             ui->radioButton_Spirally->isChecked(),
                             fieldNumber(ui->lineEditRetractLayerDepth)};
    if (m_type == PathType::Contour2D && dynamic_cast<Contour2DBasePath*>(path))
        storeHelix(*static_cast<Contour2DBasePath*>(path), values);
    else if (m_type == PathType::Contour3D && dynamic_cast<Contour3DPath*>(path))
        storeHelix(*static_cast<Contour3DPath*>(path), values);
}

bool PathLayerStrategyWidget::getSpiralStatus() const
{
    return ui->radioButton_spiral->isChecked();
}

void PathLayerStrategyWidget::updateSpiralStatus(bool enabled)
{
    ui->radioButton_spiral->setEnabled(enabled);
}

void PathLayerStrategyWidget::updateParallelClicked(bool parallel)
{
    if (parallel) {
        ui->radioButton_equal_interval->setChecked(true);
        __enableHelixFields(false);
    } else {
        ui->radioButton_spiral->setChecked(true);
        __enableHelixFields(true);
        ui->radioButton_Spirally->setChecked(true);
    }
    ui->lineEditRetractLayerDepth->setEnabled(!parallel);
    ui->radioButton_spiral->setEnabled(!parallel);
}

void PathLayerStrategyWidget::on_btnWgtTitle_clicked()
{
    toggleFold();
}

void PathLayerStrategyWidget::on_radioButton_spiral_clicked()
{
    __enableHelixFields(true);
    ui->lineEditRetractLayerDepth->setEnabled(true);
    ui->radioButton_Spirally->setChecked(true);
}

void PathLayerStrategyWidget::on_radioButton_equal_interval_clicked()
{
    __enableHelixFields(false);
    ui->lineEditRetractLayerDepth->setEnabled(false);
}

void PathLayerStrategyWidget::on_radioButton_Spirally_clicked()
{
    ui->lineEditRetractLayerDepth->setEnabled(true);
}

void PathLayerStrategyWidget::on_radioButton_Directly_clicked()
{
    ui->lineEditRetractLayerDepth->setEnabled(false);
}

// The start offset and both retract choices follow the helix.
void PathLayerStrategyWidget::__enableHelixFields(bool enabled)
{
    ui->lineEditSsho->setEnabled(enabled);
    ui->radioButton_Directly->setEnabled(enabled);
    ui->radioButton_Spirally->setEnabled(enabled);
}

void PathLayerStrategyWidget::__applyFoldState()
{
    showFoldState(ui->btnWgtTitle, ui->lblParamDatas, ui->widgetBody, m_folded,
                  m_folded ? __msgTipLayerStrategy(m_fallbackSummary) : QString());
    __updateHeight();
}

void PathLayerStrategyWidget::__updateHeight()
{
    fitPanelHeight(this, ui->widgetBody, ui->vLayoutBody, ui->verticalLayout, m_folded);
}

QString PathLayerStrategyWidget::__msgTipLayerStrategy(QString) const
{
    const QString bar = QStringLiteral(" | ");
    if (ui->radioButton_equal_interval->isChecked())
        return tr("Equal-Interval") + bar + tr("Directly");
    QString text = tr("Spiral") + bar + tr("Offset:") + ui->lineEditSsho->text();
    if (ui->radioButton_Directly->isChecked())
        return text + bar + tr("Directly");
    return text + bar + tr("Spirally") + QStringLiteral(" : ") +
           ui->lineEditRetractLayerDepth->text();
}
