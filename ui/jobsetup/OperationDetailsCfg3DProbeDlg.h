#pragma once
// Starts one cycle of the 3D touch probe: an outside corner, an inside
// corner, or the centre of a bore, pocket, boss or block. OK hands the
// choice to the controller's processing service, which sends the cycle.

#include <QDialog>

#include <array>

class AspectKeepLabel;
class MachineController;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

class OperationDetailsCfg3DProbeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit OperationDetailsCfg3DProbeDlg(MachineController* controller,
                                           QWidget* parent = nullptr);

    void setApplyEnabled(bool enabled);

signals:
    void sigExecute3DProbeRequested(int tabIndex, int modeId, double x, double y, double z,
                                    double d);

public slots:
    void onOutsideRadioToggled(int id);
    void onInsideRadioToggled(int id);
    void onCenterRadioToggled(int id);
    void onOkClicked();

private:
    // One tab's inputs: X, Y and Z offsets and the probe diameter.
    using Inputs = std::array<QLineEdit*, 4>;

    void setupUI();
    QWidget* createOutsideTab();
    QWidget* createInsideTab();
    QWidget* createCenterTab();
    QWidget* createCornerTab(const char* prefix, QButtonGroup*& group, AspectKeepLabel*& picture,
                             Inputs& inputs);
    QWidget* createInputRow(const QString& label, QLineEdit*& edit, const QString& text);
    QWidget* createInputRows(QWidget* tab, Inputs& inputs, std::array<QWidget*, 4>* rows);

    MachineController* controller = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QPushButton* okButton = nullptr;
    QButtonGroup* outsideGroup = nullptr;
    QButtonGroup* insideGroup = nullptr;
    QButtonGroup* centerGroup = nullptr;
    AspectKeepLabel* outsidePicture = nullptr;
    AspectKeepLabel* insidePicture = nullptr;
    AspectKeepLabel* centerPicture = nullptr;
    Inputs outsideInputs{};
    Inputs insideInputs{};
    Inputs centerInputs{};
    std::array<QWidget*, 4> centerRows{};
    QLabel* centerNote = nullptr;
};
