// What a layer card shows inside its process section: its layer files,
// its "Show current layer only" switch, its end depth, its tools and, on
// the Dowel Pins card, the pin groups. Every control writes into the
// project at once; on a read-only part every one of them is disabled.

#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "library/CutterLibraryStore.h"
#include "model/Tool.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBDrillToolAssignmentService.h"
#include "pcb/services/toolpath/PCBMechanicalToolpathBuilderDetail.h"
#include "pcb/workflow/PCBMillimeterInput.h"
#include "pcb/workflow/strategy/PCBDrillHoleSummary.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "project/ProjectInfo.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "widgets/MyMessageBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// These helpers are free functions, so they name the widget's translation context themselves.
QString cardText(const char* text)
{
    return QCoreApplication::translate("PCBStrategyWidget", text);
}

// A panel of the section that shows while the process is enabled.
QWidget* sectionPanel(QVBoxLayout* section, QAbstractButton* enable, QVBoxLayout*& layout)
{
    // Creates the panel and hands its layout back through the reference; callers fill both after
    // it is already in the section.
    auto* panel = new QWidget(section->parentWidget());
    layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Without an enable button the panel simply stays shown. With one, the starting state is set
    // by hand because toggled fires on changes only. The panel is the receiver, so Qt drops the
    // connection when the panel is destroyed.
    if (enable) {
        panel->setVisible(enable->isChecked());
        QObject::connect(enable, &QAbstractButton::toggled, panel, &QWidget::setVisible);
    }
    section->addWidget(panel);
    return panel;
}

// Callers connect to the returned input afterwards, so filling in the first value here does not
// write to the project.
PCBMillimeterInput* endDepthRow(QVBoxLayout* layout, QWidget* parent, double value, double step,
                                bool editable)
{
    auto* row = new QWidget(parent);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    auto* label = new QLabel(cardText("End Depth"), row);
    label->setObjectName(QStringLiteral("strategyFieldLabel"));
    rowLayout->addWidget(label);
    rowLayout->addStretch();
    auto* input = new PCBMillimeterInput(row);
    // The limits and decimals are set before the value, so the value is entered under the range of
    // 0.01 to 100 mm that later edits obey.
    input->setRange(0.01, 100.0);
    input->setDecimals(2);
    input->setSingleStep(step);
    input->setFixedWidth(196);
    input->setValue(value);
    input->setEnabled(editable);
    rowLayout->addWidget(input);
    layout->addWidget(row);
    return input;
}

// A missing key and a value of another type both give the fallback: a depth stored as the text
// "0.2" is not read as a number.
double parameterOr(const PCBLayerStrategyInfo& strategy, const char* key, double fallback)
{
    const QJsonValue value = strategy.parameters.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
}

} // namespace

// Fills one card from the strategy of the page's side and the given type, and adds nothing when
// there is none. The order of the blocks is the order on the card: files and switch, depth, tools,
// pin groups.
void PCBStrategyWidget::addLayerCardContents(QVBoxLayout* section, QAbstractButton* enable,
                                             PCBLayerType type, bool dowelPins)
{
    const SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    const PCBLayerStrategyInfo* strategy = findLayerStrategy(pcb, pageSide, type);
    if (!strategy)
        return;
    QWidget* card = section->parentWidget();
    // The pin card leaves out the file names and the layer switch.
    if (!dowelPins) {
        QStringList names;
        // An id that no longer finds its source is passed over, and a source without a display
        // name shows its file name.
        for (const QString& id : strategy->sourceIds)
            if (const PCBSourceRecord* source = PCBSourceService::findSourceById(pcb, id))
                names << (source->displayName.isEmpty() ? source->originalFileName
                                                        : source->displayName);
        if (!names.isEmpty()) {
            auto* sources = new QLabel(names.join(QLatin1Char('\n')), card);
            sources->setObjectName(QStringLiteral("strategySources"));
            // File names are the user's: shown as they are, never as markup.
            sources->setTextFormat(Qt::PlainText);
            sources->setWordWrap(true);
            sources->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            section->addWidget(sources);
        }
        addCurrentLayerOnlySwitch(section, card, static_cast<int>(type), true);
    }
    if (type == PCBLayerType::Copper || type == PCBLayerType::Soldermask) {
        QVBoxLayout* layout = nullptr;
        QWidget* panel = sectionPanel(section, enable, layout);
        const bool copper = type == PCBLayerType::Copper;
        // The fallback, 0.05 for copper and 0.2 for soldermask, is just displayed; it is stored
        // once the user changes the depth.
        PCBMillimeterInput* depth =
            endDepthRow(layout, panel, parameterOr(*strategy, "endDepthMm", copper ? 0.05 : 0.2),
                        0.01, !pcb.bReadOnly);
        // A new copper depth drops the chosen tools and refreshes the page, so it waits until
        // editing is finished; acting on each value change would do that while the user is still
        // typing. The soldermask depth resets nothing here and is stored as it changes.
        if (copper)
            connect(depth, &UnitDoubleSpinBox::editingFinished, this,
                    [this, depth]() { commitCopperEndDepth(depth->getValue()); });
        else
            connect(depth, qOverload<double>(&UnitDoubleSpinBox::valueChanged), this,
                    [this](double value) {
                        if (!refreshing)
                            setLayerParameter(PCBLayerType::Soldermask,
                                              QStringLiteral("endDepthMm"), value);
                    });
    }
    if (type == PCBLayerType::Copper || type == PCBLayerType::Soldermask ||
        type == PCBLayerType::Outline)
        addToolsPanel(section, enable, type);
    if (dowelPins)
        addDowelPinGroups(section, enable);
}

