// Receivers the page wires to its scheme pages, operation list and dialogs
// whose behaviour comes with the page's choosing sessions, contour
// generation, applying, preview, export and support commands. Until then
// each does nothing.
#include "CutterPathDesignArea.h"

void CutterPathDesignArea::sltEndChooseObj(bool)
{
}

void CutterPathDesignArea::sltClearChooseObj()
{
}

void CutterPathDesignArea::sltCloseChooseDlg(Paths*)
{
}

void CutterPathDesignArea::sltGenerateContour(Paths*)
{
}

void CutterPathDesignArea::sltClearContour(Paths*)
{
}

void CutterPathDesignArea::sltPreviewPath(QList<Paths*>)
{
}

void CutterPathDesignArea::sltShowOrHideToolPath(std::string, std::vector<int>, bool)
{
}

void CutterPathDesignArea::sltActivePathMeshHighlight(Paths*)
{
}
