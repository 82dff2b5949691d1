/*
 * Fills, checks and stores the auto-levelling and Z-probe settings of the job wizard, and asks the
 * wizard to run either one. enter picks the source of the values by how the wizard was opened: the
 * stored configuration, or defaults and the toolpath size. Code that sets widgets does so with the
 * shared state's updatingUi flag set or under a GuardedUiChange, and the slots return early while
 * that flag is set. The enabling methods run afterwards because they read the resulting switches.
 * A probe point is an offset from a reference: 1 is the work origin, 2 the toolpath's minimum X
 * and Y corner.
 */
#include "ui/jobsetup/AutoProbePage.h"

#include "ui/jobsetup/JobDiagramPreview.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/ToolpathExtent.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "widgets/MyMessageBox.h"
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

} // namespace

AutoProbePage::AutoProbePage(JobWizardNavigator& navigator)
    : m_nav(navigator), ui(&navigator.form()), s(navigator.state())
{
}

void AutoProbePage::setLoaded(bool leveling, bool zProbe)
{
    m_levelingLoaded = leveling;
    m_zProbeLoaded = zProbe;
}

// Set-up

void AutoProbePage::setUpZProbe()
{
    for (UnitDoubleSpinBox* offset : {ui->dZProbeXOffset, ui->dZProbeYOffset}) {
        // Three decimals match the precision at which probePointOffStock compares the point with
        // the stock.
        offset->setDecimals(3);
        offset->setRange(-10000, 10000);
    }
    if (ui->comboBox_probe->count() >= 2) {
        // The rest of the page reads the reference from this item data, not from the row number:
        // row 0 carries 2 and row 1 carries 1.
        ui->comboBox_probe->setItemData(0, 2);
        ui->comboBox_probe->setItemData(1, 1);
    }
    {
        GuardedUiChange guard(s);
        ui->chkSwitch_autoZProbe->setChecked(false);
    }
    // Selects its row by item data, so it has to follow the assignments above.
    applyPathOriginProbeUiForEnter();
    updateZProbeControlsEnabled();
}

void AutoProbePage::setUpLeveling()
{
    // Clearing and refilling a combo changes its current row, so the guard covers the fills as
    // well as the defaults.
    GuardedUiChange guard(s);
    fillTexts(ui->comboBox_ClearanceHeight, {"2", "5", "15", "30"});
    fillTexts(ui->comboBox_Ponints_X, {"3", "5", "9", "15"});
    fillTexts(ui->comboBox_Ponints_Y, {"3", "5", "9", "15"});
    resetAutoLevelingToDefault();
}

void AutoProbePage::enter()
{
    // Levelling and the choice of a probe point are for jobs that are not four-axis.
    ui->widget_autoLevelConfig->setVisible(!s.is4Axis);
    ui->widget_ZProbe->setVisible(!s.is4Axis);
    ui->btnTxt_recSetLevel->hide();
    ui->btnTxt_recSetZProbe->setVisible(!s.is4Axis);
    ui->btnTxt_recSetZProbe->setEnabled(!s.is4Axis);
    switch (s.entrySource) {
    case JobWizardState::Source::DirectRunConfig:
        // A direct run reloads the configuration at each entry. Levelling comes first because the
        // Z-probe load looks at the levelling switch.
        loadLevelingFromConfig();
        loadZProbeFromConfig();
        // The probe starts at the path origin whatever reference was kept.
        if (!s.is4Axis)
            applyPathOriginProbeUiForEnter();
        break;
    case JobWizardState::Source::ShortcutProbe:
    case JobWizardState::Source::ShortcutAutoLevel:
    case JobWizardState::Source::ShortcutZProbe:
        // The shortcuts do not read the stored configuration. They start from defaults, and all
        // but the Z-probe shortcut then fit the point counts to the toolpath.
        resetAutoLevelingToDefault();
        if (s.entrySource != JobWizardState::Source::ShortcutZProbe)
            configureAutoLevelingFromStock();
        configureAutoZProbePage();
        // Both switches end up off whatever the calls above chose;
        // updateProbeSwitchMutualExclusion then locks them for shortcut entries.
        s.updatingUi = true;
        ui->chkSwitch_autoLevel->setChecked(false);
        ui->chkSwitch_autoZProbe->setChecked(false);
        s.updatingUi = false;
        break;
    default:
        // Other entries load the configuration once. Coming back to the page keeps the levelling
        // values and switches and only sets the probe point again from the path corner.
        if (!isLoaded()) {
            loadLevelingFromConfig();
            loadZProbeFromConfig();
            if (!s.is4Axis)
                applyPathOriginProbeUiForEnter();
            // The probe point has just been replaced by the path-based one, so the configuration
            // is brought into line with the fields.
            if (s.isWizardFlow())
                persistZProbeToConfig();
            setLoaded(true, true);
        } else if (!s.is4Axis) {
            applyPathOriginProbeUiForEnter();
        }
        break;
    }
    // These three read the entry source and the switches, so they come after the values are
    // settled.
    updateAutoLevelingControlsEnabled();
    updateZProbeControlsEnabled();
    updateProbeSwitchMutualExclusion();
    // The levelling button is hidden for four-axis jobs, while the Z-probe button stays for every
    // shortcut entry.
    ui->btnTxt_AutoLevel->setVisible(s.isShortcutProbeEntry() && !s.is4Axis);
    ui->btnTxt_ZProbe->setVisible(s.isShortcutProbeEntry());
}

