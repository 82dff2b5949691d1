#include "ui/operations/dialogs/TangentialCutPathWgt.h"

#include "model/TangentialCutPath.h"
#include "ui_TangentialCutPathWgt.h"

TangentialCutPathWgt::TangentialCutPathWgt(QWidget* parent)
    : ContourPathWgt(PathType::TangentialCut, parent),
      ui(std::make_unique<Ui::TangentialCutPathWgt>())
{
    ui->setupUi(this);
    adoptContourForm(contourFormOf(*ui, [this] { ui->retranslateUi(this); }));
}

TangentialCutPathWgt::~TangentialCutPathWgt() = default;

bool TangentialCutPathWgt::canEdit(const Paths& operation) const
{
    return dynamic_cast<const TangentialCutPath*>(&operation) != nullptr;
}
