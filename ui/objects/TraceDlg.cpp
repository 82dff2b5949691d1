/*
 * Runs a dialog with two pages, one that traces images by gray levels and one that traces a 3D
 * model or its faces. On the image page a changed value reselects the stored images and has the
 * facade draw a preview; a slider being dragged holds its preview back until release. OK commits
 * through the facade, while Cancel and the title bar cancel the image trace or leave the 3D page.
 * Whichever way it ends, __finish() reports it and hides the dialog. showForImage() or showFor3D()
 * must set up the page before use.
 */
#include "ui/objects/TraceDlg.h"

#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include "ui_TraceDlg.h"

#include <QDebug>
#include <QSignalBlocker>

TraceDlg::TraceDlg(Interaction* facade, QWidget* parent)
    : FloatingObjectDialog(QStringLiteral("TraceDlg"), parent), facade(facade), ui(new Ui::TraceDlg)
{
    ui->setupUi(this);
    ui->titleWdg->setWindowTitle(tr("Trace Image"));
    __InitUi();
}

TraceDlg::~TraceDlg()
{
    delete ui;
}

void TraceDlg::__InitUi()
{
    connect(ui->titleWdg, &MenuTitleWdg::sigCloseWindow, this, &TraceDlg::sltCloseWindow);
    // Connected before the preview slots below: Qt calls slots in the order of connection, so an
    // input moves its slider before a preview starts.
    __setupConnections();
    ui->spinBox_cutOffValue->setCustomUnit(QString());
    ui->spinBox_thresholdValue->setCustomUnit(QString());
    ui->doubleSpin_Smoothness->setCustomUnit(QString());
    ui->doubleSpin_Optimize->setCustomUnit(QString());
    ui->spinBox_cutOffValue->setRange(0, 255);
    ui->spinBox_thresholdValue->setRange(0, 255);
    ui->doubleSpin_Smoothness->setDecimals(3);
    ui->doubleSpin_Optimize->setDecimals(3);
    ui->doubleSpin_Smoothness->setRange(0.0, 1.334);
    ui->doubleSpin_Smoothness->setSingleStep(0.025);
    // Set before the slots are connected, so this starts no preview.
    ui->doubleSpin_Smoothness->setValue(1.0);
    ui->doubleSpin_Optimize->setRange(0.0, 99.0);
    ui->doubleSpin_Optimize->setSingleStep(0.2);
    ui->horizontalSlider_cutOff->setMaximum(255);
    ui->horizontalSlider_threshold->setMaximum(255);
    connect(ui->spinBox_cutOffValue, &UnitSpinBox::valueChanged, this,
            &TraceDlg::slt_spinBox_cutOffValue_Changed);
    connect(ui->spinBox_thresholdValue, &UnitSpinBox::valueChanged, this,
            &TraceDlg::slt_spinBox_thresholdValue_Changed);
    connect(ui->doubleSpin_Smoothness, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged),
            this, &TraceDlg::slt_doubleSpin_Smoothness_Changed);
    connect(ui->doubleSpin_Optimize, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
            &TraceDlg::slt_doubleSpin_Optimize_Changed);
    connect(ui->horizontalSlider_cutOff, &QSlider::sliderReleased, this,
            &TraceDlg::slt_horizontalSlider_cutOff_sliderReleased);
    connect(ui->horizontalSlider_threshold, &QSlider::sliderReleased, this,
            &TraceDlg::slt_horizontalSlider_threshold_sliderReleased);
}