// Stores the depth and discards the tools picked for the former one. The early returns matter:
// editingFinished also comes when the field is merely left, and that must not cost the user the
// tools.
void PCBStrategyWidget::commitCopperEndDepth(double value)
{
    if (refreshing)
        return;
    SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    if (pcb.bReadOnly)
        return;
    PCBLayerStrategyInfo* copper = findLayerStrategy(pcb, pageSide, PCBLayerType::Copper);
    if (!copper)
        return;
    // A relative comparison, with 1 added so that values near zero compare sensibly. From 0.05 to
    // 0.06 the difference of 0.01 times 1e12 is far above 1.05, so it counts as a change; 0.05
    // against 0.05 gives 0 and returns. With nothing stored, the typed value is compared with the
    // displayed default.
    const double typed = value + 1.0;
    const double stored = parameterOr(*copper, "endDepthMm", 0.05) + 1.0;
    if (std::abs(typed - stored) * 1e12 <= std::min(std::abs(typed), std::abs(stored)))
        return;
    // The tools were chosen for the old depth.
    copper->parameters.insert(QStringLiteral("endDepthMm"), value);
    // The id list, the second slot's flag and the single tool id are reset together, so none of
    // them still names a former tool. The flag is written as false, not removed, because
    // addToolsPanel reads a missing flag as true.
    copper->parameters.insert(QStringLiteral("copperToolIds"), QJsonArray());
    copper->parameters.insert(QStringLiteral("copperSecondToolVisible"), false);
    copper->toolId.clear();
    // The project is marked and the page refreshed before the signal goes out, so listeners find
    // the new depth and the emptied tools in place.
    record.markChanged();
    refreshFromProject();
    emit sigStrategyChanged();
}

