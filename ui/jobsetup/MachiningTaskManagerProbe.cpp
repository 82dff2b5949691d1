// The auto-levelling and Z-probe page: the grid and clearance choices, the
// probe point relative to the path or the work origin with the path
// offsets remembered across sessions, the switches' interlock (levelling
// always includes a Z probe) and the immediate "Level Now" and "Probe Now".

#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/ToolpathExtent.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// A combo text that is not a positive whole number reads as 5.
int positiveTextOrFive(const QComboBox* box)
{
    // Spaces around the number are trimmed, so " 9 " gives 9, while an empty text, "0", "2.5" or a
    // number too large for int gives 5.
    bool ok = false;
    const int n = box->currentText().trimmed().toInt(&ok);
    return ok && n > 0 ? n : 5;
}

void fillTexts(QComboBox* box, std::initializer_list<const char*> texts)
{
    box->clear();
    for (const char* text : texts)
        box->addItem(QString::fromLatin1(text));
}

// Holds the page's guard flag for one scope, restoring what it was.
class GuardScope
{
public:
    // Guards can nest: the inner one puts back true, not false, so the slots stay quiet until the
    // outermost scope ends. __initAutoLevelingUi relies on this when it calls
    // __resetAutoLevelingToDefault.
    explicit GuardScope(bool& flag) : flag(flag), was(flag) { flag = true; }
    ~GuardScope() { flag = was; }
    // A copy would restore the flag a second time, at the wrong moment.
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;

private:
    bool& flag;
    bool was;
};

} // namespace

// Set-up

void MachiningTaskManager::__initAutoZProbeUi()
{
    // Precision and range are set before __applyPathOriginProbeUiForEnter below writes the first
    // offsets into these fields.
    for (UnitDoubleSpinBox* offset : {ui->dZProbeXOffset, ui->dZProbeYOffset}) {
        offset->setDecimals(3);
        offset->setRange(-10000, 10000);
    }
    // The rows carry their reference as data, and it differs from the row number: row 0 is 2, the
    // path's lower corner, and row 1 is 1, the work origin. This must precede the first
    // __setProbeOriginCombo, which searches by that data.
    if (ui->comboBox_probe->count() >= 2) {
        ui->comboBox_probe->setItemData(0, 2);
        ui->comboBox_probe->setItemData(1, 1);
    }
    {
        GuardScope guard(updatingUi);
        ui->chkSwitch_autoZProbe->setChecked(false);
    }
    __applyPathOriginProbeUiForEnter();
    __updateZProbeControlsEnabled();
}

void MachiningTaskManager::__initAutoLevelingUi()
{
    // Filling the lists changes their current row, so the guard covers the whole set-up and keeps
    // the change slots from writing half-built values to the configuration.
    GuardScope guard(updatingUi);
    fillTexts(ui->comboBox_ClearanceHeight, {"2", "5", "15", "30"});
    fillTexts(ui->comboBox_Ponints_X, {"3", "5", "9", "15"});
    fillTexts(ui->comboBox_Ponints_Y, {"3", "5", "9", "15"});
    __resetAutoLevelingToDefault();
}

// Values

int MachiningTaskManager::__currentLevelingNx() const
{
    return positiveTextOrFive(ui->comboBox_Ponints_X);
}

int MachiningTaskManager::__currentLevelingNy() const
{
    return positiveTextOrFive(ui->comboBox_Ponints_Y);
}

int MachiningTaskManager::__currentClearanceHeight() const
{
    return positiveTextOrFive(ui->comboBox_ClearanceHeight);
}

int MachiningTaskManager::__zProbeOriginRef() const
{
    const QVariant data = ui->comboBox_probe->currentData();
    // With no row selected, or a row without data, the reference counts as the path.
    return data.isValid() ? data.toInt() : 2;
}

// An extent whose maximum lies below its minimum gives 0 on that axis, never a negative size.
QPointF MachiningTaskManager::__toolpathLocalBoundsSize()
{
    const ToolpathExtent e = loadedToolpathExtent();
    return QPointF(std::max(e.xmax - e.xmin, 0.0), std::max(e.ymax - e.ymin, 0.0));
}

