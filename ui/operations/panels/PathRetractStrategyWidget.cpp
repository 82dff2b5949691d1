#include "ui/operations/panels/PathRetractStrategyWidget.h"

#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "ui/operations/panels/PanelFrame.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "ui_PathRetractStrategyWidget.h"

namespace {

// The retract values both drill classes carry under the same names.
struct RetractValues
{
    int position = 0;
    double z = 0.0;
    double distance = 0.0;
};

template <typename Drill> RetractValues retractOf(const Drill& drill)
{
    return {static_cast<int>(drill.getRetractPosition()), drill.getRetractZ(),
            drill.getRetractDistance()};
}

} // namespace

PathRetractStrategyWidget::PathRetractStrategyWidget(QWidget* parent)
    : FoldStatePanel(parent), ui(new Ui::PathRetractStrategyWidget)
{
    ui->setupUi(this);
    // The fields keep the input's defaults (2 decimals, no range).
    setUpNumberField(ui->lineEdit_fixedZ, ui->radioButton_fixedZ->text());
    setUpNumberField(ui->lineEdit_relativeZ, ui->radioButton_relativeZ->text());
}

PathRetractStrategyWidget::~PathRetractStrategyWidget()
{
    delete ui;
}

void PathRetractStrategyWidget::setCurrentPathType(const PathType& type)
{
    m_type = type;
    toggleFold();
}

void PathRetractStrategyWidget::getCurrentPathRamping(Paths* path)
{
    RetractValues values;
    bool drill = true;
    if (m_type == PathType::Drill2D && dynamic_cast<Drill2DPath*>(path))
        values = retractOf(*static_cast<Drill2DPath*>(path));
    else if (m_type == PathType::Drill3D && dynamic_cast<Drill3DPath*>(path))
        values = retractOf(*static_cast<Drill3DPath*>(path));
    else
        drill = false;
    if (drill) {
        // Both values every time: the field of the mode not chosen must not
        // keep the previous operation's value, which applying would store.
        ui->lineEdit_fixedZ->setText(fixedText(values.z));
        ui->lineEdit_relativeZ->setText(fixedText(values.distance));
        switch (values.position) {
        case 0:
            ui->radioButton->setChecked(true);
            __showFields(false, false);
            break;
        case 1:
            ui->radioButton_fixedZ->setChecked(true);
            __showFields(true, false);
            break;
        case 2:
            ui->radioButton_relativeZ->setChecked(true);
            __showFields(false, true);
            break;
        default:
            break;
        }
    }
    __updateHeight();
    postHeightUpdate();
}

void PathRetractStrategyWidget::setCurrentPathRamping(Paths* path)
{
    int position = -1;
    if (ui->radioButton->isChecked())
        position = 0;
    else if (ui->radioButton_fixedZ->isChecked())
        position = 1;
    else if (ui->radioButton_relativeZ->isChecked())
        position = 2;
    const double z = fieldNumber(ui->lineEdit_fixedZ);
    const double distance = fieldNumber(ui->lineEdit_relativeZ);
    if (m_type == PathType::Drill2D) {
        if (auto* drill = dynamic_cast<Drill2DPath*>(path)) {
            if (position >= 0)
                drill->setRetractPosition(RetractPosition(position));
            drill->setRetractZ(z);
            drill->setRetractDistance(distance);
        }
    } else if (m_type == PathType::Drill3D) {
        if (auto* drill = dynamic_cast<Drill3DPath*>(path)) {
            if (position >= 0)
                drill->setRetractPosition(RetractPosition3D(position));
            drill->setRetractZ(z);
            drill->setRetractDistance(distance);
        }
    }
}

void PathRetractStrategyWidget::on_btnWgtTitle_clicked()
{
    toggleFold();
}

void PathRetractStrategyWidget::on_radioButton_clicked()
{
    __showFields(false, false);
}

void PathRetractStrategyWidget::on_radioButton_fixedZ_clicked()
{
    __showFields(true, false);
}

void PathRetractStrategyWidget::on_radioButton_relativeZ_clicked()
{
    __showFields(false, true);
}

void PathRetractStrategyWidget::__showFields(bool fixedZ, bool relativeZ)
{
    ui->lineEdit_fixedZ->setVisible(fixedZ);
    ui->lineEdit_relativeZ->setVisible(relativeZ);
    __updateHeight();
    postHeightUpdate();
}

void PathRetractStrategyWidget::__applyFoldState()
{
    showFoldState(ui->btnWgtTitle, ui->lblParamDatas, ui->widgetBody, m_folded,
                  m_folded ? __msgTipSafePosition(m_fallbackSummary) : QString());
    __updateHeight();
}

void PathRetractStrategyWidget::__updateHeight()
{
    fitPanelHeight(this, ui->widgetBody, ui->vLayoutBody, ui->verticalLayout, m_folded);
}

QString PathRetractStrategyWidget::__msgTipSafePosition(QString fallback) const
{
    if (ui->radioButton->isChecked())
        return tr("No Retract");
    if (ui->radioButton_fixedZ->isChecked())
        return tr("Fixed Z Height:") + ui->lineEdit_fixedZ->text();
    if (ui->radioButton_relativeZ->isChecked())
        return tr("Relative Retract Distance::") + ui->lineEdit_relativeZ->text();
    return fallback;
}
