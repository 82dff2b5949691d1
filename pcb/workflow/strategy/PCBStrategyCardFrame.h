#pragma once
// The parts every card of a strategy page shares: the frame of header and
// body, the collapse toggle, the switch row with its description button and
// the process section, the attention rule, and the emptying of a layout
// whose widgets may still be inside their own signal handlers.

#include <QList>
#include <QString>

class PCBDrillGroupInfo;
class PCBLayerStrategyInfo;
class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QFrame;
class QLayout;
class QToolButton;
class QVBoxLayout;
class QWidget;

struct StrategyCardFrame
{
    QFrame* header = nullptr;
    QWidget* body = nullptr;
    QVBoxLayout* bodyLayout = nullptr;
};

StrategyCardFrame createStrategyCardFrame(QWidget* card);
// Null, building nothing, when any of the three is missing.
QCheckBox* addStrategyCardCollapseButton(QBoxLayout* headerLayout, QWidget* card, QWidget* body);
QToolButton* createStrategyDescriptionButton(QWidget* parent, const QString& description);
void addStrategySwitchRow(QVBoxLayout* bodyLayout, QAbstractButton* enableSwitch,
                          const QString& description);
// The layout of the process section, shown while the process is enabled;
// null without body layout or card.
QVBoxLayout* addStrategyCardSection(QVBoxLayout* bodyLayout, QAbstractButton* enableSwitch,
                                    QWidget* card, bool enabled, const QString& description);
bool strategyNeedsAttention(const QList<PCBDrillGroupInfo>& groups,
                            const PCBLayerStrategyInfo& strategy);
// Hides the widgets, takes them out of their parent and deletes them
// later, never at once.
void clearStrategyLayout(QLayout* layout);
