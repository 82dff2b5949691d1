// The scheme pages' Next button, run by a SchemeGenerationRun.
#include "CutterPathDesignArea.h"

#include "SchemeGenerationRun.h"

void CutterPathDesignArea::on_btnTxtMainNext_clicked()
{
    SchemeGenerationRun(*this).next();
}
