#pragma once
// The wizard's auto-probe page: the levelling grid and clearance height,
// the Z-probe point relative to the path or the work origin with the path
// offsets remembered across sessions, the switches' interlock (levelling
// always includes a Z probe) and the immediate "Level Now" and "Probe Now"
// of the probe shortcuts.

#include <QPointF>

class JobWizardNavigator;
class QComboBox;
struct JobWizardState;
struct MachiningTaskManagerForm;

class AutoProbePage
{
public:
    explicit AutoProbePage(JobWizardNavigator& navigator);

    void setUpZProbe();
    void setUpLeveling();
    // Prepares the page for the way the wizard was entered.
    void enter();

    // The numbers the boxes show; 5 when one shows none.
    int currentLevelingNx() const;
    int currentLevelingNy() const;
    int currentClearanceHeight() const;
    // 1 work origin, 2 path origin.
    int zProbeOriginRef() const;
    static QPointF toolpathLocalBoundsSize();
    static QPointF toolpathCenterOffsets();
    // Where the probe lands for a work origin at `origin` (machine X, Y).
    QPointF probePointFromWorkOrigin(const QPointF& origin) const;
    // Why the chosen Z probe point cannot be probed: it lies off the stock
    // (the job's stock placed on its work origin as its header says), so
    // Z 0 would be set on whatever is there. Empty when it lies on the
    // stock, and where no point is chosen (four-axis) or the stock is
    // unknown.
    QString probePointOffStock() const;
    // The refusal of probePointOffStock shown over the wizard; true when
    // there was one.
    bool refuseProbePointOffStock() const;

    void resetAutoLevelingToDefault();
    void resetAutoZProbeToDefault();
    void applyPathOriginProbeUiForEnter();
    void applyZProbePathCenterDefaults();
    void applyZProbeWorkOriginDefaults();
    void setProbeOriginCombo(int originRef);
    static void setPointsComboValue(QComboBox* box, int value);
    void loadLevelingFromConfig();
    void loadZProbeFromConfig();
    void loadFromConfig();
    void persistLevelingToConfig();
    void persistZProbeToConfig();
    // Both, where the entry keeps its choices.
    void persistToConfig();
    void configureAutoLevelingFromStock();
    void configureAutoZProbePage();
    void rememberPathOriginProbeOffsets();
    void clearPathOriginProbeOffsetRecord();
    void updateAutoLevelingControlsEnabled();
    void updateZProbeControlsEnabled();
    void updateProbeSwitchMutualExclusion();

    // The widgets hold the configuration's values of this session.
    bool isLoaded() const { return m_levelingLoaded && m_zProbeLoaded; }
    bool levelingLoaded() const { return m_levelingLoaded; }
    bool zProbeLoaded() const { return m_zProbeLoaded; }
    void setLoaded(bool leveling, bool zProbe);

    void onAutoLevelSwitchToggled(bool checked);
    void onAutoZProbeSwitchToggled();
    void onLevelingPointsChanged();
    void onZProbeBaseChanged();
    void onZProbeOffsetEdited();
    void recommendZProbePoint();
    void levelNow();
    void probeNow();

private:
    JobWizardNavigator& m_nav;
    MachiningTaskManagerForm* const ui;
    JobWizardState& s;
    bool m_levelingLoaded = false;
    bool m_zProbeLoaded = false;
    // The path-origin probe offsets outlive sessions until cleared.
    bool m_pathOriginProbeOffsetSet = false;
    double m_pathOriginProbeOffsetX = 0;
    double m_pathOriginProbeOffsetY = 0;
};