// Values

int AutoProbePage::currentLevelingNx() const
{
    return positiveTextOrFive(ui->comboBox_Ponints_X);
}

int AutoProbePage::currentLevelingNy() const
{
    return positiveTextOrFive(ui->comboBox_Ponints_Y);
}

int AutoProbePage::currentClearanceHeight() const
{
    return positiveTextOrFive(ui->comboBox_ClearanceHeight);
}

int AutoProbePage::zProbeOriginRef() const
{
    const QVariant data = ui->comboBox_probe->currentData();
    // An item without data counts as the path corner, the same default that setProbeOriginCombo is
    // given on entry.
    return data.isValid() ? data.toInt() : 2;
}

QPointF AutoProbePage::toolpathLocalBoundsSize()
{
    const ToolpathExtent e = loadedToolpathExtent();
    // Clamping gives size 0 to an extent whose maximum lies below its minimum. X from -10 to 30
    // gives 40.
    return QPointF(std::max(e.xmax - e.xmin, 0.0), std::max(e.ymax - e.ymin, 0.0));
}

QPointF AutoProbePage::toolpathCenterOffsets()
{
    // Half the size is the centre measured from the minimum corner, not from the work origin. For
    // X from -10 to 30 it is 20, which as an offset with reference 2 lands on X 10.
    return toolpathLocalBoundsSize() / 2;
}

QPointF AutoProbePage::probePointFromWorkOrigin(const QPointF& origin) const
{
    const QPointF offsets(ui->dZProbeXOffset->getValue(), ui->dZProbeYOffset->getValue());
    // With reference 1 the offsets count from the work origin itself: offset 20 from origin 0 is X
    // 20. With reference 2 and a path starting at X -10, the same offset gives X 10.
    if (zProbeOriginRef() == 1)
        return origin + offsets;
    const ToolpathExtent e = loadedToolpathExtent();
    return origin + QPointF(e.xmin, e.ymin) + offsets;
}

QString AutoProbePage::probePointOffStock() const
{
    // An empty result means no objection, which includes cases where there is nothing to compare
    // with. The negated tests also catch a size that is not a number.
    if (s.is4Axis || !s.hasStock || !(s.stockInfo.length > 0.0) || !(s.stockInfo.width > 0.0))
        return QString();
    // The stock as the job lays it out from its work origin.
    const auto [fromLeft, fromFront] = work_origin::stockOriginOffsetFromCorner(s.stockInfo);
    // Stock edges are expressed relative to the work origin. A 100 mm length with the origin 50 mm
    // from the left runs from -50 to 50.
    const double left = -fromLeft;
    const double right = left + s.stockInfo.length;
    const double front = -fromFront;
    const double back = front + s.stockInfo.width;
    // A zero origin puts the point in the same coordinates as the edges above.
    const QPointF point = probePointFromWorkOrigin(QPointF(0.0, 0.0));
    // Compared as the fields show them.
    const auto shown = [](double value) { return QString::number(value, 'f', 3); };
    // Both sides are rounded to three decimals and the edges count as inside, so a point at
    // 50.0004 passes against an edge at 50. What passes therefore agrees with the numbers in the
    // message.
    const auto within = [&](double value, double low, double high) {
        const double v = shown(value).toDouble();
        return v >= shown(low).toDouble() && v <= shown(high).toDouble();
    };
    if (within(point.x(), left, right) && within(point.y(), front, back))
        return QString();
    return MachiningTaskManager::tr(
               "The Z probe point X %1, Y %2 mm (from the work origin) is off the stock, which "
               "lies from X %3 to %4 mm and Y %5 to %6 mm: Z 0 would be set on whatever is "
               "there, and the whole job would run at that height. Choose X and Y offsets that "
               "put the probe point on the stock.")
        .arg(shown(point.x()), shown(point.y()), shown(left), shown(right), shown(front),
             shown(back));
}

