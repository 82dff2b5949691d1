// The run page's summary of the configured choices.

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <initializer_list>

namespace {

QString summaryOnOff(bool on)
{
    return on ? MachiningTaskManager::tr("On") : MachiningTaskManager::tr("Off");
}

// A linear search over the few model codes given; an empty list matches no model.
bool summaryModelIn(int model, std::initializer_list<int> models)
{
    for (int m : models)
        if (m == model)
            return true;
    return false;
}

// Index values other than the three cases fall to the default, so an unknown anchor is still shown
// as Anchor1 rather than as an empty name.
QString originBaseName(int anchorIndex)
{
    switch (anchorIndex) {
    case work_origin::Anchor2:
        return MachiningTaskManager::tr("Anchor2");
    case work_origin::CurrentPos:
        return MachiningTaskManager::tr("Current Pos");
    case work_origin::FourAxisOrigin:
        return MachiningTaskManager::tr("4Axis Origin");
    default:
        return MachiningTaskManager::tr("Anchor1");
    }
}

} // namespace

// Copies the state of the setting widgets into the labels of the run page. Nothing here listens
// for later changes, so the labels show the choices as they were at the call, and it has to run
// again after a setting changes.
void MachiningTaskManager::__configureRunPage()
{
    // Taken once, so that the model code and the model name used below belong to the same status.
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    const int model = status.info.modelCode;
    const bool timeLapse = status.info.modelName == "OV1" || status.info.modelName == "OV1Pro";
    const bool cleaning = summaryModelIn(model, {2, 3});
    // Pairs the object name of a row with whether this model shows it. Model 2, for example, gets
    // the vacuum, blow, bed-clean and static rows but not the extout row, while model 0 gets only
    // vacuum and extout out of those five.
    const std::pair<const char*, bool> rows[] = {
        {"container_vacuum_2", summaryModelIn(model, {0, 2, 3, 4})},
        {"container_extout_2", summaryModelIn(model, {0, 1, 4})},
        {"container_blow_2", cleaning},
        {"container_bedclean_2", cleaning},
        {"container_staticElecRemoval_2", cleaning},
        {"container_DelayRecord", timeLapse},
    };
    // Rows are found by object name and a missing one is skipped without a message, so a row
    // renamed in the form would simply stop following the model.
    for (const auto& [name, visible] : rows)
        if (QWidget* row = ui->page_run->findChild<QWidget*>(QLatin1String(name)))
            row->setVisible(visible);

    // The texts are set for hidden rows too, since visibility was settled separately above.
    ui->lblVacuum->setText(summaryOnOff(ui->chkSwitch_AutoVacuum->isChecked()));
    ui->lblExtout->setText(summaryOnOff(ui->chkSwitch_AutoExtOut->isChecked()));
    ui->lblBlow->setText(summaryOnOff(ui->chkSwitch_AutoBlow->isChecked()));
    ui->lblBedClean->setText(summaryOnOff(ui->chkSwitch_AutoBedClean->isChecked()));
    ui->lblAntiStatic->setText(summaryOnOff(ui->chkSwitch_AutoStaticElecRemoval->isChecked()));
    ui->lblRecord->setText(summaryOnOff(ui->chkSwitch_AutoDelayRecord->isChecked()));

    const int anchorIndex = __workOriginAnchorIndex();
    const auto offsets = __currentWorkOriginOffsets();
    // Three fixed decimals: offsets of 12.5 and 0 from the default anchor read "(12.500, 0.000)
    // from Anchor1".
    ui->lblOriginInfo->setText(tr("(%1, %2) from %3")
                                   .arg(offsets.first, 0, 'f', 3)
                                   .arg(offsets.second, 0, 'f', 3)
                                   .arg(originBaseName(anchorIndex)));
    ui->lblScanMarginInfo->setText(summaryOnOff(ui->chkSwitch_scanMargin->isChecked()));

    for (const char* name : {"lblIcon_level", "label_level"})
        if (QWidget* w = ui->page_run->findChild<QWidget*>(QLatin1String(name)))
            w->setVisible(!is4Axis);
    ui->lblLevelingInfo->setVisible(!is4Axis);
    // The else branch also takes four-axis mode, where the label was hidden just above.
    if (!is4Axis && ui->chkSwitch_autoLevel->isChecked())
        ui->lblLevelingInfo->setText(tr("On") + QStringLiteral(", ") +
                                     tr("X Points:%1  Y Points: %2  Height: %3")
                                         .arg(__currentLevelingNx())
                                         .arg(__currentLevelingNy())
                                         .arg(__currentClearanceHeight()));
    else
        ui->lblLevelingInfo->setText(tr("Off"));

    // The order of the tests matters: a probe that is off says so in both modes, four-axis mode
    // has no offsets to show, and only three-axis mode reads the two offset fields.
    if (!ui->chkSwitch_autoZProbe->isChecked()) {
        ui->lblZProbeInfo->setText(tr("Off"));
    } else if (is4Axis) {
        ui->lblZProbeInfo->setText(tr("On") + QStringLiteral(", ") + tr("Fixed Pos"));
    } else {
        // Only reference 1 means the work origin; other values are reported as the path origin.
        const QString base = __zProbeOriginRef() == 1 ? tr("Work Origin") : tr("Path Origin");
        ui->lblZProbeInfo->setText(tr("On") + QStringLiteral(", ") +
                                   tr("(%1, %2) from %3")
                                       .arg(ui->dZProbeXOffset->getValue(), 0, 'f', 3)
                                       .arg(ui->dZProbeYOffset->getValue(), 0, 'f', 3)
                                       .arg(base));
    }
}

