#pragma once
// A material of the material and machine database.

#include <QString>

struct MaterialObj {
    QString materialId;
    QString materialInfoId; // its MaterialInfo
    QString materialSubcategoryName;
    QString lastUpdateDate;
    bool official = true; // from the official lists, not the user's own
};