// Relies on a strategy existing for this side and type, which addLayerCardContents has checked
// before calling. Copper gets two tool slots, the other types one.
void PCBStrategyWidget::addToolsPanel(QVBoxLayout* section, QAbstractButton* enable,
                                      PCBLayerType type)
{
    const SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    const PCBLayerStrategyInfo* strategy = findLayerStrategy(pcb, pageSide, type);
    const bool editable = !pcb.bReadOnly;
    QVBoxLayout* layout = nullptr;
    QWidget* panel = sectionPanel(section, enable, layout);

    if (type == PCBLayerType::Outline) {
        auto* tabs = new QCheckBox(cardText("Enable Tab"), panel);
        tabs->setObjectName(QStringLiteral("chkSwitchPCBStrategy"));
        tabs->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        tabs->setMinimumHeight(20);
        tabs->setChecked(pcb.outlineSupportEnabled);
        tabs->setEnabled(editable);
        // Connected after setChecked, so showing the stored state is not taken for an edit. The
        // handler fetches the part again when it runs and compares the state, so a toggle that
        // changes nothing does not mark the project.
        connect(tabs, &QCheckBox::toggled, this, [this](bool checked) {
            SchemeInfoPCB& part = record.info().SchemeInfoPCB;
            if (refreshing || part.bReadOnly || part.outlineSupportEnabled == checked)
                return;
            part.outlineSupportEnabled = checked;
            record.markChanged();
            emit sigStrategyChanged();
        });
        layout->addWidget(tabs);
    }

    auto* row = new QWidget(panel);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    auto* label = new QLabel(cardText("Machining tool"), row);
    label->setObjectName(QStringLiteral("strategyFieldLabel"));
    rowLayout->addWidget(label);
    rowLayout->addStretch();
    const bool copper = type == PCBLayerType::Copper;
    // Stays null except for copper. That is enough, because slot 1, where it is used below, exists
    // for copper alone.
    QPushButton* add = nullptr;
    if (copper) {
        add = new QPushButton(row);
        add->setObjectName(QStringLiteral("btnAddCopperTool"));
        add->setFixedSize(24, 24);
        add->setToolTip(cardText("Add second tool"));
        add->setAccessibleName(cardText("Add second tool"));
        add->setEnabled(editable);
        rowLayout->addWidget(add);
    }
    layout->addWidget(row);

    QStringList tools;
    bool secondShown = false;
    if (copper) {
        tools = copperToolIdList(*strategy);
        const QJsonValue visible =
            strategy->parameters.value(QStringLiteral("copperSecondToolVisible"));
        // A missing flag counts as shown, and a tool in the second slot overrides a false one.
        // With the flag false, a second id that is empty keeps the slot hidden, while a real id
        // shows it.
        secondShown = visible.toBool(true) || (tools.size() >= 2 && !tools.at(1).isEmpty());
    } else if (!strategy->toolId.isEmpty()) {
        // The other types keep one tool id; an empty one leaves the list empty and the selector
        // without a choice.
        tools = QStringList{strategy->toolId};
    }
    const int slotCount = copper ? 2 : 1;
    for (int slot = 0; slot < slotCount; ++slot) {
        // value() gives an empty id past the end of the list, so a short or empty list needs no
        // check.
        CutterCmbWgt* selector = createToolSelector(tools.value(slot), panel);
        selector->setIsShowDelBtn(slot == 1);
        selector->setEnabled(editable);
        connect(selector, &CutterCmbWgt::sigCutterChanged, this,
                [this, type, slot](const Tool& tool) {
                    if (!refreshing)
                        setLayerTool(type, tool.getId(), slot);
                });
        layout->addWidget(selector);
        // The rest of the loop ties the second slot to the add button; exactly one of the two is
        // visible at a time.
        if (slot != 1)
            continue;
        selector->setVisible(secondShown);
        add->setVisible(!secondShown);
        connect(selector, &CutterCmbWgt::sigDelete, this, [this, type, selector, add]() {
            // No is the default button, so pressing Enter keeps the tool.
            if (MyMessageBox::question(this, cardText("Delete tool"),
                                       cardText("Delete this tool from the machining strategy?"),
                                       QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::No) != QMessageBox::Yes)
                return;
            selector->setCurTool(Tool());
            // Both writes are needed, as the slot is shown when either the flag is true or a
            // second id is present. Clearing one alone would bring the slot back the next time the
            // card is built.
            setLayerTool(type, QString(), 1);
            setLayerParameter(type, QStringLiteral("copperSecondToolVisible"), false);
            selector->hide();
            add->show();
        });
        connect(add, &QPushButton::clicked, this, [this, type, selector, add]() {
            // Stored before a tool is picked, so an opened but still empty slot is there again
            // after the card is rebuilt.
            setLayerParameter(type, QStringLiteral("copperSecondToolVisible"), true);
            selector->show();
            add->hide();
        });
    }
}

