#pragma once
// What a job's header says about its stock: the material category's id,
// the block's size in millimetres and the work-origin corner seen from
// above (0 front left, 1 front right, 2 centre, 3 back left, 4 back right;
// -1 none). The caller fills the metal flag and picture from the category.

#include <QByteArray>
#include <QString>

#include <cstdint>

struct StockMaterialInfo
{
    QString materialUuid;
    double length = 0.0;
    double width = 0.0;
    double height = 0.0;
    std::int32_t originIndex = -1;
    bool isMetal = false;
    QByteArray materialPic;
};