// Each gray level's input and slider follow each other; a set to the same
// value emits nothing, so the pair settles.
void TraceDlg::__setupConnections()
{
    struct Pair
    {
        UnitSpinBox* input;
        QSlider* slider;
        // Points to the dialog's flag for a slider that is being dragged.
        bool* held;
    };
    for (const Pair& pair :
         {Pair{ui->spinBox_cutOffValue, ui->horizontalSlider_cutOff, &m_bCutOffHeld},
          Pair{ui->spinBox_thresholdValue, ui->horizontalSlider_threshold, &m_bThresholdHeld}}) {
        connect(pair.input, &UnitSpinBox::valueChanged, pair.slider, &QSlider::setValue);
        connect(pair.slider, &QSlider::valueChanged, pair.input, &UnitSpinBox::setValue);
        // Copies for the lambda, which outlives both the loop and its list.
        QSlider* slider = pair.slider;
        bool* held = pair.held;
        connect(slider, &QSlider::sliderPressed, this, [slider, held] {
            // Without focus the flag stays clear and changes during the drag preview at once.
            if (slider->hasFocus())
                *held = true;
        });
    }
}

void TraceDlg::showForImage(const std::vector<std::string>& ids)
{
    // Kept because each later preview, OK and cancel selects these images again.
    m_lstImageIds = ids;
    ui->titleWdg->setWindowTitle(tr("Trace Image"));
    ui->stackedWidget->setCurrentWidget(ui->page2D);
    setFixedSize(280, 320);
    m_traceColour = QColor(255, 0, 255);
    // Last, since it draws the first trace with the colour set above.
    __setInitValue();
}

void TraceDlg::__setInitValue()
{
    // Blocking also cuts the link between input and slider, so both are set by hand; unblocked,
    // the changes would start previews before all values are in place.
    const QSignalBlocker cutOff(ui->spinBox_cutOffValue);
    const QSignalBlocker threshold(ui->spinBox_thresholdValue);
    const QSignalBlocker cutOffSlider(ui->horizontalSlider_cutOff);
    const QSignalBlocker thresholdSlider(ui->horizontalSlider_threshold);
    ui->spinBox_cutOffValue->setValue(0);
    ui->horizontalSlider_cutOff->setValue(0);
    ui->spinBox_thresholdValue->setValue(128);
    ui->horizontalSlider_threshold->setValue(128);
    // True for this one call; the previews that follow pass false.
    m_bFirstTrace = true;
    facade->setTraceImage(0, 128, m_traceColour, m_bFirstTrace, 1.0, 0.0);
    m_bFirstTrace = false;
}

void TraceDlg::showFor3D()
{
    m_lstImageIds.clear();
    ui->titleWdg->setWindowTitle(tr("Trace"));
    ui->stackedWidget->setCurrentWidget(ui->page3D);
    ui->radioButton_model->setChecked(true);
    // Called directly, since setChecked() emits nothing when the button is checked already.
    facade->setStepSelectModeToAll(true, false);
    setFixedSize(280, 160);
}

void TraceDlg::__updateSelectedMeshes()
{
    // The facade's trace calls take no ids, so the images are handed over as the selection;
    // whatever was selected before is cleared.
    facade->unSelectedMeshes();
    facade->selectedMeshes(m_lstImageIds);
}

void TraceDlg::__preview()
{
    __updateSelectedMeshes();
    facade->setTraceImage(
        ui->spinBox_cutOffValue->getValue(), ui->spinBox_thresholdValue->getValue(), m_traceColour,
        m_bFirstTrace, ui->doubleSpin_Smoothness->getValue(), ui->doubleSpin_Optimize->getValue());
}

void TraceDlg::__grayLevelChanged()
{
    const int threshold = ui->spinBox_thresholdValue->getValue();
    // The cut-off may not exceed the threshold: with 150 against a threshold of 100 both cut-off
    // widgets go to 100, and lowering the threshold to 80 pulls them down to 80.
    if (ui->spinBox_cutOffValue->getValue() >= threshold) {
        // Both at once and quietly: one preview, after the clamp.
        const QSignalBlocker input(ui->spinBox_cutOffValue);
        const QSignalBlocker slider(ui->horizontalSlider_cutOff);
        ui->spinBox_cutOffValue->setValue(threshold);
        ui->horizontalSlider_cutOff->setValue(threshold);
    }
    qDebug() << "setTraceImage on_horizontalSliderThreshold_valueChanged";
    __preview();
}

