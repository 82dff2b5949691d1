// Object-choosing sessions, run by the page's ChooseSession over its state.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/ChooseSession.h"

// Passes object choosing on to the page's single m_pChooseSession, which has to exist before one
// of these slots runs, since the pointer is used unchecked. The ids arrive by value and are moved
// into start. __allowObjectListPickByPathType differs: it asks a static function and answers from
// the type alone, without a session.
void CutterPathDesignArea::sltStartChooseObj(std::vector<std::string> ids, QWidget* widget,
                                             int emChooseType)
{
    m_pChooseSession->start(std::move(ids), widget, emChooseType);
}
void CutterPathDesignArea::sltEndChooseObj(bool contour)
{
    m_pChooseSession->end(contour);
}
void CutterPathDesignArea::sltClearChooseObj()
{
    m_pChooseSession->clear();
}
void CutterPathDesignArea::sltCloseChooseDlg(Paths* path)
{
    m_pChooseSession->closeDialog(path);
}
void CutterPathDesignArea::__onChooseSelectionChanged(const std::vector<Mesh*>& meshes)
{
    m_pChooseSession->onSelectionChanged(meshes);
}
bool CutterPathDesignArea::__allowObjectListPickByPathType(PathType type) const
{
    return ChooseSession::allowObjectListPickByPathType(type);
}
void CutterPathDesignArea::__syncObjectDlgTabForChoose(Paths* path)
{
    m_pChooseSession->syncObjectDlgTab(path);
}