bool AutoProbePage::refuseProbePointOffStock() const
{
    // True means the user has been warned and the caller must stop; an empty text lets it go on.
    const QString why = probePointOffStock();
    if (why.isEmpty())
        return false;
    MyMessageBox::warning(&m_nav.wizard(), MachiningTaskManager::tr("Auto Probe"), why);
    return true;
}

// Defaults and configuration

void AutoProbePage::resetAutoLevelingToDefault()
{
    {
        GuardedUiChange guard(s);
        ui->chkSwitch_autoLevel->setChecked(false);
        for (QComboBox* box :
             {ui->comboBox_Ponints_X, ui->comboBox_Ponints_Y, ui->comboBox_ClearanceHeight}) {
            // Row 1 is 5 in all three lists filled by setUpLeveling, so changing their order
            // changes the defaults. A combo with fewer than two rows keeps its selection.
            if (box->count() > 1)
                box->setCurrentIndex(1);
        }
    }
    // Runs after the guard's block has closed, once the switch has its final value.
    updateAutoLevelingControlsEnabled();
}

void AutoProbePage::resetAutoZProbeToDefault()
{
    {
        GuardedUiChange guard(s);
        ui->chkSwitch_autoZProbe->setChecked(false);
    }
    // Resets the switch and the reference, but offsets remembered for the path corner come back;
    // only without them does the path centre apply.
    applyPathOriginProbeUiForEnter();
    updateZProbeControlsEnabled();
}

void AutoProbePage::applyPathOriginProbeUiForEnter()
{
    GuardedUiChange guard(s);
    setProbeOriginCombo(2);
    // Remembered offsets win over the computed centre, so a chosen point survives leaving and
    // entering the page.
    if (m_pathOriginProbeOffsetSet) {
        ui->dZProbeXOffset->setValue(m_pathOriginProbeOffsetX);
        ui->dZProbeYOffset->setValue(m_pathOriginProbeOffsetY);
    } else {
        applyZProbePathCenterDefaults();
    }
}

void AutoProbePage::applyZProbePathCenterDefaults()
{
    // These offsets are correct only together with reference 2, because they count from the path's
    // minimum corner.
    const QPointF centre = toolpathCenterOffsets();
    ui->dZProbeXOffset->setValue(centre.x());
    ui->dZProbeYOffset->setValue(centre.y());
}

void AutoProbePage::applyZProbeWorkOriginDefaults()
{
    ui->dZProbeXOffset->setValue(0);
    ui->dZProbeYOffset->setValue(0);
}

void AutoProbePage::setProbeOriginCombo(int originRef)
{
    const int index = ui->comboBox_probe->findData(originRef);
    // A reference that no row carries selects the first row.
    ui->comboBox_probe->setCurrentIndex(index >= 0 ? index : 0);
}

void AutoProbePage::setPointsComboValue(QComboBox* box, int value)
{
    const int index = box->findText(QString::number(value));
    // A value missing from the list leaves the selection alone: 5 picks its row, 7 changes
    // nothing.
    if (index >= 0)
        box->setCurrentIndex(index);
}

void AutoProbePage::loadLevelingFromConfig()
{
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    {
        GuardedUiChange guard(s);
        ui->chkSwitch_autoLevel->setChecked(config.levelingEnabled);
        setPointsComboValue(ui->comboBox_Ponints_X, config.levelingNx);
        setPointsComboValue(ui->comboBox_Ponints_Y, config.levelingNy);
        setPointsComboValue(ui->comboBox_ClearanceHeight, config.clearanceHeight);
        // Levelling includes a Z probe, so its switch goes on too. loadZProbeFromConfig repeats
        // this, since it sets that switch from its own stored value.
        if (config.levelingEnabled)
            ui->chkSwitch_autoZProbe->setChecked(true);
    }
    updateAutoLevelingControlsEnabled();
    updateZProbeControlsEnabled();
    updateProbeSwitchMutualExclusion();
}

