#pragma once
// The own JSON keys of the 2D contour and the tangential cut, two separate
// classes with the same fields and the same form.

#include "JsonFields.h"
#include "OperationEnums.h"
#include "Ramping.h"
#include "Support.h"
#include "Tab.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace ContourKeys {

QJsonArray supportListToJson(const QList<support>& list);
QList<support> supportListFromJson(const QJsonValue& value);

template <class Contour>
void write2D(const Contour& op, QJsonObject& o)
{
    o["contourPosition"] = static_cast<int>(op.getContourPosition());
    o["workDirection"] = static_cast<int>(op.getWorkDirection());
    o["pathOrder"] = static_cast<int>(op.getPathOrder());
    o["groupid"] = op.getSupportGroupId();
    o["enablestartposition"] = op.getEnableStartPosition();
    o["useHelix"] = op.useHelix;
    o["useHelixRetract"] = op.useHelixRetract;
    o["offset"] = op.getPositionOffset();
    o["helixStartOffset"] = op.helixStartOffset;
    o["retractLayerDepth"] = op.retractLayerDepth;
    o["ramping"] = op.getRamping().toJson();
    o["tab"] = op.getTab().toJson();
    o["supportmeshesuuid"] = JsonFields::fromUtf8List(op.getSupportMeshesuuid());
    o["support_tab_list"] = supportListToJson(op.getSupportList());
}

template <class Contour>
void read2D(Contour& op, const QJsonObject& o)
{
    using namespace JsonFields;
    op.setContourPosition(static_cast<ContourPosition>(toInt32(o["contourPosition"])));
    op.setWorkDirection(static_cast<WorkDirection>(toInt32(o["workDirection"])));
    op.setPathOrder(static_cast<PathOrder>(toInt32(o["pathOrder"])));
    op.setSupportGroupId(toInt32(o["groupid"]));
    op.setEnableStartPosition(toBool(o["enablestartposition"]));
    op.useHelix = toBool(o["useHelix"]);
    op.useHelixRetract = toBool(o["useHelixRetract"]);
    op.setPositionOffset(toDouble(o["offset"]));
    op.helixStartOffset = toDouble(o["helixStartOffset"]);
    op.retractLayerDepth = toDouble(o["retractLayerDepth"]);
    Ramping ramping;
    ramping.fromJson(toObject(o["ramping"]));
    op.setRamping(ramping);
    Tab tab;
    tab.fromJson(toObject(o["tab"]));
    op.setTab(tab);
    op.setSupportMeshesuuid(toUtf8List(o["supportmeshesuuid"]));
    op.setSupportList(supportListFromJson(o["support_tab_list"]));
}

} // namespace ContourKeys