// The mode and the stock are stored before the diagram is checked, so they are kept even when
// there is no diagram to draw on.
void MachiningTaskManager::applyDirectRunSummaryDiagram(bool fourAxis,
                                                        const StockMaterialInfo& stock)
{
    is4Axis = fourAxis;
    stockInfo = stock;
    // Four-axis mode counts as having no stock, even if the stock passed in is valid.
    hasStock = !is4Axis && isStockInfoValid(stock);
    if (!diagram)
        return;
    diagram->setIs4Axis(is4Axis);
    diagram->setSyncWorkOriginFromStatus(false);
    __loadWorkOriginFromConfig();
    __loadLevelingFromConfig();
    __loadZProbeFromConfig();

    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    // Read after the three loads above and used for both the origin marker and the three-axis
    // probe point, so the two are drawn from the same position.
    const QPointF present = __currentWorkOriginMachinePos();
    diagram->setWorkOriginVisible(true);
    diagram->setToolpathVisible(true);
    diagram->setLegendVisible(true);
    diagram->setLegendFilter(MachineDiagramLegendFilter::ActiveOnly);
    diagram->clearToolpathSolidOrigin();
    diagram->setToolpathPending(false);
    const int anchor = config.workOriginAnchorIndex;
    // Only anchors 1 and 2 can be highlighted; an index of 3, say, becomes 0.
    diagram->setHighlightAnchor(anchor == 1 || anchor == 2 ? anchor : 0);
    diagram->setWorkOrigin(present, true);

    // Four-axis mode hides the grid even when the configuration has levelling enabled.
    if (is4Axis || !config.levelingEnabled) {
        diagram->setLevelGridVisible(false);
    } else {
        diagram->setLevelGrid(config.levelingNx, config.levelingNy);
        diagram->setLevelGridVisible(true);
    }

    if (!config.zProbeEnabled) {
        diagram->setZProbeVisible(false);
    } else if (is4Axis) {
        // Four-axis mode takes the diagram's own default point; the offset from the work origin
        // applies to three-axis mode alone.
        diagram->useDefaultZProbePoint();
        diagram->setZProbeVisible(true);
    } else {
        diagram->setZProbePoint(__probePointFromWorkOrigin(present), true);
    }

    // The other branch matters when the diagram is used again: stock left from an earlier call
    // would otherwise stay on it.
    if (hasStock)
        __drawStockRelativeToWorkOrigin();
    else
        diagram->clearStockInfo();
}