// Half the size, measured from the path's lower corner and not from the work origin. A path from x
// 10 to 110 and y 0 to 60 gives (50, 30), which __probePointFromWorkOrigin places at (60, 30) from
// the origin.
QPointF MachiningTaskManager::__toolpathCenterOffsets()
{
    return __toolpathLocalBoundsSize() / 2;
}

// With the origin at (100, 50), offsets (20, 15) and a path whose minimum is (-10, 5), reference 1
// gives (120, 65) and any other reference gives (110, 70).
QPointF MachiningTaskManager::__probePointFromWorkOrigin(const QPointF& origin) const
{
    const QPointF offsets(ui->dZProbeXOffset->getValue(), ui->dZProbeYOffset->getValue());
    if (__zProbeOriginRef() == 1)
        return origin + offsets;
    const ToolpathExtent e = loadedToolpathExtent();
    return origin + QPointF(e.xmin, e.ymin) + offsets;
}

// Defaults and configuration

void MachiningTaskManager::__resetAutoLevelingToDefault()
{
    {
        GuardScope guard(updatingUi);
        ui->chkSwitch_autoLevel->setChecked(false);
        for (QComboBox* box :
             {ui->comboBox_Ponints_X, ui->comboBox_Ponints_Y, ui->comboBox_ClearanceHeight}) {
            // Row 1 is "5" in all three lists filled by __initAutoLevelingUi, the same value an
            // unreadable text falls back to.
            if (box->count() > 1)
                box->setCurrentIndex(1);
        }
    }
    // Called outside the guard because it only enables and shows widgets, working from the switch
    // just set.
    __updateAutoLevelingControlsEnabled();
}

void MachiningTaskManager::__resetAutoZProbeToDefault()
{
    {
        GuardScope guard(updatingUi);
        ui->chkSwitch_autoZProbe->setChecked(false);
    }
    __applyPathOriginProbeUiForEnter();
    __updateZProbeControlsEnabled();
}

// Selects the path as reference and prefers the remembered offsets over the path's centre, so a
// point the user chose survives entering the page again.
void MachiningTaskManager::__applyPathOriginProbeUiForEnter()
{
    GuardScope guard(updatingUi);
    __setProbeOriginCombo(2);
    if (pathOriginProbeOffsetSet) {
        ui->dZProbeXOffset->setValue(pathOriginProbeOffsetX);
        ui->dZProbeYOffset->setValue(pathOriginProbeOffsetY);
    } else {
        __applyZProbePathCenterDefaults();
    }
}

// Writes the fields only. The record of remembered offsets stays as it is, so an unedited centre
// is worked out afresh for the next path.
void MachiningTaskManager::__applyZProbePathCenterDefaults()
{
    const QPointF centre = __toolpathCenterOffsets();
    ui->dZProbeXOffset->setValue(centre.x());
    ui->dZProbeYOffset->setValue(centre.y());
}

void MachiningTaskManager::__applyZProbeWorkOriginDefaults()
{
    ui->dZProbeXOffset->setValue(0);
    ui->dZProbeYOffset->setValue(0);
}

void MachiningTaskManager::__setProbeOriginCombo(int originRef)
{
    // An unknown reference falls back to the first row, which carries 2.
    const int index = ui->comboBox_probe->findData(originRef);
    ui->comboBox_probe->setCurrentIndex(index >= 0 ? index : 0);
}

// Also serves the clearance list. A value missing from the list leaves the selection alone: asking
// for 7 among 3, 5, 9 and 15 changes nothing.
void MachiningTaskManager::__setPointsComboValue(QComboBox* box, int value)
{
    const int index = box->findText(QString::number(value));
    if (index >= 0)
        box->setCurrentIndex(index);
}

void MachiningTaskManager::__loadLevelingFromConfig()
{
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    {
        GuardScope guard(updatingUi);
        ui->chkSwitch_autoLevel->setChecked(config.levelingEnabled);
        __setPointsComboValue(ui->comboBox_Ponints_X, config.levelingNx);
        __setPointsComboValue(ui->comboBox_Ponints_Y, config.levelingNy);
        __setPointsComboValue(ui->comboBox_ClearanceHeight, config.clearanceHeight);
        // The guard silences onAutoLevelSwitchToggled, so its rule that levelling brings the Z
        // probe along is applied by hand here.
        if (config.levelingEnabled)
            ui->chkSwitch_autoZProbe->setChecked(true);
    }
    __updateAutoLevelingControlsEnabled();
    __updateZProbeControlsEnabled();
    __updateProbeSwitchMutualExclusion();
}

