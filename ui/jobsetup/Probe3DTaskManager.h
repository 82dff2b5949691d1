#pragma once
// The 3D probing wizard of the control panel: the setup tool (3D probe,
// probe rod, or a manual tool setting with a carbide rod), the feature to
// probe, the position on it, the preparation and sequence guidance, the
// check that the probe is the spindle's tool, and the run request. It sends
// no machine command: requests leave as signals the control panel turns
// into commands, and the panel drives the probing flag and the failure
// page back through the public calls.
//
// Pages: 0 setup tool, 1 probe type, 2 probing position, 3 preparation,
// 4 probing sequence.

#include "ui/jobsetup/MachineRecognitionOutline.h"
#include "ui/jobsetup/MachineRecognitionPoint.h"
#include "ui/jobsetup/ProbeRecognitionState.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <string>

class ConfirmWidget;
class MachineRecognitionDialog;
class ProbeSequencePlayer;
struct Probe3DTaskManagerForm;
struct ProbeGuidance;

class Probe3DTaskManager : public QWidget
{
    Q_OBJECT

public:
    explicit Probe3DTaskManager(QWidget* parent = nullptr);
    ~Probe3DTaskManager() override;

    // Enables Run on page 4 when the chosen tool may probe now.
    void setApplyEnabled();
    void set3DProbing(const bool& running);
    bool get3DProbing() const;
    // Records the work-origin offset as the machine holds it now; `flag`
    // for a four-axis program.
    void recordStarting3DProbeXY(const bool& flag);
    // Compares the recorded offset with the current one: 0 both changed,
    // 1 only Y, 2 only X, 3 neither, 4 a value is not a number.
    int result3DProbecomparison();
    void setCurrentPage(int page);

    // Workpiece recognition (off in this build: no run is ever asked for,
    // and the position step and Back keep to their own roads while no
    // recognised point is chosen). The panel delivers a run's result or
    // error, from any thread, and ends a move to the chosen point.
    void setMachineRecognitionFrames(const QImage& firstFrame, const QImage& secondFrame,
                                     double firstY, double secondY);
    bool hasMachineRecognitionFrames() const;
    void setMachineRecognitionData(const QImage& image,
                                   const QList<MachineRecognitionPoint>& points,
                                   const QString& message,
                                   const QList<MachineRecognitionOutline>& outlines);
    void setMachineRecognitionError(const QString& message);
    bool selectedMachineRecognitionPoint(MachineRecognitionPoint* point) const;
    void finishMachineRecognitionMove(bool success);
    // Starts recognition over; the panel takes a result only while the
    // request counter is still the one it asked under.
    void clear();
    int machineRecognitionRequestCounter() const { return m_recognition.requestCounter(); }
    const ProbeRecognitionState& machineRecognitionState() const { return m_recognition; }
    // A view that is shown every result and error; nothing attaches one
    // while recognition is off.
    void setMachineRecognitionListView(MachineRecognitionDialog* view);
    // Continues the wizard from a recognised point: its position card, then
    // the move above it instead of the preparation page.
    void __continueFromRecognition(const MachineRecognitionPoint& point);

signals:
    void sigSetDatas(int currentTab, int modeId, double x, double y, double z, double d);
    void sigXYZProbe(double height, double diameter, bool buffer);
    void sigSetchangeTLO(std::string command);
    void sigSetTL0(std::string command);
    void sigPrepareMachineRecognition(int probeType);
    void sigRequestMachineRecognition(int probeType, QImage firstFrame, QImage secondFrame);
    void sigMoveToMachineRecognitionPoint(MachineRecognitionPoint point, int probeTool);

public slots:
    void sltWgt0Clicked(int id);
    void sltWgt1Clicked(int id);
    void sltWgt2Clicked(int id);
    void sltBtnBack();
    void sltBtnNext();
    void sltConfirmShow();
    void sltRunClicked();
    void sltWgt3ToWgt4();
    void sltGifFrameChanged(int frameNumber);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Pages, guidance and layout.
    void __initUI();
    void __configureAdaptiveLayouts();
    void __fitContentToAvailableHeight(int page);
    void __updatePage4GifSize();
    void __showPreparationPage();
    void __fillPreparationCard();
    void __setGif(const QString& path, int width, int height);
    void __updateSequenceCaption(int elapsedMs);
    void __stopSequenceCaption();
    void __setGuidance(const ProbeGuidance& guidance);
    void __showProbeTypePage();
    void __setupInputs();
    void __setupCards();
    int __currentPage() const;

    // Selection and commands.
    void __showRodNotice();
    void __manualToolSettingCheck();

    // Workpiece recognition's entry points; idle while recognition is off.
    bool __continuesFromRecognition() const;
    bool __startRecognitionMove(int probeTool);
    bool __backFromRecognition();
    bool __isMachineRecognitionEnabled() const;

    Probe3DTaskManagerForm* ui = nullptr;

    int m_setupTool = 0;
    int m_currentTab = 0;
    int m_modeId = 0;
    bool m_3DProbing = false;
    double m_workOriginOffsetX = 0;
    double m_workOriginOffsetY = 0;
    bool m_recordFourAxis = false;

    ConfirmWidget* m_toolConfirm = nullptr;
    ConfirmWidget* m_rodNotice = nullptr;
    ConfirmWidget* m_runConfirm = nullptr;

    // Guidance of the chosen position.
    QString m_preparationGif;
    QString m_preparationCaption;
    QString m_sequenceGif;
    QStringList m_sequenceCaptions;
    QVector<QPair<int, int>> m_captionWindows;

    ProbeSequencePlayer* m_player = nullptr;

    ProbeRecognitionState m_recognition;
    QPointer<MachineRecognitionDialog> m_recognitionView;
};
