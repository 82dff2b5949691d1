/*
 * Puts the 2D contour dialog's behaviour on a generated form of its own and narrows it to
 * tangential cut operations.
 */
#include "ui/operations/dialogs/TangentialCutPathWgt.h"

#include "model/TangentialCutPath.h"
#include "ui_TangentialCutPathWgt.h"

TangentialCutPathWgt::TangentialCutPathWgt(Interaction& facade, QWidget* parent)
    : ContourPathWgt(PathType::TangentialCut, facade, parent),
      ui(std::make_unique<Ui::TangentialCutPathWgt>())
{
    ui->setupUi(this);
    // The lambda captures this and uses ui, which is destroyed before the base class part, so the
    // base must not call it from its destructor.
    adoptContourForm(contourFormOf(*ui, [this] { ui->retranslateUi(this); }));
}

TangentialCutPathWgt::~TangentialCutPathWgt() = default;

QString TangentialCutPathWgt::rampingQuestion() const
{
    return tr("The current layer machining strategy is \"Spiral\". Selecting \"Ramping\" will use "
              "the \"Equal-Interval\" layer machining strategy. Continue with the "
              "\"Ramping\" operation?");
}

bool TangentialCutPathWgt::canEdit(const Paths& operation) const
{
    // True for classes derived from TangentialCutPath too.
    return dynamic_cast<const TangentialCutPath*>(&operation) != nullptr;
}
