/*
 * Edits a laser image operation through two foldable sections. Strategy values such as speed,
 * power and line interval are copied in by loading and written back by storeKindFields, while
 * brightness, contrast and gamma act on the scene at once. An adjustment goes from a field or its
 * slider to applyAdjustment, which selects the operation's meshes and hands the field values to
 * the facade; image notices come back through showImageAttr, which displays them without applying.
 * Paired widgets update each other with signals blocked, so an edit does not echo between them. A
 * fold button's flat state is the record of whether its section is open.
 */
#include "ui/operations/dialogs/LaserImagePathWgt.h"

#include "model/LaserImagePath.h"
#include "scene/Image_Attr.h"
#include "scene/Sigs.h"
#include "ui/operations/dialogs/LaserIntervals.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include "ui_LaserImagePathWgt.h"

#include <QSignalBlocker>

#include <cmath>

namespace {

// One step of the field equals five slider units (0.05 * 100).
constexpr double kGammaStep = 0.05;

// The gamma slider counts hundredths; the field has two decimals, so the
// product is a whole number up to binary noise (1.15 * 100 = 114.999...).
int gammaSliderPosition(double gamma)
{
    // Rounding to the nearest gives 115 for 1.15, where a plain cast would cut it to 114 and leave
    // the slider one unit off the field.
    return static_cast<int>(std::lround(gamma * 100.0));
}

// Six significant digits without trailing zeros: 2000.0 gives "2000" and 12345.67 gives "12345.7".
// This suits the summary line, not a value that is to be read back.
QString shortNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// Flat means expanded. The toggles, loadPath and retranslate ask isFlat() for the state, so the
// section's visibility and the button must change together; hiding a section by another route
// would send them down the wrong branch.
void setFolded(LockerButton* button, QWidget* section, bool folded)
{
    section->setVisible(!folded);
    button->setFlat(!folded);
    button->setIsFold(!folded);
}

} // namespace

LaserImagePathWgt::LaserImagePathWgt(Interaction& facade, QWidget* parent)
    : BasePathWgt(PathType::LaserImage, parent), facade(facade),
      ui(std::make_unique<Ui::LaserImagePathWgt>())
{
    ui->setupUi(this);

    ui->radioButtonForward->setChecked(true);
    ui->checkBoxBranch->setChecked(true);
    ui->checkBoxBranch->hide();
    ui->cBBidirectionalScanning->setChecked(true);
    // Hidden but still in use: loadPath fills the Z offset and the passes, and storeKindFields
    // writes them back, so these fields carry the operation's values through an edit.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->labelZOffset), static_cast<QWidget*>(ui->doubleSpinBoxZoffset),
          static_cast<QWidget*>(ui->labelPassesNum), static_cast<QWidget*>(ui->spinBoxPassesNum)})
        hidden->hide();

    ui->spinBoxBrightness->setAllowNegative(true);
    ui->spinBoxContrastratio->setAllowNegative(true);
    for (UnitSpinBox* box : {ui->spinBoxBrightness, ui->spinBoxContrastratio, ui->spinBoxPassesNum})
        box->setCustomUnit(QString());
    ui->doubleSpinBoxGamma->setCustomUnit(QString());
    ui->doubleSpinBoxSpeed->setCustomUnit(QStringLiteral("mm/min"));
    ui->doubleSpinBoxLaserPower->setCustomUnit(QStringLiteral("%"));
    ui->spinBoxDPI->setCustomUnit(QStringLiteral("DPI"));
    ui->spinBoxScanAngle->setCustomUnit(QStringLiteral("°"));

    ui->spinBoxBrightness->setRange(-100, 100);
    ui->spinBoxContrastratio->setRange(-100, 100);
    ui->doubleSpinBoxGamma->setRange(0.0, 30.0);
    ui->doubleSpinBoxGamma->setSingleStep(kGammaStep);
    ui->doubleSpinBoxSpeed->setRange(0.01, 99999.99);
    ui->doubleSpinBoxLaserPower->setRange(0.0, 100.0);
    ui->doubleSpinBoxLineSpace->setRange(0.0, 100000.0);
    ui->spinBoxDPI->setRange(1, 99999);
    // Negatives are refused, so the field starts at 0.
    ui->spinBoxScanAngle->setRange(-180, 180);
    ui->doubleSpinBoxZoffset->setRange(0.0, 99.99);
    ui->spinBoxPassesNum->setRange(0, 97);
    // The slider ranges mirror the fields: brightness and contrast one to one, gamma in hundredths
    // (30.0 * 100 = 3000). If a field's range grows, its slider's must too, or the slider stops at
    // its end while the field goes on.
    ui->horizontalSliderBrightness->setRange(-100, 100);
    ui->horizontalSliderContrastratio->setRange(-100, 100);
    ui->horizontalSliderGamma->setRange(0, 3000);
    ui->horizontalSliderGamma->setTracking(false);

    ui->spinBoxBrightness->setValue(0);
    ui->spinBoxContrastratio->setValue(0);
    ui->doubleSpinBoxGamma->setValue(1.0);
    // Set by hand, because the field's handler is not connected yet and would do nothing without
    // an operation anyway. The range has to be set first, since a slider clamps its value to it.
    ui->horizontalSliderGamma->setValue(100);
    ui->label_tip_adjust_image->hide();
    // The place matters: the DPI set below must find dpiChanged connected, so that the line
    // interval is worked out from it.
    connectFields();
    ui->doubleSpinBoxSpeed->setValue(2000.0);
    ui->spinBoxDPI->setValue(254);
    ui->spinBoxPassesNum->setValue(1);

    // A scoped connection: it goes with the dialog, before the fields do.
    imageAttrNotices =
        Sigs::get()->sigImageAttr.connect([this](const Image_Attr& attr) { showImageAttr(attr); });

    setFolded(ui->pushButton_fold_processing_strategy, ui->widget_processing_strategy, false);
    ui->label_tip_strategy->hide();

    // Of the shared panels only the title strip.
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel;
    parts.retranslate = [this] { retranslate(); };
    adoptForm(parts);
}

