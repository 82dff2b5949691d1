// Rotary supports of a four-axis relief, made by RotarySupports.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/RotarySupports.h"

// Builds a fresh helper on each call from the pointers as they are now, so callers hold no stale
// form or interaction. A null form becomes a null page stack instead of being dereferenced, and
// RotarySupports has to cope with that.
RotarySupports CutterPathDesignArea::__rotarySupports() const
{
    return RotarySupports(ui ? ui->stackedWidgetScheme : nullptr, m_pInteraction);
}
void CutterPathDesignArea::sltUpdate4DSupport()
{
    __generateSupport();
}
void CutterPathDesignArea::__generateSupport()
{
    __rotarySupports().rebuild();
}
void CutterPathDesignArea::__deleteSupportModel()
{
    __rotarySupports().remove();
}
Relief4DSchemeWgt* CutterPathDesignArea::__findRelief4DSchemeWidget() const
{
    return __rotarySupports().reliefPage();
}
std::vector<std::string> CutterPathDesignArea::get4DReliefSupportMeshes()
{
    return __rotarySupports().supportMeshes();
}
