#pragma once
// The 2D chamfer dialog: the standard operation dialog; every apply stores
// path order 0.

#include "ui/operations/BasePathWgt.h"

class Chamfer2DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Chamfer2DPathWgt(QWidget* parent = nullptr);

protected:
    void storeKindFields(Paths& operation) override;
};