LaserImagePathWgt::~LaserImagePathWgt()
{
    // The handler writes to the form's fields, so notices have to stop while those still exist.
    imageAttrNotices.disconnect();
}

void LaserImagePathWgt::connectFields()
{
    connect(ui->spinBoxBrightness, &UnitSpinBox::valueChanged, this,
            &LaserImagePathWgt::brightnessFieldChanged);
    connect(ui->horizontalSliderBrightness, &QSlider::valueChanged, this,
            &LaserImagePathWgt::brightnessSliderChanged);
    connect(ui->spinBoxContrastratio, &UnitSpinBox::valueChanged, this,
            &LaserImagePathWgt::contrastFieldChanged);
    connect(ui->horizontalSliderContrastratio, &QSlider::valueChanged, this,
            &LaserImagePathWgt::contrastSliderChanged);
    connect(ui->doubleSpinBoxGamma, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
            &LaserImagePathWgt::gammaFieldChanged);
    // Keyboard and wheel steps come as valueChanged, a click or drag once
    // at the release.
    connect(ui->horizontalSliderGamma, &QSlider::valueChanged, this,
            &LaserImagePathWgt::gammaSliderChanged);
    connect(ui->horizontalSliderGamma, &UnitClickableSlider::userValueChanged, this,
            &LaserImagePathWgt::gammaSliderChanged);
    connect(ui->pushButton_cancel_adjust_image, &QPushButton::clicked, this,
            &LaserImagePathWgt::resetAdjustment);
    connect(ui->doubleSpinBoxLineSpace, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged),
            this, &LaserImagePathWgt::lineIntervalChanged);
    connect(ui->spinBoxDPI, &UnitSpinBox::valueChanged, this, &LaserImagePathWgt::dpiChanged);
    connect(ui->pushButton_fold_adjust_image, &QPushButton::clicked, this,
            &LaserImagePathWgt::toggleAdjustImage);
    connect(ui->pushButton_fold_processing_strategy, &QPushButton::clicked, this,
            &LaserImagePathWgt::toggleStrategy);
}

