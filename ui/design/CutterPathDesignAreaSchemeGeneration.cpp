// The scheme pages' Next button, run by the page's SchemeGenerationRun.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/SchemeGenerationRun.h"

void CutterPathDesignArea::on_btnTxtMainNext_clicked()
{
    m_pSchemeRun->next();
}