void MachiningTaskManager::__loadZProbeFromConfig()
{
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    {
        GuardScope guard(updatingUi);
        ui->chkSwitch_autoZProbe->setChecked(config.zProbeEnabled);
        // Any stored reference other than 1 is read as the path.
        __setProbeOriginCombo(config.zProbeOriginRef == 1 ? 1 : 2);
        ui->dZProbeXOffset->setValue(config.zProbeOffsetX);
        ui->dZProbeYOffset->setValue(config.zProbeOffsetY);
        ui->widget_ZProbe->setVisible(!is4Axis);
        // Checked after the stored switch is set, because levelling overrides a stored "off" for
        // the Z probe.
        if (ui->chkSwitch_autoLevel->isChecked())
            ui->chkSwitch_autoZProbe->setChecked(true);
    }
    __updateAutoLevelingControlsEnabled();
    __updateZProbeControlsEnabled();
    __updateProbeSwitchMutualExclusion();
}

// Levelling comes first: the Z-probe load looks at the levelling switch to decide whether its own
// must be on.
void MachiningTaskManager::__loadProbeWidgetsFromConfig()
{
    __loadLevelingFromConfig();
    __loadZProbeFromConfig();
}

void MachiningTaskManager::__persistLevelingToConfig()
{
    MachiningTaskConfig::instance().setLeveling(ui->chkSwitch_autoLevel->isChecked(),
                                                __currentLevelingNx(), __currentLevelingNy(),
                                                __currentClearanceHeight());
}

void MachiningTaskManager::__persistZProbeToConfig()
{
    MachiningTaskConfig& config = MachiningTaskConfig::instance();
    const bool on = ui->chkSwitch_autoZProbe->isChecked();
    // The stored reference and offsets are written back unchanged, so a four-axis job does not
    // overwrite the point kept for three-axis ones.
    if (is4Axis) {
        // Four-axis jobs have no probe point to choose: only the switch.
        config.setZProbe(on, config.zProbeOriginRef, config.zProbeOffsetX, config.zProbeOffsetY);
        return;
    }
    config.setZProbe(on, __zProbeOriginRef(), ui->dZProbeXOffset->getValue(),
                     ui->dZProbeYOffset->getValue());
}

void MachiningTaskManager::__persistProbeToConfig()
{
    // This is the only check here: the two functions below write unconditionally, so other callers
    // must ask __shouldPersistToConfig themselves.
    if (!__shouldPersistToConfig())
        return;
    __persistLevelingToConfig();
    __persistZProbeToConfig();
}

// The point counts come from the loaded toolpath's size. A three-axis job keeps its levelling
// switch as it was; a four-axis job has it turned off and locked.
void MachiningTaskManager::__configureAutoLevelingFromStock()
{
    {
        GuardScope guard(updatingUi);
        if (is4Axis) {
            ui->chkSwitch_autoLevel->setChecked(false);
            ui->chkSwitch_autoLevel->setEnabled(false);
            __setPointsComboValue(ui->comboBox_Ponints_X, 5);
            __setPointsComboValue(ui->comboBox_Ponints_Y, 5);
        } else {
            ui->chkSwitch_autoLevel->setEnabled(true);
            const QPointF size = __toolpathLocalBoundsSize();
            // Both sides must be positive for either to be used: a path measuring 200 by 0 gets 5
            // points on both axes, not just on the flat one.
            const bool sized = size.x() > 0 && size.y() > 0;
            __setPointsComboValue(ui->comboBox_Ponints_X,
                                  sized ? MachiningTaskConfig::__calcLevelingPointsForSize(size.x())
                                        : 5);
            __setPointsComboValue(ui->comboBox_Ponints_Y,
                                  sized ? MachiningTaskConfig::__calcLevelingPointsForSize(size.y())
                                        : 5);
        }
    }
    __updateAutoLevelingControlsEnabled();
    __updateZProbeControlsEnabled();
    __updateProbeSwitchMutualExclusion();
}

