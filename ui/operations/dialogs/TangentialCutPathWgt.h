#pragma once
// The tangential cut dialog: the 2D contour dialog's form and rules under a
// class of its own, editing the tangential cut (kind 17) through the 2D
// contour's fields. Its panels are laid out as a 2D contour's, which they
// know; the operation keeps its own kind when it is written.

#include "ui/operations/dialogs/ContourPathWgt.h"

#include <memory>

namespace Ui {
class TangentialCutPathWgt;
}

class TangentialCutPathWgt : public ContourPathWgt
{
    Q_OBJECT
public:
    // Places its tabs through `facade`, the facade of the page that holds
    // it.
    explicit TangentialCutPathWgt(Interaction& facade, QWidget* parent = nullptr);
    ~TangentialCutPathWgt() override;

protected:
    QString kindTitle() const override { return tr("2D Contour"); }
    QString tipsTitle() const override { return tr("Tips"); }
    QString rampingQuestion() const override;
    bool canEdit(const Paths& operation) const override;

private:
    std::unique_ptr<Ui::TangentialCutPathWgt> ui;
};
