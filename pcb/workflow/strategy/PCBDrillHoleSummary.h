#pragma once
// The texts of the drill page's hole lists: a hole or slot size as bold
// rich text, and the label that lists the sizes of a group's holes. Size
// texts are built without the locale, so 0.8 reads the same everywhere.

#include "pcb/model/PCBDrillGroupInfo.h"

#include <QList>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

// "<b>0.8&nbsp;mm</b>": three decimals at most, trailing zeros dropped.
QString drillSizeText(double sizeMm);

// One label listing the round-hole and slot sizes of `features`, smallest
// first and each text once; with `unassigned` it opens with the warning
// line and is named "unassignedDrillHoles". Added to `layout`.
QLabel* addDrillHoleSummaryLabel(const QList<PCBDrillFeatureInfo>& features, bool unassigned,
                                 QVBoxLayout* layout, QWidget* parent);