// Each entry starts with the Z probe off. Four-axis jobs get zero offsets, while the others get
// the remembered point or the path's centre.
void MachiningTaskManager::__configureAutoZProbePage()
{
    {
        GuardScope guard(updatingUi);
        ui->chkSwitch_autoZProbe->setChecked(false);
        ui->widget_ZProbe->setVisible(!is4Axis);
        if (is4Axis) {
            __setProbeOriginCombo(2);
            __applyZProbeWorkOriginDefaults();
        }
    }
    if (!is4Axis)
        __applyPathOriginProbeUiForEnter();
    __updateZProbeControlsEnabled();
}

// Call it only while the offsets are relative to the path; values relative to the work origin
// would come back later against the wrong reference.
void MachiningTaskManager::__rememberPathOriginProbeOffsets()
{
    pathOriginProbeOffsetSet = true;
    pathOriginProbeOffsetX = ui->dZProbeXOffset->getValue();
    pathOriginProbeOffsetY = ui->dZProbeYOffset->getValue();
}

// Until this is called, remembered offsets keep overriding the path's centre, even after another
// toolpath is loaded.
void MachiningTaskManager::clearPathOriginProbeOffsetRecord()
{
    pathOriginProbeOffsetSet = false;
    pathOriginProbeOffsetX = 0;
    pathOriginProbeOffsetY = 0;
}

// Enabling

void MachiningTaskManager::__updateAutoLevelingControlsEnabled()
{
    ui->widget_autoLevelConfig->setVisible(!is4Axis);
    if (is4Axis)
        return;
    // On these entries the choices can be edited with the switch off, since the page may be there
    // just to set or run them.
    const bool free = entrySource == PageEntrySource::DirectRunConfig ||
                      entrySource == PageEntrySource::ShortcutProbe ||
                      entrySource == PageEntrySource::ShortcutAutoLevel;
    const bool enabled = free || ui->chkSwitch_autoLevel->isChecked();
    for (QComboBox* box :
         {ui->comboBox_Ponints_X, ui->comboBox_Ponints_Y, ui->comboBox_ClearanceHeight})
        box->setEnabled(enabled);
    // Enabled whatever the switch says: "Level Now" runs at once and does not read it.
    ui->btnTxt_AutoLevel->setEnabled(true);
}

void MachiningTaskManager::__updateZProbeControlsEnabled()
{
    // Differs from the levelling rule in one entry: the Z-probe shortcut frees these fields, the
    // levelling shortcut does not.
    const bool free = entrySource == PageEntrySource::DirectRunConfig ||
                      entrySource == PageEntrySource::ShortcutProbe ||
                      entrySource == PageEntrySource::ShortcutZProbe;
    ui->widget_ZProbe->setEnabled(!is4Axis && (free || ui->chkSwitch_autoZProbe->isChecked()));
}

void MachiningTaskManager::__updateProbeSwitchMutualExclusion()
{
    // The levelling switch is left alone here; __configureAutoLevelingFromStock has its own rule
    // for four axes.
    if (is4Axis) {
        ui->chkSwitch_autoZProbe->setEnabled(!__isShortcutProbeEntry());
        return;
    }
    // A probe shortcut fixes what the page is for, so neither switch may be changed.
    if (__isShortcutProbeEntry()) {
        ui->chkSwitch_autoLevel->setEnabled(false);
        ui->chkSwitch_autoZProbe->setEnabled(false);
        return;
    }
    ui->chkSwitch_autoLevel->setEnabled(true);
    // Levelling probes Z itself, so its Z probe cannot be switched off.
    ui->chkSwitch_autoZProbe->setEnabled(!ui->chkSwitch_autoLevel->isChecked());
}

// Slots