namespace {

// A dowel hole must take its pin: a drill of another width leaves the pin
// loose (or not going in), and the second side lands off. Empty when the
// drill fits or there is none.
QString dowelToolMismatchText(const PCBDrillGroupInfo& group, const QString& toolId)
{
    // An id the library does not know is handled like no drill at all: there is no width to
    // compare, so no mismatch is reported.
    Tool tool;
    if (toolId.isEmpty() || !CutterLibraryStore::instance().getCutterFromSql(toolId, tool))
        return {};
    // The pins' holes: their features' size, else the group's nominal one.
    double hole = 0.0;
    // The widest finite feature size stands for the group; NaN and infinite sizes are passed over.
    for (const PCBDrillFeatureInfo& feature : group.features)
        if (std::isfinite(feature.featureSizeMm))
            hole = std::max(hole, feature.featureSizeMm);
    // Reached when no feature gave a positive size. If the nominal diameter is not positive
    // either, the check below returns without a text.
    if (!(hole > 0.0))
        hole = group.nominalToolDiameterMm;
    // The fit is judged both ways: for a 3 mm hole a 3.04 mm drill passes, while 2.9 mm and 3.1 mm
    // both give the message.
    constexpr double kFitToleranceMm = 0.05;
    if (!(hole > 0.0) || std::fabs(tool.getDiameter() - hole) <= kFitToleranceMm)
        return {};
    // The hole size fills both places marked %2. Six significant digits without padding keep 3.175
    // as it is and show 3.0 as 3.
    return QCoreApplication::translate(
               "PCBStrategyWidget",
               "The %1 mm drill does not fit the %2 mm dowel holes: choose a %2 mm drill.")
        .arg(QString::number(tool.getDiameter(), 'g', 6), QString::number(hole, 'g', 6));
}

// What keeps the pins' drill from making their holes, said beside the
// depth and the drill the user sets them with: a drill of another width,
// or holes deeper than its flute (the drilling page could only say so on
// its disabled Generate button, pages later).
void showDowelToolFit(QLabel* warning, const SchemeInfoPCB& pcb, const PCBDrillGroupInfo& group,
                      const QString& toolId)
{
    // The two checks are independent, so the label can hold two lines; with none it is hidden and
    // takes no room.
    QStringList texts;
    const QString mismatch = dowelToolMismatchText(group, toolId);
    if (!mismatch.isEmpty())
        texts << mismatch;
    Tool tool;
    if (!toolId.isEmpty() && CutterLibraryStore::instance().getCutterFromSql(toolId, tool)) {
        // The depth comes from `pcb`, not from the input field, so a handler has to store a new
        // depth before it calls this.
        const QString depth = PCBMechanicalToolpathBuilderDetail::pinDepthBeyondFluteText(
            PCBMechanicalToolpathBuilderDetail::registrationPinEndDepth(pcb, group.executionSide,
                                                                        &tool),
            tool);
        if (!depth.isEmpty())
            texts << depth;
    }
    warning->setText(texts.join(QLatin1Char('\n')));
    warning->setVisible(!texts.isEmpty());
}

// The depth the pins' holes go to when the process names none.
double defaultDowelDepth(const QString& toolId)
{
    // A drill that is not set or not in the library is passed on as null, leaving the service to
    // pick a depth without one.
    Tool tool;
    const bool known =
        !toolId.isEmpty() && CutterLibraryStore::instance().getCutterFromSql(toolId, tool);
    return PCBMechanicalToolpathBuilderDetail::defaultRegistrationPinDepth(known ? &tool : nullptr);
}

} // namespace

