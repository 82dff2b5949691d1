#pragma once
// The fold-all box over the operation list. Tri-state so that it can show
// a mixed list, yet a click only ever folds or unfolds everything: a
// checked box unchecks, any other state checks.

#include <QCheckBox>

class AllExpandCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit AllExpandCheckBox(QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
};