void AutoProbePage::loadZProbeFromConfig()
{
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    {
        GuardedUiChange guard(s);
        ui->chkSwitch_autoZProbe->setChecked(config.zProbeEnabled);
        // Any stored reference other than 1 is taken as 2.
        setProbeOriginCombo(config.zProbeOriginRef == 1 ? 1 : 2);
        ui->dZProbeXOffset->setValue(config.zProbeOffsetX);
        ui->dZProbeYOffset->setValue(config.zProbeOffsetY);
        ui->widget_ZProbe->setVisible(!s.is4Axis);
        // Must come after the stored value is applied: with levelling on and a stored Z probe of
        // off, the switch still ends up on. It relies on the levelling switch being loaded
        // already.
        if (ui->chkSwitch_autoLevel->isChecked())
            ui->chkSwitch_autoZProbe->setChecked(true);
    }
    updateAutoLevelingControlsEnabled();
    updateZProbeControlsEnabled();
    updateProbeSwitchMutualExclusion();
}

void AutoProbePage::loadFromConfig()
{
    // This order matters, because the second load reads the levelling switch that the first one
    // sets.
    loadLevelingFromConfig();
    loadZProbeFromConfig();
}

void AutoProbePage::persistLevelingToConfig()
{
    // The combo texts are read as numbers here, so an unusable text is stored as 5.
    MachiningTaskConfig::instance().setLeveling(ui->chkSwitch_autoLevel->isChecked(),
                                                currentLevelingNx(), currentLevelingNy(),
                                                currentClearanceHeight());
}

void AutoProbePage::persistZProbeToConfig()
{
    MachiningTaskConfig& config = MachiningTaskConfig::instance();
    const bool on = ui->chkSwitch_autoZProbe->isChecked();
    if (s.is4Axis) {
        // Four-axis jobs have no probe point to choose: only the switch.
        config.setZProbe(on, config.zProbeOriginRef, config.zProbeOffsetX, config.zProbeOffsetY);
        return;
    }
    config.setZProbe(on, zProbeOriginRef(), ui->dZProbeXOffset->getValue(),
                     ui->dZProbeYOffset->getValue());
}

void AutoProbePage::persistToConfig()
{
    // The two writers below do not test this themselves, so anyone calling them directly has to
    // decide whether storing is allowed.
    if (!s.shouldPersistToConfig())
        return;
    persistLevelingToConfig();
    persistZProbeToConfig();
}

void AutoProbePage::configureAutoLevelingFromStock()
{
    {
        GuardedUiChange guard(s);
        if (s.is4Axis) {
            ui->chkSwitch_autoLevel->setChecked(false);
            ui->chkSwitch_autoLevel->setEnabled(false);
            setPointsComboValue(ui->comboBox_Ponints_X, 5);
            setPointsComboValue(ui->comboBox_Ponints_Y, 5);
        } else {
            ui->chkSwitch_autoLevel->setEnabled(true);
            const QPointF size = toolpathLocalBoundsSize();
            // Both sides must be positive before either is used: a path of 40 by 0 mm gets 5
            // points on both axes.
            const bool sized = size.x() > 0 && size.y() > 0;
            // A computed count that the combo does not list leaves the earlier selection in place.
            setPointsComboValue(ui->comboBox_Ponints_X,
                                sized ? MachiningTaskConfig::__calcLevelingPointsForSize(size.x())
                                      : 5);
            setPointsComboValue(ui->comboBox_Ponints_Y,
                                sized ? MachiningTaskConfig::__calcLevelingPointsForSize(size.y())
                                      : 5);
        }
    }
    updateAutoLevelingControlsEnabled();
    updateZProbeControlsEnabled();
    // Has the last word on whether the levelling switch is enabled: for shortcut entries it locks
    // the switch that was enabled above.
    updateProbeSwitchMutualExclusion();
}

