#pragma once
// The control panel's vision calibration: its page with the board's
// animated picture, the buttons following the machine (a connected machine
// of a model with a calibrated camera, idle, no calibration running), the
// run with its busy dialog, and its end. The panel owns one.

#include <QObject>
#include <QString>

#include <functional>

class ControlWidgetDisplayPanel;
class QPushButton;
class QStackedWidget;
class QWidget;
class UnclosableProgressDialog;

class PanelVisionCalibration : public QObject
{
    Q_OBJECT

public:
    // Shows a control page by object name and refreshes the panel's
    // controls.
    using ShowPage = std::function<void(const char* name)>;

    // Builds the calibration page as the next page of `controlPages`.
    PanelVisionCalibration(ControlWidgetDisplayPanel* panel, QStackedWidget* controlPages,
                           ShowPage showPage);

    static bool isSupportedModel(int modelIndex);
    // The current machine's model calibrates its camera.
    static bool currentModelSupported();

    void updateUi();
    void openPage();
    void cancel();
    void start();
    void finished(bool succeeded, const QString& message);

    bool isCalibrating() const { return m_calibrating; }
    UnclosableProgressDialog* progressDialog() const { return m_progress; }

private:
    bool mayStart() const;

    ControlWidgetDisplayPanel* m_panel;
    QStackedWidget* m_pages;
    ShowPage m_showPage;
    QWidget* m_page = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_start = nullptr;
    bool m_calibrating = false;
    UnclosableProgressDialog* m_progress = nullptr;
};
