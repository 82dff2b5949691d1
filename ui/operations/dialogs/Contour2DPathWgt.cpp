/*
 * Supplies the form, the ramping question and the type test of the 2D kind to ContourPathWgt,
 * which provides the rest of the dialog.
 */
#include "ui/operations/dialogs/Contour2DPathWgt.h"

#include "model/Contour2DPath.h"
#include "ui_Contour2DPathWgt.h"

Contour2DPathWgt::Contour2DPathWgt(Interaction& facade, QWidget* parent)
    : ContourPathWgt(PathType::Contour2D, facade, parent),
      ui(std::make_unique<Ui::Contour2DPathWgt>())
{
    // Must run first, since the form handed over consists of the widgets it creates.
    ui->setupUi(this);
    adoptContourForm(contourFormOf(*ui, [this] { ui->retranslateUi(this); }));
}

Contour2DPathWgt::~Contour2DPathWgt() = default;

QString Contour2DPathWgt::rampingQuestion() const
{
    return tr("The current layer machining strategy is \"Spiral\". Selecting \"Ramping\" will use "
              "the \"Equal-Interval\" layer machining strategy. Continue with the "
              "\"Ramping\" operation?");
}

bool Contour2DPathWgt::canEdit(const Paths& operation) const
{
    // Casting a pointer makes another kind give null instead of an exception.
    return dynamic_cast<const Contour2DPath*>(&operation) != nullptr;
}