void MachiningTaskManager::onAutoLevelSwitchToggled(bool checked)
{
    // Changes made by code under a guard stop here; whoever makes them updates controls, diagram
    // and configuration itself.
    if (updatingUi)
        return;
    if (checked) {
        {
            GuardScope guard(updatingUi);
            // Setting the Z-probe switch under the guard keeps its slot from running, so the steps
            // it would have done follow here. Switching levelling off leaves the Z probe on but
            // lets the user change it again.
            ui->chkSwitch_autoZProbe->setChecked(true);
        }
        __updateZProbeControlsEnabled();
    }
    __updateProbeSwitchMutualExclusion();
    __updateAutoLevelingControlsEnabled();
    __updateNavButtons();
    __applyLevelingDiagram();
    if (checked)
        __applyZProbeDiagram();
    if (!__shouldPersistToConfig())
        return;
    __persistLevelingToConfig();
    if (checked) {
        MachiningTaskConfig& config = MachiningTaskConfig::instance();
        // Only the stored switch changes; the stored reference and offsets are passed back as they
        // are.
        config.setZProbe(true, config.zProbeOriginRef, config.zProbeOffsetX, config.zProbeOffsetY);
    }
}

void MachiningTaskManager::onAutoZProbeSwitchToggled(bool)
{
    if (updatingUi)
        return;
    __updateProbeSwitchMutualExclusion();
    __updateZProbeControlsEnabled();
    __updateNavButtons();
    if (is4Axis)
        __applyZProbeDiagram();
    else
        __applyDiagramPreview();
    if (__shouldPersistToConfig())
        __persistZProbeToConfig();
}

void MachiningTaskManager::onLevelingPointsChanged(int)
{
    if (updatingUi)
        return;
    __applyLevelingDiagram();
    if (__shouldPersistToConfig())
        __persistLevelingToConfig();
}

void MachiningTaskManager::onZProbeBaseChanged(int)
{
    if (updatingUi)
        return;
    {
        // Rewriting the offsets must not look like an edit: onZProbeOffsetEdited would remember
        // them as the user's own choice.
        GuardScope guard(updatingUi);
        const QVariant data = ui->comboBox_probe->currentData();
        // The work origin starts at zero offsets. Going back to the path brings the remembered
        // offsets, so trying the other reference loses nothing.
        if (data.isValid() && data.toInt() != 2) {
            __applyZProbeWorkOriginDefaults();
        } else if (pathOriginProbeOffsetSet) {
            ui->dZProbeXOffset->setValue(pathOriginProbeOffsetX);
            ui->dZProbeYOffset->setValue(pathOriginProbeOffsetY);
        } else {
            __applyZProbePathCenterDefaults();
        }
    }
    __applyZProbeDiagram();
    if (__shouldPersistToConfig())
        __persistZProbeToConfig();
}

void MachiningTaskManager::onZProbeOffsetEdited()
{
    if (updatingUi)
        return;
    // Offsets typed against the work origin are not remembered, which keeps the record purely
    // relative to the path.
    if (__zProbeOriginRef() == 2)
        __rememberPathOriginProbeOffsets();
    __applyZProbeDiagram();
    if (__shouldPersistToConfig())
        __persistZProbeToConfig();
}

void MachiningTaskManager::on_btnTxt_recSetZProbe_clicked()
{
    if (is4Axis || applyingWorkOrigin)
        return;
    {
        GuardScope guard(updatingUi);
        __setProbeOriginCombo(2);
        __applyZProbePathCenterDefaults();
    }
    // The centre is remembered as fixed numbers, so it replaces an earlier choice and comes back
    // on the next entry. The guard kept the edit slot from doing this.
    __rememberPathOriginProbeOffsets();
    __updateZProbeControlsEnabled();
    __applyZProbeDiagram();
    if (__shouldPersistToConfig())
        __persistZProbeToConfig();
}

// Sends what the page shows now, whether or not the switches are on or the values are stored.
void MachiningTaskManager::on_btnTxt_AutoLevel_clicked()
{
    if (is4Axis)
        return;
    emit sigAutoLevelingRunRequested(
        __currentLevelingNx(), __currentLevelingNy(), __currentClearanceHeight(),
        __zProbeOriginRef(), ui->dZProbeXOffset->getValue(), ui->dZProbeYOffset->getValue());
}

// Unlike "Level Now", this also runs for four-axis jobs, with whatever the reference combo and the
// offset fields hold.
void MachiningTaskManager::on_btnTxt_ZProbe_clicked()
{
    emit sigZProbeRunRequested(__zProbeOriginRef(), ui->dZProbeXOffset->getValue(),
                               ui->dZProbeYOffset->getValue());
}
