#pragma once
// The control panel's form, written in code: the widget tree with its
// object names, layouts and texts, except the pages and parts that their
// own collaborators build into it (the status tiles, the video container,
// the task, probing and vision calibration pages). The widgets are
// children of the panel; the form only points at them.

class CusComboBox;
class DisplayGCodeMDIWdg;
class GCodeGLWidget;
class MachineDiagramWidget;
class MachiningTaskManager;
class PanelStatusReadOuts;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QWidget;

struct ControlPanelForm
{
    // Builds the tree on `panel`; the status read-outs place their tiles
    // and storage gauge in it.
    void setupUi(QWidget* panel, PanelStatusReadOuts& readOuts);
    // Brings the control page of that object name to the front.
    void showControlPage(const char* name) const;

    // The monitor: the preview's filters, the camera and recording
    // switches, the view and the player under it.
    QPushButton* toolButton = nullptr;
    QPushButton* toolPathButton = nullptr;
    QCheckBox* cameraToggle = nullptr;
    QLabel* recordingTime = nullptr;
    QWidget* viewArea = nullptr;
    GCodeGLWidget* preview = nullptr;
    QSlider* playSlider = nullptr;
    QPushButton* playButton = nullptr;
    CusComboBox* playSpeed = nullptr;
    // The job's file and progress.
    QPushButton* openButton = nullptr;
    QLabel* thumbnail = nullptr;
    QLabel* name = nullptr;
    QLabel* playLines = nullptr;
    QLabel* progressValue = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* elapsedTime = nullptr;
    QLabel* remainingTime = nullptr;
    QPushButton* pauseButton = nullptr;
    QPushButton* endButton = nullptr;
    QPushButton* stopButton = nullptr;
    QLabel* scanMarginLamp = nullptr;
    QLabel* zProbeLamp = nullptr;
    QLabel* levelingLamp = nullptr;
    QPushButton* startButton = nullptr;
    // The monitor page and the page of the table diagram over the job
    // wizard.
    QStackedWidget* mainPages = nullptr;
    MachineDiagramWidget* machineDiagram = nullptr;
    MachiningTaskManager* taskManager = nullptr;
    // The jog area.
    QWidget* navigation = nullptr;
    QWidget* sector = nullptr;
    CusComboBox* aStepBox = nullptr;
    CusComboBox* zStepBox = nullptr;
    // The control pages: page 0 the command buttons over the G-code text
    // view and console; the task, probing and vision calibration pages
    // follow.
    QStackedWidget* controlPages = nullptr;
    QPushButton* quickMoveButton = nullptr;
    QPushButton* probeButton = nullptr;
    QPushButton* collapseButton = nullptr;
    DisplayGCodeMDIWdg* gcodeText = nullptr;

private:
    void buildMonitorTop(QWidget* panel, QBoxLayout* into, PanelStatusReadOuts& readOuts);
    void buildPlayerRow(QWidget* panel, QBoxLayout* into);
    void buildProgressArea(QWidget* panel, QBoxLayout* into);
    void buildRunArea(QWidget* panel, QBoxLayout* into);
    QStackedWidget* buildMainPages(QWidget* panel, QBoxLayout* monitor);
    QWidget* buildNavigationArea(QWidget* panel);
    QStackedWidget* buildControlPages(QWidget* panel);
};
