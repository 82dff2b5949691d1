// The control panel's vision calibration: the page with the board's
// picture, its buttons following the machine, the run with its busy
// dialog, and its end.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/connection/UnclosableProgressDialog.h"
#include "widgets/MyMessageBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The one list of models that offer vision calibration; the page, its buttons and the start check
// all ask here.
bool calibratesVision(int modelIndex)
{
    return modelIndex == 5 || modelIndex == 6;
}

int currentModelIndex()
{
    return CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
}

} // namespace

// Builds the page with its picture, text and two buttons, adds it to the stack and connects the
// end of a calibration. The object names are what the slots and updateVisionCalibrationUi look the
// widgets up by.
void ControlWidgetDisplayPanel::buildVisionCalibrationPage(QStackedWidget* pages)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("page_visionCal"));
    auto* column = new QVBoxLayout(page);
    auto* title = new QLabel(tr("Vision Calibration"), page);
    title->setObjectName(QStringLiteral("label_visionCal_title"));
    column->addWidget(title);
    auto* diagram = new QLabel(page);
    diagram->setObjectName(QStringLiteral("label_visionCal_diagram"));
    diagram->setAlignment(Qt::AlignCenter);
    diagram->setMinimumSize(200, 150);
    // The stretch of 1 gives the picture the spare height, while title, text and buttons keep
    // their own.
    column->addWidget(diagram, 1);
    auto* text = new QLabel(
        tr("Place the vision calibration board as shown, then insert the locating pins."), page);
    text->setObjectName(QStringLiteral("label_visionCal_desc"));
    text->setWordWrap(true);
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), page);
    cancel->setObjectName(QStringLiteral("btnCancelVCal"));
    row->addWidget(cancel);
    auto* start = new QPushButton(tr("Start Calibration"), page);
    start->setObjectName(QStringLiteral("btnStartVCal"));
    row->addWidget(start);
    column->addLayout(row);
    pages->addWidget(page);
    connect(pages, &QStackedWidget::currentChanged, this, [pages, page, diagram](int) {
        // The board's animation runs while its page is in front.
        QMovie* movie = diagram->movie();
        // The animation is loaded the first time the page comes to the front, so a panel that
        // never shows the page does not load it.
        if (pages->currentWidget() == page && !movie) {
            // Made a child of the label because setMovie does not take ownership; it is deleted
            // with the label.
            movie = new QMovie(QStringLiteral(":/images/ControlImage/VisionCalibration.gif"),
                               QByteArray(), diagram);
            diagram->setMovie(movie);
        }
        // Other pages have come to the front before this one was ever shown, so there is nothing
        // to stop.
        if (!movie)
            return;
        if (pages->currentWidget() == page)
            movie->start();
        else
            movie->stop();
    });
    connect(&CNCStateManager::getInstance(), &CNCStateManager::sigVisionCalibrationFinished, this,
            &ControlWidgetDisplayPanel::onVisionCalibrationFinished);
}

// Adds the recording switch and its time label. The label starts hidden and appears only while the
// switch is on.
void ControlWidgetDisplayPanel::buildRecordingSwitch(QBoxLayout* into)
{
    auto* record = new QCheckBox(tr("Record"), this);
    record->setObjectName(QStringLiteral("radioButton_StartRecode"));
    into->addWidget(record);
    auto* time = new QLabel(QStringLiteral("00:00:00"), this);
    time->setObjectName(QStringLiteral("label_videoRecodeTime"));
    time->setVisible(false);
    into->addWidget(time);
}

void ControlWidgetDisplayPanel::on_radioButton_StartRecode_toggled(bool checked)
{
    if (auto* time = part<QLabel>("label_videoRecodeTime"))
        time->setVisible(checked);
}

bool ControlWidgetDisplayPanel::isVisionCalibrationSupported() const
{
    return calibratesVision(currentModelIndex());
}

