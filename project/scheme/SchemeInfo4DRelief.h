#pragma once
// The saved page of a rotary (4D) relief scheme.

#include "model/Tool.h"

#include <QJsonObject>
#include <QList>

#include <cstdint>
#include <string>
#include <vector>

struct SchemeInfo4DRelief
{
    bool bEnableTailstock = true;
    bool bAutoTab = true;
    int32_t nSelectObjCount = 0; // chosen models
    double dDiameter1 = 0.0;     // cone-frustum size
    double dDiameter2 = 0.0;
    double dLength = 0.0;
    std::vector<std::string> lstSelectMashID; // mesh ids, UTF-8
    QList<Tool> lstRoughTools;
    QList<Tool> lstFineTools;

    QJsonObject toJson() const;
    // Overwrites every field: an empty object gives both flags false.
    void fromJson(const QJsonObject& object);
};
