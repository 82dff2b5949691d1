#pragma once
// The control panel's task page: the direct-run summary of the job's
// choices with its own settings buttons, assist switch rows and Run, and a
// spare wizard page nothing drives. No operation of the panel makes the
// task page the current control page; the job runs through the wizard's
// Run page. The panel owns one summary; its widgets are the panel's
// children.

#include <QObject>

class ControlWidgetDisplayPanel;
struct ControlPanelForm;
struct ControlPanelParts;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

class PanelDirectRunSummary : public QObject
{
public:
    // Builds the task page as the next page of `controlPages`; the job
    // wizard and the diagram it draws on are the form's, the stock the
    // loaded file's.
    PanelDirectRunSummary(ControlWidgetDisplayPanel* panel, const ControlPanelForm& form,
                          const ControlPanelParts& parts, QStackedWidget* controlPages);

    // The summary's texts and switches from the wizard's stored choices.
    void refreshFromConfig();
    // The levelling rows only for a three-axis job.
    void updateForAxis(bool fourAxis);
    // "Run Directly": the summary over the diagram, for a three-axis job.
    void showForDirectRun();
    // The wizard confirmed one of the summary's pages.
    void returnFromWizardPage();
    void onLevelingSwitched(bool checked);
    void openWorkOriginPage();
    void openLevelingPage();
    void openZProbePage();
    void back();
    // Run from the summary after the tool-rack question.
    void run();

    // The task page's own stack: the spare wizard (0) and the summary (1).
    QStackedWidget* taskPages() const { return m_taskPages; }
    // The row containers of the assist switches, by object name.
    QWidget* row(const QString& name) const;

private:
    void buildSpareWizardPage();
    QWidget* buildSummaryPage();
    void openWizardPage(int page, bool fourAxis);
    void showLevelingRows(bool shown);

    ControlWidgetDisplayPanel* m_panel;
    const ControlPanelForm& m_form;
    const ControlPanelParts& m_parts;
    QStackedWidget* m_taskPages = nullptr;
    QWidget* m_summary = nullptr;
    QPushButton* m_directRun = nullptr;
    QPushButton* m_levelingButton = nullptr;
    QPushButton* m_zProbeButton = nullptr;
    QLabel* m_originInfo = nullptr;
    QLabel* m_levelingInfo = nullptr;
    QLabel* m_zProbeInfo = nullptr;
    QCheckBox* m_scanMargin = nullptr;
    QCheckBox* m_leveling = nullptr;
    QCheckBox* m_zProbe = nullptr;
};
