#pragma once
// Cutter-library look-ups the guided schemes start from: a cutter's group
// and position, the cutters of a type or diameter, the cutters of a group
// that fit the project's collets and stock material, and a cutter's cutting
// data for that material; plus the rounding rules for cutter parameters.
// Reads the process-wide cutter store (official groups first, then the
// user's) and the open project; no state. User-interface thread only.

#include "model/Tool.h"

#include <QList>
#include <QString>

class QListWidget;

class SchemeCommFunc
{
public:
    // The official group named `groupName` under a parent named
    // `parentName`, and the position of the cutter named `cutterName` in it.
    // `index` is written only on a match; true when it is 0 or more after.
    static bool findCutterGroupFromSql(const QString& cutterName, const QString& groupName,
                                       const QString& parentName, QList<Tool>& tools, int& index);
    // The group of the cutter with that id (official or the user's; the
    // user's root cutters form one group) and its position there; an
    // unknown id leaves both untouched.
    static bool findCutterGroupFromSql(const QString& id, QList<Tool>& tools, int& index);
    // Appends the cutters of that cutter's group that fit the
    // project's collets and have cutting data for its stock material; the
    // index is the cutter's position in the whole group, fitting or not.
    static bool findToolsFromSqlAndFilter(const QString& id, QList<Tool>& tools, int& index);
    // The cutters of the group with that id that fit the project's collets
    // and have cutting data for its stock material (none for an empty id).
    static QList<Tool> findGroupToolsAndFilter(const QString& groupId);

    static QList<Tool> findToolsByTypeFromCutterLib(int type);
    static QList<Tool> findToolsByTypeAndDiameterFromCutterLib(int type, double diameter,
                                                               double tolerance);
    static QList<Tool> findDrillToolsByDiameterFromCutterLib(double diameter, double tolerance);

    // The cutting data of the project's stock material, first entry winning;
    // no entry leaves the cutter unchanged.
    static void setToolPropFromMaterial(Tool& tool);

    // |a - b| <= tolerance; NaN anywhere gives false.
    static bool sameToolParam(double a, double b, double tolerance);
    // 0 for values up to 0.0001, else to the nearest tenth (halves away
    // from zero) or up to the next tenth.
    static double roundToolParamToTenth(double x);
    static double ceilToolParamToTenth(double x);

    // Empties a list of scheme cards; the cards are deleted on the next
    // event-loop pass, never while the list still refers to them. Lives in
    // recommend_ui, the one widget operation here.
    static void clearListWidget(QListWidget* list);
};
