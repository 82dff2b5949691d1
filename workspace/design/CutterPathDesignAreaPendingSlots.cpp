// Receivers the page wires to its operation list whose behaviour comes
// with the page's preview and display commands.
// Until then each does nothing.
#include "CutterPathDesignArea.h"

void CutterPathDesignArea::sltPreviewPath(QList<Paths*>)
{
}

void CutterPathDesignArea::sltShowOrHideToolPath(std::string, std::vector<int>, bool)
{
}
