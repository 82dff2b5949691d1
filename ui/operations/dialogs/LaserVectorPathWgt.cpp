#include "ui/operations/dialogs/LaserVectorPathWgt.h"

#include "model/LaserVectorPath.h"
#include "ui/operations/dialogs/LaserIntervals.h"

#include "ui_LaserVectorPathWgt.h"

#include <QDebug>
#include <QSignalBlocker>

namespace {

constexpr int kLineMode = 0;
constexpr int kOffsetFillMode = 2;

} // namespace

LaserVectorPathWgt::LaserVectorPathWgt(QWidget* parent)
    : BasePathWgt(PathType::LaserVector, parent), ui(std::make_unique<Ui::LaserVectorPathWgt>())
{
    ui->setupUi(this);

    ui->spinBoxLinesPerInch->setCustomUnit(QStringLiteral("LPI"));
    ui->spinBoxScanAngle->setCustomUnit(QStringLiteral("°"));
    ui->spinBoxPassesNum->setCustomUnit(QString());
    ui->doubleSpinBoxSpeed->setCustomUnit(QStringLiteral("mm/min"));
    ui->doubleSpinBoxPower->setCustomUnit(QStringLiteral("%"));

    ui->doubleSpinBoxSpeed->setRange(0.01, 99999.99);
    ui->doubleSpinBoxPower->setRange(0.0, 100.0);
    ui->doubleSpinBoxIndentDistance->setRange(-99.99, 99.99);
    ui->doubleSpinBoxLineInterval->setRange(0.01, 99.99);
    ui->spinBoxLinesPerInch->setRange(1, 9999);
    // Negatives are refused, so the field starts at 0.
    ui->spinBoxScanAngle->setRange(-180, 180);
    ui->doubleSpinBoxZoffset->setRange(0.0, 99.99);
    ui->spinBoxPassesNum->setRange(1, 99);

    ui->doubleSpinBoxSpeed->setValue(100.0);
    ui->spinBoxLinesPerInch->setValue(254);
    ui->spinBoxPassesNum->setValue(1);
    ui->checkBoxBidirectionalFill->setChecked(true);

    connect(ui->comboBoxMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LaserVectorPathWgt::showMode);
    connect(ui->doubleSpinBoxLineInterval, &UnitDoubleSpinBox::editingFinished, this,
            &LaserVectorPathWgt::lineIntervalFinished);
    connect(ui->spinBoxLinesPerInch, &UnitSpinBox::editingFinished, this,
            &LaserVectorPathWgt::linesPerInchFinished);

    // Of the shared panels only the title strip; the mode items keep their
    // order and the current one on a language change.
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel;
    parts.retranslate = [this] { ui->retranslateUi(this); };
    adoptForm(parts);
}

LaserVectorPathWgt::~LaserVectorPathWgt() = default;

void LaserVectorPathWgt::loading(Paths& operation)
{
    // The base shows the whole name as the title.
    if (auto* laser = dynamic_cast<LaserVectorPath*>(&operation))
        loadPath(*laser);
}

void LaserVectorPathWgt::loadPath(const LaserVectorPath& path)
{
    ui->doubleSpinBoxSpeed->setValue(path.getSpeed());
    ui->doubleSpinBoxPower->setValue(path.getLaserPower());
    int mode = static_cast<int>(path.getLaserMode());
    if (mode < kLineMode || mode > kOffsetFillMode) {
        // No item would be current and Calculate would store -1.
        qWarning() << "LaserVectorPathWgt: stored laser mode" << mode << "unknown, shown as Line";
        mode = kLineMode;
    }
    ui->comboBoxMode->setCurrentIndex(mode);
    ui->doubleSpinBoxIndentDistance->setValue(path.getIndentDistance());
    ui->checkBoxBidirectionalFill->setChecked(path.getBidirectional());
    // Both as stored: they convert only when the user finishes one.
    ui->doubleSpinBoxLineInterval->setValue(path.getLineInterval());
    ui->spinBoxLinesPerInch->setValue(path.getLinesPerInch());
    ui->spinBoxScanAngle->setValue(path.getScanAngle());
    ui->doubleSpinBoxZoffset->setValue(path.getZOffset());
    ui->spinBoxPassesNum->setValue(path.getPassesNum());
    showMode(mode);
}

void LaserVectorPathWgt::showMode(int mode)
{
    ui->groupBoxFill->setVisible(mode > kLineMode);
    const bool angle = mode < kOffsetFillMode;
    ui->spinBoxScanAngle->setEnabled(angle);
    ui->labelScanAngle->setEnabled(angle);
}

void LaserVectorPathWgt::storeKindFields(Paths& operation)
{
    auto* laser = dynamic_cast<LaserVectorPath*>(&operation);
    if (!laser)
        return;
    // Hidden and disabled fields are stored like the others.
    laser->setSpeed(static_cast<float>(ui->doubleSpinBoxSpeed->getValue()));
    laser->setLaserPower(static_cast<float>(ui->doubleSpinBoxPower->getValue()));
    laser->setLaserMode(static_cast<OutMode>(ui->comboBoxMode->currentIndex()));
    laser->setIndentDistance(static_cast<float>(ui->doubleSpinBoxIndentDistance->getValue()));
    laser->setBidirectional(ui->checkBoxBidirectionalFill->isChecked());
    laser->setLineInterval(static_cast<float>(ui->doubleSpinBoxLineInterval->getValue()));
    laser->setLinesPerInch(ui->spinBoxLinesPerInch->getValue());
    laser->setScanAngle(ui->spinBoxScanAngle->getValue());
    laser->setZOffset(static_cast<float>(ui->doubleSpinBoxZoffset->getValue()));
    laser->setPassesNum(ui->spinBoxPassesNum->getValue());
    laser->setType(PathType::LaserVector);
}

void LaserVectorPathWgt::lineIntervalFinished()
{
    const QSignalBlocker quiet(ui->spinBoxLinesPerInch);
    ui->spinBoxLinesPerInch->setValue(
        dotsPerInch(ui->doubleSpinBoxLineInterval->getValue(), 1, 9999));
}

void LaserVectorPathWgt::linesPerInchFinished()
{
    const QSignalBlocker quiet(ui->doubleSpinBoxLineInterval);
    ui->doubleSpinBoxLineInterval->setValue(lineIntervalOf(ui->spinBoxLinesPerInch->getValue()));
}