// Derives every calibration control from two conditions: available needs a connection and a
// suitable model, startable also needs an idle machine and no calibration under way. On a
// connected model 5 in Run, the button is visible but greyed.
void ControlWidgetDisplayPanel::updateVisionCalibrationUi()
{
    const bool available = isConnected() && calibratesVision(currentModelIndex());
    const bool startable = available && m_currentState == CNCState::Idle && !m_visionCalibrating;
    if (auto* button = part<QPushButton>("btnTxt_VisionCal")) {
        button->setVisible(available);
        button->setEnabled(startable);
    }
    if (auto* start = part<QPushButton>("btnStartVCal"))
        start->setEnabled(startable);
    // Cancel only leaves the page, so it is blocked while the machine is calibrating.
    if (auto* cancel = part<QPushButton>("btnCancelVCal"))
        cancel->setEnabled(!m_visionCalibrating);
    // The rest deals with a lost connection or a change to a model that cannot calibrate.
    if (available)
        return;
    auto* control = part<QStackedWidget>("stackedWidget_control");
    // Switched here without the enable table, which called this.
    if (control && control->currentWidget() == part<QWidget>("page_visionCal"))
        control->setCurrentWidget(part<QWidget>("page_MDI"));
    // No result can be expected any more, so the run is ended as failed. Otherwise the busy dialog
    // would stay open, as the user cannot close it.
    if (m_visionCalibrating)
        onVisionCalibrationFinished(
            false,
            tr("The device was disconnected. The vision calibration result is unavailable."));
}

void ControlWidgetDisplayPanel::on_btnTxt_VisionCal_clicked()
{
    // Checks the conditions again at the click, since the state may have changed after the button
    // was last refreshed.
    if (!isConnected() || m_currentState != CNCState::Idle ||
        !calibratesVision(currentModelIndex()) || m_visionCalibrating)
        return;
    showControlPage("page_visionCal");
}

void ControlWidgetDisplayPanel::on_btnCancelVCal_clicked()
{
    if (!m_visionCalibrating)
        showControlPage("page_MDI");
}

// Starts only from the calibration page, where the user has been shown how to place the board. The
// conditions are checked again here, and a second start during a run is ignored.
void ControlWidgetDisplayPanel::on_btnStartVCal_clicked()
{
    auto* control = part<QStackedWidget>("stackedWidget_control");
    if (!isConnected() || m_currentState != CNCState::Idle ||
        !calibratesVision(currentModelIndex()) || m_visionCalibrating || !control ||
        control->currentWidget() != part<QWidget>("page_visionCal"))
        return;
    // Created at the first run and reused afterwards; it is hidden, not deleted, when a run ends.
    if (!m_visionCalProgressDlg) {
        m_visionCalProgressDlg = new UnclosableProgressDialog(this);
        m_visionCalProgressDlg->setObjectName(QStringLiteral("visionCalProgressDlg"));
        m_visionCalProgressDlg->setWindowTitle(tr("Vision Calibration"));
        m_visionCalProgressDlg->setLabelText(
            tr("Calibrating vision. Please wait for the machine to finish..."));
        // Equal limits make Qt show a busy bar without a percentage, as the machine's progress is
        // not known here.
        m_visionCalProgressDlg->setRange(0, 0);
        m_visionCalProgressDlg->setMinimumWidth(420);
        m_visionCalProgressDlg->setMinimumDuration(0);
        // Closing and resetting are left to onVisionCalibrationFinished, so the dialog does not
        // vanish by itself.
        m_visionCalProgressDlg->setAutoClose(false);
        m_visionCalProgressDlg->setAutoReset(false);
    }
    // Set before the command goes out, because a result that arrives while the flag is still false
    // would be dropped.
    m_visionCalibrating = true;
    updateVisionCalibrationUi();
    m_visionCalProgressDlg->show();
    emit sigExecCommand(QStringLiteral("VCalStart"));
}

// Ends a calibration, whether the result came from the machine or from a lost connection. The
// message is shown only on failure; success has a fixed text.
void ControlWidgetDisplayPanel::onVisionCalibrationFinished(bool succeeded, QString message)
{
    // Drops a result that belongs to no run of this panel, including a second one for a run that
    // has already ended.
    if (!m_visionCalibrating)
        return;
    // Cleared before the refresh below: updateVisionCalibrationUi calls this method again when the
    // machine is unavailable and the flag is still set.
    m_visionCalibrating = false;
    // Hidden before the message appears, so that the busy dialog does not stand in front of it.
    if (m_visionCalProgressDlg)
        m_visionCalProgressDlg->hide();
    updateVisionCalibrationUi();
    if (succeeded)
        MyMessageBox::information(this, tr("Vision Calibration Complete"),
                                  tr("The camera has been calibrated. Remove the vision "
                                     "calibration board, then continue."));
    else
        MyMessageBox::warning(this, tr("Vision Calibration Failed"), message);
    showControlPage("page_MDI");
}
