// The scheme pages' Next button, run by a SchemeGenerationRun.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/SchemeGenerationRun.h"

void CutterPathDesignArea::on_btnTxtMainNext_clicked()
{
    SchemeGenerationRun(*this).next();
}
