// Guided schemes on the page, hosted by its SchemePageHost.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/SchemePageHost.h"

// Forwards scheme choice, page changes and the Back and Next buttons to m_pSchemePages. The slots
// starting with on_ are connected by name in setupUi(), so renaming one of them, or its widget's
// object name, cuts the connection without a compile error.
void CutterPathDesignArea::sltSelectScheme(const SchemeType& type, QList<QString> files)
{
    m_pSchemePages->selectScheme(type, files);
}
void CutterPathDesignArea::sltModeSelectorType(const ModeSelectorType& mode)
{
    m_pSchemePages->setModeSelector(mode);
}
void CutterPathDesignArea::on_stackedWidgetScheme_currentChanged(int index)
{
    // Qt sends -1 here when the stack loses its last page, and the index is passed on unchecked.
    m_pSchemePages->pageChanged(index);
}
void CutterPathDesignArea::on_btnBcak_clicked()
{
    m_pSchemePages->back();
}
void CutterPathDesignArea::on_btnMainCusNext_clicked()
{
    m_pSchemePages->customNext();
}
void CutterPathDesignArea::sltBackToSchemeWgt()
{
    m_pSchemePages->backToSchemes();
}
void CutterPathDesignArea::__autoSelectSchemeModels()
{
    m_pSchemePages->autoSelectSchemeModels();
}
void CutterPathDesignArea::__autoSelectOpenedFileModels(std::vector<std::string>& ids, int& count)
{
    m_pSchemePages->autoSelectOpenedFileModels(ids, count);
}
bool CutterPathDesignArea::__currentSchemePageAllowsObjectList() const
{
    return m_pSchemePages->pageAllowsObjectList();
}
void CutterPathDesignArea::__applySchemePageObjectListPolicy()
{
    m_pSchemePages->applyObjectListPolicy();
}