void TraceDlg::slt_spinBox_cutOffValue_Changed(int)
{
    // While the slider is held its number still follows, but the preview waits for the release.
    if (!m_bCutOffHeld)
        __grayLevelChanged();
}

void TraceDlg::slt_spinBox_thresholdValue_Changed(int)
{
    if (!m_bThresholdHeld)
        __grayLevelChanged();
}

void TraceDlg::__sliderReleased(QSlider* slider, bool& held)
{
    const bool wasHeld = held;
    held = false;
    if (wasHeld || slider->hasFocus())
        __grayLevelChanged();
}

void TraceDlg::slt_horizontalSlider_cutOff_sliderReleased()
{
    __sliderReleased(ui->horizontalSlider_cutOff, m_bCutOffHeld);
}

void TraceDlg::slt_horizontalSlider_threshold_sliderReleased()
{
    __sliderReleased(ui->horizontalSlider_threshold, m_bThresholdHeld);
}

void TraceDlg::slt_doubleSpin_Smoothness_Changed(double)
{
    __preview();
}

void TraceDlg::slt_doubleSpin_Optimize_Changed(double)
{
    __preview();
}

void TraceDlg::__finish()
{
    emit sigcloseBtnCheckable(dialogName());
    hide();
}

void TraceDlg::on_pushButton_ok_clicked()
{
    // deleteSelection() below takes whatever is selected, so the images must be selected first.
    __updateSelectedMeshes();
    facade->setTraceImageEnd(
        ui->spinBox_cutOffValue->getValue(), ui->spinBox_thresholdValue->getValue(), m_traceColour,
        ui->doubleSpin_Smoothness->getValue(), ui->doubleSpin_Optimize->getValue());
    if (ui->checkBoxAfterTraceDeleteImage->isChecked())
        facade->deleteSelection();
    else
        facade->highGraphicImage();
    emit sigupdateImageTraceMesh();
    __finish();
}

void TraceDlg::on_pushButton_cancel_clicked()
{
    __updateSelectedMeshes();
    facade->cancelTraceImage();
    __finish();
}

void TraceDlg::on_radioButton_model_toggled(bool checked)
{
    // Both buttons of the pair emit toggled on a switch; only the one turned on acts.
    if (!checked)
        return;
    facade->unSelectedMeshes();
    facade->setStepSelectModeToAll(true, false);
}

void TraceDlg::on_radioButton_face_toggled(bool checked)
{
    if (!checked)
        return;
    facade->unSelectedMeshes();
    facade->setStepSelectModeToAll(false, false);
}

void TraceDlg::__leave3DPage()
{
    // Whole-model picking is restored on every way out of the page; picked faces are deselected,
    // while a model picked as a whole is left selected.
    facade->setStepSelectModeToAll(true, false);
    if (ui->radioButton_face->isChecked())
        facade->unSelectedMeshes();
}

void TraceDlg::on_pushButton_ok_3D_clicked()
{
    // Traced before __leave3DPage(), which clears a face selection. A result of -1 keeps the page
    // open for another try.
    if (facade->trace3DModelToVector() == -1) {
        MyMessageBox::warning(this, tr("error"), tr("No 3D model selected"), QMessageBox::Ok,
                              QMessageBox::NoButton);
        return;
    }
    __leave3DPage();
    emit sigupdateImageTraceMesh();
    __finish();
}

void TraceDlg::on_pushButton_cancel_3D_clicked()
{
    __leave3DPage();
    __finish();
}

void TraceDlg::sltCloseWindow()
{
    // The title bar's close acts as Cancel of the page shown.
    if (ui->stackedWidget->currentWidget() == ui->page3D) {
        __leave3DPage();
    } else {
        __updateSelectedMeshes();
        facade->cancelTraceImage();
    }
    __finish();
}