void AutoProbePage::configureAutoZProbePage()
{
    {
        GuardedUiChange guard(s);
        ui->chkSwitch_autoZProbe->setChecked(false);
        ui->widget_ZProbe->setVisible(!s.is4Axis);
        if (s.is4Axis) {
            // Four-axis jobs get zero offsets instead of a point taken from the path size.
            setProbeOriginCombo(2);
            applyZProbeWorkOriginDefaults();
        }
    }
    if (!s.is4Axis)
        applyPathOriginProbeUiForEnter();
    updateZProbeControlsEnabled();
}

void AutoProbePage::rememberPathOriginProbeOffsets()
{
    // The flag is separate from the values because an offset of 0, 0 is a valid choice.
    m_pathOriginProbeOffsetSet = true;
    m_pathOriginProbeOffsetX = ui->dZProbeXOffset->getValue();
    m_pathOriginProbeOffsetY = ui->dZProbeYOffset->getValue();
}

void AutoProbePage::clearPathOriginProbeOffsetRecord()
{
    // Clearing the flag sends the next applyPathOriginProbeUiForEnter back to the path centre.
    m_pathOriginProbeOffsetSet = false;
    m_pathOriginProbeOffsetX = 0;
    m_pathOriginProbeOffsetY = 0;
}

// Enabling

void AutoProbePage::updateAutoLevelingControlsEnabled()
{
    ui->widget_autoLevelConfig->setVisible(!s.is4Axis);
    if (s.is4Axis)
        return;
    // From these entries the grid and clearance can be edited while the switch is off; elsewhere
    // they follow the switch.
    const bool free = s.entrySource == JobWizardState::Source::DirectRunConfig ||
                      s.entrySource == JobWizardState::Source::ShortcutProbe ||
                      s.entrySource == JobWizardState::Source::ShortcutAutoLevel;
    const bool enabled = free || ui->chkSwitch_autoLevel->isChecked();
    for (QComboBox* box :
         {ui->comboBox_Ponints_X, ui->comboBox_Ponints_Y, ui->comboBox_ClearanceHeight})
        box->setEnabled(enabled);
    ui->btnTxt_AutoLevel->setEnabled(true);
}

void AutoProbePage::updateZProbeControlsEnabled()
{
    // The same idea as for levelling, but with the Z-probe shortcut in place of the levelling one.
    const bool free = s.entrySource == JobWizardState::Source::DirectRunConfig ||
                      s.entrySource == JobWizardState::Source::ShortcutProbe ||
                      s.entrySource == JobWizardState::Source::ShortcutZProbe;
    ui->widget_ZProbe->setEnabled(!s.is4Axis && (free || ui->chkSwitch_autoZProbe->isChecked()));
}

void AutoProbePage::updateProbeSwitchMutualExclusion()
{
    // Four-axis jobs have no levelling to tie the Z probe to, so only a shortcut entry locks its
    // switch.
    if (s.is4Axis) {
        ui->chkSwitch_autoZProbe->setEnabled(!s.isShortcutProbeEntry());
        return;
    }
    if (s.isShortcutProbeEntry()) {
        // Shortcut entries lock both switches, which enter has turned off; the page's own buttons
        // are shown there to start a run.
        ui->chkSwitch_autoLevel->setEnabled(false);
        ui->chkSwitch_autoZProbe->setEnabled(false);
        return;
    }
    ui->chkSwitch_autoLevel->setEnabled(true);
    // Levelling probes Z itself, so its Z probe cannot be switched off.
    ui->chkSwitch_autoZProbe->setEnabled(!ui->chkSwitch_autoLevel->isChecked());
}

// Slots

void AutoProbePage::onAutoLevelSwitchToggled(bool checked)
{
    if (s.updatingUi)
        return;
    // Turning levelling on forces the Z probe on. Turning it off leaves the Z probe on and merely
    // unlocks its switch.
    if (checked) {
        {
            // The guard keeps this change from running the Z-probe slot as well; the steps that
            // are needed follow here.
            GuardedUiChange guard(s);
            ui->chkSwitch_autoZProbe->setChecked(true);
        }
        updateZProbeControlsEnabled();
    }
    updateProbeSwitchMutualExclusion();
    updateAutoLevelingControlsEnabled();
    m_nav.updateNavButtons();
    m_nav.preview().applyLevelingDiagram();
    if (checked)
        m_nav.preview().applyZProbeDiagram();
    if (!s.shouldPersistToConfig())
        return;
    persistLevelingToConfig();
    if (checked) {
        MachiningTaskConfig& config = MachiningTaskConfig::instance();
        // The Z-probe switch changed without its own slot storing it, so it is stored here, with
        // the probe point already in the configuration.
        config.setZProbe(true, config.zProbeOriginRef, config.zProbeOffsetX, config.zProbeOffsetY);
    }
}

