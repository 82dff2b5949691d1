#pragma once
// The 2D contour dialog: the contour form (ContourPathWgt). Loading places
// the automatic tabs of an operation that has none (hidden until shown).

#include "ui/operations/dialogs/ContourPathWgt.h"

#include <memory>

namespace Ui {
class Contour2DPathWgt;
}

class Contour2DPathWgt : public ContourPathWgt
{
    Q_OBJECT
public:
    // Places its tabs through `facade`, the facade of the page that holds
    // it.
    explicit Contour2DPathWgt(Interaction& facade, QWidget* parent = nullptr);
    ~Contour2DPathWgt() override;

protected:
    QString kindTitle() const override { return tr("2D Contour"); }
    QString tipsTitle() const override { return tr("Tips"); }
    QString rampingQuestion() const override;
    bool canEdit(const Paths& operation) const override;

private:
    std::unique_ptr<Ui::Contour2DPathWgt> ui;
};