// Builds one panel for each pin group of this side that has features and a usable nominal
// diameter. The depth is a parameter of the side's drill strategy, not of the group, so the groups
// of a side share it, while each keeps its own drill.
void PCBStrategyWidget::addDowelPinGroups(QVBoxLayout* section, QAbstractButton* enable)
{
    const SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    const PCBLayerStrategyInfo* drill = findLayerStrategy(pcb, pageSide, PCBLayerType::Drill);
    bool any = false;
    for (const PCBDrillGroupInfo& group : pcb.drillGroups) {
        if (group.executionSide != pageSide || !PCBDrillToolAssignmentService::isPinGroup(group) ||
            group.features.isEmpty() || !std::isfinite(group.nominalToolDiameterMm) ||
            group.nominalToolDiameterMm <= 0.0)
            continue;
        // Set after the filter, so groups that were passed over do not suppress the note at the
        // end.
        any = true;
        QVBoxLayout* layout = nullptr;
        QWidget* panel = sectionPanel(section, enable, layout);
        panel->setObjectName(QStringLiteral("dowelPinsSettings"));
        // Among the drill file's holes on the drilling page the pins get a
        // title; on a side page their card is already named so.
        if (drillPage && drill && !drill->sourceIds.isEmpty()) {
            auto* title = new QLabel(cardText("Dowel Pins"), panel);
            title->setObjectName(QStringLiteral("strategyTitle"));
            layout->addWidget(title);
        }
        // Worked out from the group's own drill and shown when the strategy is missing or names no
        // depth.
        const double shippedDepth = defaultDowelDepth(group.toolId);
        PCBMillimeterInput* depth = endDepthRow(
            layout, panel,
            drill ? parameterOr(*drill, "registrationPinEndDepthMm", shippedDepth) : shippedDepth,
            0.1, !pcb.bReadOnly);
        depth->setObjectName(QStringLiteral("dowelPinsEndDepth"));
        // Without keyboard tracking the spin box reports a typed number once it is complete:
        // typing 1.75 does not first store 1 and then 1.7. The arrows still report each step.
        if (auto* field = depth->findChild<QDoubleSpinBox*>())
            field->setKeyboardTracking(false);
        CutterCmbWgt* selector = createToolSelector(group.toolId, panel);
        selector->setEnabled(!pcb.bReadOnly);
        // Created before the two connections because their handlers capture it, though it is
        // placed last in the layout.
        auto* fit = new QLabel(panel);
        fit->setObjectName(QStringLiteral("dowelPinsToolMismatch"));
        fit->setProperty("state", QStringLiteral("warning"));
        fit->setWordWrap(true);
        fit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        showDowelToolFit(fit, record.info().SchemeInfoPCB, group, group.toolId);
        // The group is captured by value, since the handler runs long after the loop and its
        // reference are gone.
        connect(depth, qOverload<double>(&UnitDoubleSpinBox::valueChanged), this,
                [this, fit, group](double value) {
                    if (refreshing)
                        return;
                    // Stored first, because the fit check below reads the depth back from the
                    // project.
                    setLayerParameter(PCBLayerType::Drill,
                                      QStringLiteral("registrationPinEndDepthMm"), value);
                    // The group's drill as the project now holds it.
                    QString toolId = group.toolId;
                    // The captured copy may name an earlier drill: if the page was built with one
                    // and the user has since picked another, the copy still holds the first. The
                    // lookup by groupId finds the current one, and the copy's id serves if the
                    // group is gone.
                    for (const PCBDrillGroupInfo& stored : record.info().SchemeInfoPCB.drillGroups)
                        if (stored.groupId == group.groupId)
                            toolId = stored.toolId;
                    showDowelToolFit(fit, record.info().SchemeInfoPCB, group, toolId);
                });
        connect(selector, &CutterCmbWgt::sigCutterChanged, this,
                [this, fit, group](const Tool& tool) {
                    if (refreshing)
                        return;
                    // The new drill's id is at hand here, so the check gets it directly instead of
                    // looking the group up again.
                    setDrillGroupTool(group.groupId, tool.getId());
                    showDowelToolFit(fit, record.info().SchemeInfoPCB, group, tool.getId());
                });
        layout->addWidget(selector);

        QStringList holes;
        QStringList slotHoles;
        // Sizes keep the order of the group's features, and equal texts are listed once.
        for (const PCBDrillFeatureInfo& feature : group.features) {
            QStringList& list =
                feature.featureType == PCBDrillFeatureType::RoundHole ? holes : slotHoles;
            const QString text = drillSizeText(feature.featureSizeMm);
            if (!list.contains(text))
                list.append(text);
        }
        QStringList lines;
        const QString dot = QStringLiteral("  \u00b7  ");
        // The translated text is escaped before the sizes are filled in, so their bold tags still
        // work as markup.
        if (!holes.isEmpty())
            lines << cardText("Holes: %1").toHtmlEscaped().arg(holes.join(dot));
        if (!slotHoles.isEmpty())
            lines << cardText("Slot holes: %1").toHtmlEscaped().arg(slotHoles.join(dot));
        auto* summary = new QLabel(lines.join(QStringLiteral("<br/>")), panel);
        summary->setObjectName(QStringLiteral("strategyProcess"));
        summary->setTextFormat(Qt::RichText);
        summary->setWordWrap(true);
        summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(summary);
        layout->addWidget(fit);
    }
    // Reached when no group passed the filter. The note goes straight into the section instead of
    // a panel, so it does not follow the enable button.
    if (!any) {
        auto* none = new QLabel(
            cardText("Hole diameters are unavailable; the source-level drill strategy is saved."),
            section->parentWidget());
        none->setObjectName(QStringLiteral("strategyProcess"));
        none->setWordWrap(true);
        section->addWidget(none);
    }
}