void AutoProbePage::onAutoZProbeSwitchToggled()
{
    if (s.updatingUi)
        return;
    // Runs first so that locks and enabled fields match the new switch before the buttons and the
    // diagram are refreshed.
    updateProbeSwitchMutualExclusion();
    updateZProbeControlsEnabled();
    m_nav.updateNavButtons();
    if (s.is4Axis)
        m_nav.preview().applyZProbeDiagram();
    else
        m_nav.preview().apply();
    if (s.shouldPersistToConfig())
        persistZProbeToConfig();
}

void AutoProbePage::onLevelingPointsChanged()
{
    if (s.updatingUi)
        return;
    // The diagram is redrawn whether or not the values may be stored.
    m_nav.preview().applyLevelingDiagram();
    if (s.shouldPersistToConfig())
        persistLevelingToConfig();
}

void AutoProbePage::onZProbeBaseChanged()
{
    if (s.updatingUi)
        return;
    {
        // Without the guard, setting the path-centre values could pass through
        // onZProbeOffsetEdited and be remembered as a chosen offset.
        GuardedUiChange guard(s);
        const QVariant data = ui->comboBox_probe->currentData();
        // Offsets do not carry over between references, since the same numbers would mean another
        // point. Switching to the work origin gives 0, 0; switching back restores the remembered
        // path offsets, or the centre if there are none.
        if (data.isValid() && data.toInt() != 2) {
            applyZProbeWorkOriginDefaults();
        } else if (m_pathOriginProbeOffsetSet) {
            ui->dZProbeXOffset->setValue(m_pathOriginProbeOffsetX);
            ui->dZProbeYOffset->setValue(m_pathOriginProbeOffsetY);
        } else {
            applyZProbePathCenterDefaults();
        }
    }
    m_nav.preview().applyZProbeDiagram();
    if (s.shouldPersistToConfig())
        persistZProbeToConfig();
}

void AutoProbePage::onZProbeOffsetEdited()
{
    if (s.updatingUi)
        return;
    // Only offsets from the path corner are remembered; applyPathOriginProbeUiForEnter would
    // misplace a point entered relative to the work origin.
    if (zProbeOriginRef() == 2)
        rememberPathOriginProbeOffsets();
    m_nav.preview().applyZProbeDiagram();
    if (s.shouldPersistToConfig())
        persistZProbeToConfig();
}

void AutoProbePage::recommendZProbePoint()
{
    // Nothing is recommended while a work origin is being applied, so the fields and the
    // remembered offsets stay as they are.
    if (s.is4Axis || s.applyingWorkOrigin)
        return;
    {
        GuardedUiChange guard(s);
        setProbeOriginCombo(2);
        applyZProbePathCenterDefaults();
    }
    // The recommended centre replaces any remembered offset. It is kept as plain numbers, so it
    // does not follow a later path of another size until the record is cleared.
    rememberPathOriginProbeOffsets();
    updateZProbeControlsEnabled();
    m_nav.preview().applyZProbeDiagram();
    if (s.shouldPersistToConfig())
        persistZProbeToConfig();
}

void AutoProbePage::levelNow()
{
    if (s.is4Axis)
        return;
    // Takes the values from the fields, not from the configuration, so it includes changes that
    // were not stored. The probe reference and offsets go along because levelling probes Z too.
    emit m_nav.wizard().sigAutoLevelingRunRequested(
        currentLevelingNx(), currentLevelingNy(), currentClearanceHeight(), zProbeOriginRef(),
        ui->dZProbeXOffset->getValue(), ui->dZProbeYOffset->getValue());
}

void AutoProbePage::probeNow()
{
    // The check comes before the signal, so a refused point never reaches the run request.
    if (refuseProbePointOffStock())
        return;
    // The reference and raw offsets are sent, not a finished point, so the receiver has to combine
    // them as probePointFromWorkOrigin does.
    emit m_nav.wizard().sigZProbeRunRequested(zProbeOriginRef(), ui->dZProbeXOffset->getValue(),
                                              ui->dZProbeYOffset->getValue());
}
