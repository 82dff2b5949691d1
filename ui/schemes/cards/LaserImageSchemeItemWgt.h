#pragma once
// The scheme item card of one laser image: the raster objects to engrave
// line by line, with speed and power. A laser item carries no cutter.

#include "project/scheme/LaserImageSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

class UnitDoubleSpinBox;

class LaserImageSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    LaserImageSchemeItemWgt(const QString& title, const int& objCount,
                            const std::vector<std::string>& objIds, Interaction* facade,
                            QWidget* parent);

    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           double speed, double power);
    void setSchemeItemInfo(const LaserImageSchemeItemInfo& info);
    LaserImageSchemeItemInfo getSchemeItemInfo() const;

protected:
    void updateTotalHeight() override;

private:
    UnitDoubleSpinBox* speed = nullptr;
    UnitDoubleSpinBox* power = nullptr;
};