// Null both when there is no operation and when it is of another kind. The adjustment handlers
// test this first, so values set while the dialog is being built reach no image.
LaserImagePath* LaserImagePathWgt::laserPath() const
{
    return dynamic_cast<LaserImagePath*>(getPathInfo());
}

void LaserImagePathWgt::loading(Paths& operation)
{
    // The base shows the whole name as the title.
    if (auto* laser = dynamic_cast<LaserImagePath*>(&operation))
        loadPath(*laser);
}

// Brightness, contrast and gamma are not loaded here, nor stored by storeKindFields; they belong
// to the image and arrive through showImageAttr.
void LaserImagePathWgt::loadPath(const LaserImagePath& path)
{
    ui->doubleSpinBoxSpeed->setValue(path.getSpeed());
    ui->doubleSpinBoxLaserPower->setValue(path.getLaserpower());
    (path.getForward() ? ui->radioButtonForward : ui->radioButtonNegative)->setChecked(true);
    ui->checkBoxBranch->setChecked(true);
    ui->cBBidirectionalScanning->setChecked(path.getBidirectional());
    // Each recomputes the other: where the two disagree the DPI wins.
    ui->doubleSpinBoxLineSpace->setValue(path.getLineIntertial());
    // If the interval just set already gave this DPI, nothing changes and the loaded interval
    // stays. If it gave 254 and the operation holds 300, the change runs dpiChanged, which
    // replaces the interval.
    ui->spinBoxDPI->setValue(path.getImageDPI());
    ui->spinBoxScanAngle->setValue(path.getScanAngle());
    ui->spinBoxPassesNum->setValue(path.getPassesNum());
    ui->doubleSpinBoxZoffset->setValue(path.getZOffset());
    // The summary is a text made at one moment, so when the section is folded it must be built
    // again from the values just loaded.
    if (ui->pushButton_fold_processing_strategy->isFlat())
        ui->label_tip_strategy->hide();
    else
        showStrategySummary();
}

// Writes the strategy fields as they stand, hidden ones included; an operation of another kind is
// left untouched.
void LaserImagePathWgt::storeKindFields(Paths& operation)
{
    auto* laser = dynamic_cast<LaserImagePath*>(&operation);
    if (!laser)
        return;
    laser->setSpeed(static_cast<float>(ui->doubleSpinBoxSpeed->getValue()));
    laser->setLaserPower(static_cast<float>(ui->doubleSpinBoxLaserPower->getValue()));
    laser->setForward(ui->radioButtonForward->isChecked());
    // Fixed, not read from checkBoxBranch, which is hidden and kept checked.
    laser->setBranches(true);
    laser->setBidirectional(ui->cBBidirectionalScanning->isChecked());
    laser->setLineInterval(static_cast<float>(ui->doubleSpinBoxLineSpace->getValue()));
    laser->setImageDPI(ui->spinBoxDPI->getValue());
    laser->setScanAngle(ui->spinBoxScanAngle->getValue());
    laser->setZOffset(static_cast<float>(ui->doubleSpinBoxZoffset->getValue()));
    laser->setPassesNum(ui->spinBoxPassesNum->getValue());
    laser->setType(PathType::LaserImage);
}

// The slider follows with its signals blocked; otherwise its own handler would run and apply the
// same change a second time. The other field and slider handlers work the same way.
void LaserImagePathWgt::brightnessFieldChanged(int value)
{
    if (!laserPath())
        return;
    {
        const QSignalBlocker quiet(ui->horizontalSliderBrightness);
        ui->horizontalSliderBrightness->setValue(value);
    }
    applyAdjustment(tr("no image selected"));
}

void LaserImagePathWgt::brightnessSliderChanged(int value)
{
    if (!laserPath())
        return;
    {
        const QSignalBlocker quiet(ui->spinBoxBrightness);
        // The field must be updated before applyAdjustment, which reads the fields and not the
        // sliders.
        ui->spinBoxBrightness->setValue(value);
    }
    applyAdjustment(tr("no image selected"));
}

