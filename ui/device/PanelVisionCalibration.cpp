/*
 * Builds the calibration page, adds it to the panel's stack of control pages and carries one
 * calibration run at a time. start raises m_calibrating, shows the busy dialog and emits the
 * command through the panel's signal; finished lowers the flag, hides the dialog, reports the
 * outcome and goes back to page_MDI. updateUi sets the buttons from connection, model, idle state
 * and that flag, and ends a run as failed when the machine is no longer available.
 */
#include "ui/device/PanelVisionCalibration.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/connection/UnclosableProgressDialog.h"
#include "widgets/MyMessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Texts are looked up in the panel's translation context, so their translations must be filed
// under ControlWidgetDisplayPanel.
QString visionText(const char* source)
{
    return ControlWidgetDisplayPanel::tr(source);
}

} // namespace

PanelVisionCalibration::PanelVisionCalibration(ControlWidgetDisplayPanel* panel,
                                               QStackedWidget* controlPages, ShowPage showPage)
    : QObject(panel), m_panel(panel), m_pages(controlPages), m_showPage(std::move(showPage))
{
    m_page = new QWidget(controlPages);
    // openPage asks for the page by this name, so the two strings must stay the same.
    m_page->setObjectName(QStringLiteral("page_visionCal"));
    auto* column = new QVBoxLayout(m_page);
    auto* title = new QLabel(visionText("Vision Calibration"), m_page);
    title->setObjectName(QStringLiteral("label_visionCal_title"));
    column->addWidget(title);
    auto* diagram = new QLabel(m_page);
    diagram->setObjectName(QStringLiteral("label_visionCal_diagram"));
    diagram->setAlignment(Qt::AlignCenter);
    diagram->setMinimumSize(200, 150);
    column->addWidget(diagram, 1);
    auto* text = new QLabel(
        visionText("Place the vision calibration board as shown, then insert the locating pins."),
        m_page);
    text->setObjectName(QStringLiteral("label_visionCal_desc"));
    text->setWordWrap(true);
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_cancel = new QPushButton(visionText("Cancel"), m_page);
    m_cancel->setObjectName(QStringLiteral("btnCancelVCal"));
    row->addWidget(m_cancel);
    m_start = new QPushButton(visionText("Start Calibration"), m_page);
    m_start->setObjectName(QStringLiteral("btnStartVCal"));
    row->addWidget(m_start);
    column->addLayout(row);
    controlPages->addWidget(m_page);
    QWidget* page = m_page;
    connect(
        controlPages, &QStackedWidget::currentChanged, this, [controlPages, page, diagram](int) {
            // The board's animation runs while its page is in front.
            QMovie* movie = diagram->movie();
            if (controlPages->currentWidget() == page && !movie) {
                // Created on the first visit only. QLabel does not take ownership of a movie, so
                // the label is made its parent.
                movie = new QMovie(QStringLiteral(":/images/ControlImage/VisionCalibration.gif"),
                                   QByteArray(), diagram);
                diagram->setMovie(movie);
            }
            // Other pages came to the front before the first visit: there is nothing to stop yet.
            if (!movie)
                return;
            if (controlPages->currentWidget() == page)
                movie->start();
            else
                movie->stop();
        });
}

bool PanelVisionCalibration::isSupportedModel(int modelIndex)
{
    return modelIndex == 5 || modelIndex == 6;
}

bool PanelVisionCalibration::currentModelSupported()
{
    return isSupportedModel(CNCStateManager::getInstance().getCurrentStatus().info.modelCode);
}

// The same conditions as `startable` in updateUi; change both together. openPage and start each
// ask, because the machine's state can change while the page is open.
bool PanelVisionCalibration::mayStart() const
{
    return m_panel->isConnected() && m_panel->isIdle() && currentModelSupported() && !m_calibrating;
}

// Availability decides whether the panel's button is seen, startability whether it can be pressed:
// a connected model 5 that is not idle shows the button disabled, a disconnected one hides it.
void PanelVisionCalibration::updateUi()
{
    const bool available = m_panel->isConnected() && currentModelSupported();
    const bool startable = available && m_panel->isIdle() && !m_calibrating;
    if (auto* button = m_panel->findChild<QPushButton*>(QStringLiteral("btnTxt_VisionCal"))) {
        button->setVisible(available);
        button->setEnabled(startable);
    }
    m_start->setEnabled(startable);
    // Cancel only leaves the page and cannot stop a run, so it is disabled during one.
    m_cancel->setEnabled(!m_calibrating);
    if (available)
        return;
    // Switched here without the enable table, which called this.
    if (m_pages->currentWidget() == m_page) {
        if (auto* console = m_pages->findChild<QWidget*>(QStringLiteral("page_MDI")))
            m_pages->setCurrentWidget(console);
    }
    if (m_calibrating)
        finished(false, visionText("The device was disconnected. The vision calibration result "
                                   "is unavailable."));
}

void PanelVisionCalibration::openPage()
{
    if (mayStart())
        m_showPage("page_visionCal");
}

void PanelVisionCalibration::cancel()
{
    if (!m_calibrating)
        m_showPage("page_MDI");
}

void PanelVisionCalibration::start()
{
    // The page must also be in front, so a run cannot begin from elsewhere.
    if (!mayStart() || m_pages->currentWidget() != m_page)
        return;
    if (!m_progress) {
        m_progress = new UnclosableProgressDialog(m_panel);
        m_progress->setObjectName(QStringLiteral("visionCalProgressDlg"));
        m_progress->setWindowTitle(visionText("Vision Calibration"));
        m_progress->setLabelText(
            visionText("Calibrating vision. Please wait for the machine to finish..."));
        // An empty range makes the bar a busy indicator without a percentage.
        m_progress->setRange(0, 0);
        m_progress->setMinimumWidth(420);
        m_progress->setMinimumDuration(0);
        // Neither a reached maximum nor a reset may hide the dialog; finished does that.
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
    }
    // Raised before the command goes out: finished ignores a result that arrives while the flag is
    // down.
    m_calibrating = true;
    updateUi();
    m_progress->show();
    emit m_panel->sigExecCommand(QStringLiteral("VCalStart"));
}

// A late or repeated result is dropped, since the first one lowered the flag. The message is shown
// on failure only; success has its own text.
void PanelVisionCalibration::finished(bool succeeded, const QString& message)
{
    if (!m_calibrating)
        return;
    // Cleared first, so that the refresh below does not report again.
    m_calibrating = false;
    if (m_progress)
        m_progress->hide();
    updateUi();
    if (succeeded)
        MyMessageBox::information(m_panel, visionText("Vision Calibration Complete"),
                                  visionText("The camera has been calibrated. Remove the vision "
                                             "calibration board, then continue."));
    else
        MyMessageBox::warning(m_panel, visionText("Vision Calibration Failed"), message);
    m_showPage("page_MDI");
}
