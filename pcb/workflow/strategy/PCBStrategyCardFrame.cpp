/*
 * Builds the widget pieces that a strategy card is assembled from, decides whether a process still
 * lacks a tool, and empties layouts for a rebuild. The frame comes first; its body layout is then
 * handed to the section function, which places the switch row above a container for the process
 * settings. The new widgets get parents from the arguments passed in, so Qt deletes them with the
 * card and the returned pointers own nothing. Collapsing hides the whole body, while the process
 * switch hides only its section.
 */
#include "pcb/workflow/strategy/PCBStrategyCardFrame.h"

#include "pcb/model/PCBDrillGroupInfo.h"
#include "pcb/model/PCBLayerStrategyInfo.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLayoutItem>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

// The card must not have a layout yet, because its top-level layout is installed here. The header
// is returned without a layout of its own.
StrategyCardFrame createStrategyCardFrame(QWidget* card)
{
    StrategyCardFrame frame;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    frame.header = new QFrame(card);
    frame.header->setObjectName(QStringLiteral("strategyCardHeader"));
    frame.header->setMinimumHeight(38);
    // The fixed vertical policy keeps the header from growing, so spare height goes to the body.
    frame.header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(frame.header);
    frame.body = new QWidget(card);
    frame.body->setObjectName(QStringLiteral("strategyCardBody"));
    frame.bodyLayout = new QVBoxLayout(frame.body);
    frame.bodyLayout->setContentsMargins(10, 10, 10, 10);
    frame.bodyLayout->setSpacing(8);
    layout->addWidget(frame.body);
    return frame;
}

QCheckBox* addStrategyCardCollapseButton(QBoxLayout* headerLayout, QWidget* card, QWidget* body)
{
    if (!headerLayout || !card || !body)
        return nullptr;
    auto* toggle = new QCheckBox(card);
    toggle->setObjectName(QStringLiteral("strategyCardCollapseButton"));
    toggle->setText(QString());
    toggle->setFixedSize(24, 24);
    // Index 0 puts the toggle ahead of whatever the header layout already holds.
    headerLayout->insertWidget(0, toggle, 0, Qt::AlignVCenter);
    card->setProperty("collapsed", false);
    // The card is the context object, so the connection ends with it. The body is captured as a
    // plain pointer and must live as long as the card.
    QObject::connect(toggle, &QCheckBox::toggled, card, [card, body](bool collapsed) {
        body->setVisible(!collapsed);
        card->setProperty("collapsed", collapsed);
        // A style sheet rule that selects on a dynamic property is not evaluated again when the
        // property changes, so the style is taken off and applied anew.
        card->style()->unpolish(card);
        card->style()->polish(card);
        card->update();
    });
    return toggle;
}

QToolButton* createStrategyDescriptionButton(QWidget* parent, const QString& description)
{
    if (!parent || description.isEmpty())
        return nullptr;
    auto* info = new QToolButton(parent);
    info->setObjectName(QStringLiteral("strategyDescriptionInfo"));
    info->setAutoRaise(true);
    info->setIcon(QIcon(QStringLiteral(":/images/Basic/iconInfo.svg")));
    info->setIconSize(QSize(16, 16));
    info->setToolTip(description);
    info->setAccessibleName(description);
    return info;
}

void addStrategySwitchRow(QVBoxLayout* bodyLayout, QAbstractButton* enableSwitch,
                          const QString& description)
{
    if (!bodyLayout || (!enableSwitch && description.isEmpty()))
        return;
    auto* row = new QWidget(bodyLayout->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (enableSwitch)
        layout->addWidget(enableSwitch, 0, Qt::AlignLeft | Qt::AlignTop);
    // The stretch keeps the switch left and the description button right, even when one of them is
    // absent.
    layout->addStretch();
    if (QToolButton* info = createStrategyDescriptionButton(row, description))
        layout->addWidget(info, 0, Qt::AlignRight | Qt::AlignTop);
    bodyLayout->addWidget(row);
}

QVBoxLayout* addStrategyCardSection(QVBoxLayout* bodyLayout, QAbstractButton* enableSwitch,
                                    QWidget* card, bool enabled, const QString& description)
{
    if (!bodyLayout || !card)
        return nullptr;
    addStrategySwitchRow(bodyLayout, enableSwitch, description);
    auto* section = new QWidget(bodyLayout->parentWidget());
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // This sets the starting state only; the connection below carries later toggles. `enabled`
    // must therefore agree with the switch's checked state at the time of the call. Without a
    // switch the section keeps this visibility.
    section->setVisible(enabled);
    if (enableSwitch)
        QObject::connect(enableSwitch, &QAbstractButton::toggled, section, &QWidget::setVisible);
    bodyLayout->addWidget(section);
    return layout;
}

bool strategyNeedsAttention(const QList<PCBDrillGroupInfo>& groups,
                            const PCBLayerStrategyInfo& strategy)
{
    if (!strategy.machiningEnabled)
        return false;
    switch (strategy.layerType) {
    case PCBLayerType::Copper: {
        // Only the first id decides: a list of "" and "T2" needs attention, a list of "T1" and ""
        // does not.
        const QStringList tools = copperToolIdList(strategy);
        return tools.isEmpty() || tools.first().trimmed().isEmpty();
    }
    case PCBLayerType::Soldermask:
    case PCBLayerType::Outline:
        return strategy.toolId.trimmed().isEmpty();
    case PCBLayerType::Drill: {
        bool any = false;
        for (const PCBDrillGroupInfo& group : groups) {
            // Groups of the other side, without features or without a usable diameter are skipped.
            // The finite test is needed because NaN <= 0.0 is false and would let NaN through.
            if (group.executionSide != strategy.executionSide || group.features.isEmpty() ||
                !std::isfinite(group.nominalToolDiameterMm) || group.nominalToolDiameterMm <= 0.0)
                continue;
            if (group.toolId.trimmed().isEmpty())
                return true;
            any = true;
        }
        // With no usable group there is nothing to drill, which also needs attention. Two usable
        // groups that both have tools give false.
        return !any;
    }
    default:
        return false;
    }
}

void clearStrategyLayout(QLayout* layout)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Deleting a nested layout would leave its widgets alive in their parent, so it is emptied
        // first.
        if (QLayout* nested = item->layout())
            clearStrategyLayout(nested);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Out of the page at once, so that no search of the page's
            // children (the collapse-all toggle, the marks) still finds
            // the old cards before the event loop deletes them.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // The item merely wraps a widget, which deleting it does not touch; for a nested layout
        // the item is the layout itself, by now empty.
        delete item;
    }
}