void LaserImagePathWgt::contrastFieldChanged(int value)
{
    if (!laserPath())
        return;
    {
        const QSignalBlocker quiet(ui->horizontalSliderContrastratio);
        ui->horizontalSliderContrastratio->setValue(value);
    }
    applyAdjustment(tr("no image selected"));
}

void LaserImagePathWgt::contrastSliderChanged(int value)
{
    if (!laserPath())
        return;
    {
        const QSignalBlocker quiet(ui->spinBoxContrastratio);
        ui->spinBoxContrastratio->setValue(value);
    }
    applyAdjustment(tr("no image selected"));
}

void LaserImagePathWgt::gammaFieldChanged(double value)
{
    if (!laserPath())
        return;
    {
        const QSignalBlocker quiet(ui->horizontalSliderGamma);
        ui->horizontalSliderGamma->setValue(gammaSliderPosition(value));
    }
    applyAdjustment(tr("no image selected"));
}

void LaserImagePathWgt::gammaSliderChanged(int value)
{
    if (!laserPath())
        return;
    {
        const QSignalBlocker quiet(ui->doubleSpinBoxGamma);
        // Dividing by 100.0 keeps the fraction: 115 gives 1.15, where whole-number division would
        // give 1.
        ui->doubleSpinBoxGamma->setValue(value / 100.0);
    }
    applyAdjustment(tr("No image has been selected!"));
}

void LaserImagePathWgt::resetAdjustment()
{
    // Through the fields, so each that changes applies on its own.
    ui->spinBoxBrightness->setValue(0);
    ui->spinBoxContrastratio->setValue(0);
    ui->doubleSpinBoxGamma->setValue(1.0);
    // Makes a press apply even when all three fields were neutral already and no handler ran.
    if (laserPath())
        applyAdjustment(tr("no image selected"));
}

// Sends all three values together, whichever one changed. The scene's selection is replaced by the
// operation's meshes on the way and is not restored; if that selection holds no image, the
// caller's message is shown instead.
void LaserImagePathWgt::applyAdjustment(const QString& message)
{
    LaserImagePath* laser = laserPath();
    if (!laser)
        return;
    facade.unSelectedMeshes();
    facade.selectedMeshes(laser->getSelectedMeshesUuid());
    if (facade.isSelectedImage())
        facade.setImageTransform(ui->spinBoxBrightness->getValue(),
                                 ui->spinBoxContrastratio->getValue(),
                                 ui->doubleSpinBoxGamma->getValue());
    else
        MyMessageBox::warning(nullptr, tr("error"), message, QMessageBox::Ok,
                              QMessageBox::NoButton);
}

void LaserImagePathWgt::showImageAttr(const Image_Attr& attr)
{
    // Only shown: undo and redo must not turn into new commands (which would
    // drop the redo list), and the dialog's own apply must not recurse. A
    // field that already holds its value is left alone, so a notice that
    // follows a keystroke does not rewrite the text being typed.
    const int brightness = static_cast<int>(attr.brightness);
    const int contrast = static_cast<int>(attr.contrastRatio);
    if (ui->spinBoxBrightness->getValue() != brightness) {
        const QSignalBlocker quiet(ui->spinBoxBrightness);
        ui->spinBoxBrightness->setValue(brightness);
    }
    if (ui->spinBoxContrastratio->getValue() != contrast) {
        const QSignalBlocker quiet(ui->spinBoxContrastratio);
        ui->spinBoxContrastratio->setValue(contrast);
    }
    // Half the field's last decimal: what it would show the same.
    if (std::abs(ui->doubleSpinBoxGamma->getValue() - attr.gamma) >= 0.005) {
        // For example, a field at 1.15 is left alone for 1.152 but rewritten for 1.16.
        const QSignalBlocker quiet(ui->doubleSpinBoxGamma);
        ui->doubleSpinBoxGamma->setValue(attr.gamma);
    }
    // These three last to the end of the function, covering all the slider updates below.
    const QSignalBlocker brightnessSlider(ui->horizontalSliderBrightness);
    const QSignalBlocker contrastSlider(ui->horizontalSliderContrastratio);
    const QSignalBlocker gammaSlider(ui->horizontalSliderGamma);
    // Taken from the fields rather than the notice, so a slider matches what its field really
    // holds after range and rounding.
    ui->horizontalSliderBrightness->setValue(ui->spinBoxBrightness->getValue());
    ui->horizontalSliderContrastratio->setValue(ui->spinBoxContrastratio->getValue());
    ui->horizontalSliderGamma->setValue(gammaSliderPosition(ui->doubleSpinBoxGamma->getValue()));
}

