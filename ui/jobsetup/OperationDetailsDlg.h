/*
 * Holds the dialog's settings between openings and the signals that carry them out. A caller sets
 * the axis mode with setIs4axis, then calls setUI with a CallType. The public slots take new
 * origin, probe and levelling values, both from the configuration dialogs and from setUI itself
 * when it replays what is stored here.
 */
#pragma once
// The older operation-details dialog: where the work origin lies, margin
// scan, Z probe and levelling for one run, and the assist switches, over a
// small map of the bed. Run hands the choice on as one OperationRunConfig;
// the switches send their machine commands at once. The control page
// builds it hidden; its configuration dialogs hang off it.

#include "base/TimerClock.h"
#include "ui/jobsetup/DialogDragMove.h"
#include "ui/jobsetup/OperationRunConfig.h"

#include <QDialog>
#include <QPointF>
#include <QString>

#include <memory>

// Forward declarations keep these headers out of every includer; the destructor therefore has to
// be defined in the source file.
class AssistSwitchSet;
class MapPatternWidget;
class OperationDetailsCfgAutoLevelingDlg;
class OperationDetailsCfgWorkOriginDlg;
class OperationDetailsCfgZProbeDlg;
struct OperationDetailsDlgForm;

class OperationDetailsDlg : public QDialog
{
    Q_OBJECT

public:
    // Decides which option groups are enabled, which boxes are preset and whether the assist
    // switch page follows.
    enum CallType { Run = 0, DoMargin = 1, DoZProbe = 2, DoLeveling = 3 };

    explicit OperationDetailsDlg(QWidget* parent = nullptr);
    ~OperationDetailsDlg() override;

    // The clock of the switches' hold-off.
    void setClock(std::shared_ptr<TimerClock> clock);

    void setUI(CallType type);
    // Belongs before setUI, which computes the origin and enables controls according to this flag.
    void setIs4axis(bool is4Axis);
    void setRenderingType(const bool& is4Axis);
    void updateMapViewport();
    void updateUiForModel(int model);
    void reset();
    void setZProbeLabel();
    void zProbeConfigUpdateLabel(int reference, double dx, double dy);
    void anchorConfigUpdateLabel(int anchor, double x, double y);
    void updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut, bool antiStatic,
                            bool delayRecord);
    void markWidgetAsOperated(QObject* widget);
    bool shouldUpdateWidget(QObject* widget) const;
    void bindGreenBoxCheckbox();

    // The mode of the latest setUI call, or Run before the first one.
    CallType callType() const { return type; }
    // This and the three accessors below lend pointers that the dialog keeps owning; callers must
    // not delete them.
    MapPatternWidget* map() const { return mapWidget; }
    OperationDetailsCfgWorkOriginDlg* workOriginDialog() const { return workOriginDlg; }
    OperationDetailsCfgZProbeDlg* zProbeDialog() const { return zProbeDlg; }
    OperationDetailsCfgAutoLevelingDlg* levelingDialog() const { return levelingDlg; }

signals:
    // bBuffer is true when the configuration comes from Run mode.
    void sigRunAllConfig(OperationRunConfig stconfigInfo, bool bBuffer);
    void sigExecCommand(QString cmd);
    void sigWorkOriginConfigured(int anchorIndex, double x, double y);

public slots:
    void onAnchorConfigured(int anchorIndex, double x, double y);
    void onZProbeAnchorConfigured(int selectedAnchor, double dx, double dy);
    void onLevelingConfigured(int nx, int ny, int nHeight);

private slots:
    void on_btnImgCloseWindow_clicked();
    void on_btnTxtMain_Details_Run_clicked();
    void on_pushButton_Details_Close_clicked();
    void on_btnBrdrConfigSetWorkOrigin_clicked();
    void on_btnBrdrConfigAutoZProbe_clicked();
    void on_btnBrdrConfigAutoLeveling_clicked();
    void on_checkBox_level_clicked(bool checked);
    void on_chkSwitch_AutoVacuum_clicked(bool checked);
    void on_chkSwitch_AutoBlow_clicked(bool checked);
    void on_chkSwitch_AutoBedClean_clicked(bool checked);
    void on_chkSwitch_AutoExtOut_clicked(bool checked);
    void on_chkSwitch_AutoStaticElecRemoval_clicked(bool checked);
    void on_chkSwitch_AutoDelayRecord_clicked(bool checked);
    void onScanMarginStateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void __InitUi();
    void __sendSwitch(QObject* sender, bool on);
    void __applyCallType();
    QPointF __fixedZProbePoint() const;

    // Declared before switches, so it is destroyed after them.
    std::unique_ptr<OperationDetailsDlgForm> ui;
    MapPatternWidget* mapWidget = nullptr;
    // The three configuration dialogs are created without a parent and deleted in the destructor.
    OperationDetailsCfgWorkOriginDlg* workOriginDlg = nullptr;
    OperationDetailsCfgZProbeDlg* zProbeDlg = nullptr;
    OperationDetailsCfgAutoLevelingDlg* levelingDlg = nullptr;

    CallType type = Run;
    // The program's extent as read, and moved to the work origin.
    float outlineMin[3] = {0, 0, 0};
    float outlineMax[3] = {0, 0, 0};
    double movedMinX = 0;
    double movedMinY = 0;
    double movedMaxX = 0;
    double movedMaxY = 0;
    bool movedOutlineValid = false;
    std::unique_ptr<AssistSwitchSet> switches;
    DialogDragMove drag;
    // setUI stores 1 for a flat bed and 4 for a rotary setup, with the origin measured from that
    // reference.
    int anchorIndex = 1;
    double originX = 0;
    double originY = 0;
    // False only while setUI replays stored values.
    bool emitWorkOrigin = true;
    bool is4Axis = false;
    // Numbered as in the Z probe dialog, whose path origin button is likewise checked at the
    // start.
    int zProbeReference = 2;
    double zProbeOffsetX = 0;
    double zProbeOffsetY = 0;
    // The probe point handed to the run configuration, kept apart from the offsets the user typed.
    double runProbeX = 0;
    double runProbeY = 0;
    // These defaults match the levelling label's initial text in the form.
    int levelPointsX = 5;
    int levelPointsY = 5;
    int levelHeight = 5;
    // Caption the Run button takes on the second page.
    QString savedRunText;
    bool hasNextPage = false;
};