// The DPI is a whole number, so letting its change signal through would recompute the interval
// from the rounded DPI and overwrite what was typed. The limits 1 and 99999 repeat the DPI field's
// range and must change with it.
void LaserImagePathWgt::lineIntervalChanged(double interval)
{
    const QSignalBlocker quiet(ui->spinBoxDPI);
    ui->spinBoxDPI->setValue(dotsPerInch(interval, 1, 99999));
}

// The reverse direction, blocked likewise so that the new interval does not recompute the DPI just
// entered.
void LaserImagePathWgt::dpiChanged(int dots)
{
    const QSignalBlocker quiet(ui->doubleSpinBoxLineSpace);
    ui->doubleSpinBoxLineSpace->setValue(lineIntervalOf(dots));
}

void LaserImagePathWgt::toggleAdjustImage()
{
    // Read before setFolded, which changes the flat state; an open section is then folded and a
    // folded one opened.
    const bool expanded = ui->pushButton_fold_adjust_image->isFlat();
    setFolded(ui->pushButton_fold_adjust_image, ui->widget_adjust_image, expanded);
    if (!expanded)
        ui->label_tip_adjust_image->hide();
}

void LaserImagePathWgt::toggleStrategy()
{
    const bool expanded = ui->pushButton_fold_processing_strategy->isFlat();
    setFolded(ui->pushButton_fold_processing_strategy, ui->widget_processing_strategy, expanded);
    if (expanded)
        showStrategySummary();
    else
        ui->label_tip_strategy->hide();
}

void LaserImagePathWgt::showStrategySummary()
{
    ui->label_tip_strategy->setText(strategySummary());
    ui->label_tip_strategy->show();
}

// Built from the form's own label texts, so it follows the current language. The scanning entry
// appears just when its box is checked, and the last entry has no separator after it.
QString LaserImagePathWgt::strategySummary() const
{
    const QString separator = tr(" | ");
    const QLatin1Char colon(':');
    QString summary = ui->labelSpeed->text() + colon +
                      shortNumber(ui->doubleSpinBoxSpeed->getValue()) + separator +
                      ui->labelLaserPower->text() + colon +
                      shortNumber(ui->doubleSpinBoxLaserPower->getValue()) + separator;
    summary +=
        (ui->radioButtonForward->isChecked() ? ui->radioButtonForward : ui->radioButtonNegative)
            ->text() +
        separator;
    if (ui->cBBidirectionalScanning->isChecked())
        summary += ui->cBBidirectionalScanning->text() + separator;
    summary += ui->labelLineSpace->text() + colon +
               shortNumber(ui->doubleSpinBoxLineSpace->getValue()) + separator;
    summary +=
        ui->labelScanAngle->text() + colon + QString::number(ui->spinBoxScanAngle->getValue());
    return summary;
}

void LaserImagePathWgt::showEvent(QShowEvent* event)
{
    BasePathWgt::showEvent(event);
    // The adjustment section starts folded at every show, while the strategy section keeps the
    // state it was left in.
    setFolded(ui->pushButton_fold_adjust_image, ui->widget_adjust_image, true);
}

void LaserImagePathWgt::retranslate()
{
    // Has to come first, because the summary is put together from the label texts it sets.
    ui->retranslateUi(this);
    if (!ui->pushButton_fold_processing_strategy->isFlat())
        ui->label_tip_strategy->setText(strategySummary());
}
