// Object-choosing sessions, run by a ChooseSession over the page's state.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/ChooseSession.h"

void CutterPathDesignArea::sltStartChooseObj(std::vector<std::string> ids, QWidget* widget,
                                             int emChooseType)
{
    ChooseSession(*this).start(std::move(ids), widget, emChooseType);
}
void CutterPathDesignArea::sltEndChooseObj(bool contour)
{
    ChooseSession(*this).end(contour);
}
void CutterPathDesignArea::sltClearChooseObj()
{
    ChooseSession(*this).clear();
}
void CutterPathDesignArea::sltCloseChooseDlg(Paths* path)
{
    ChooseSession(*this).closeDialog(path);
}
void CutterPathDesignArea::__onChooseSelectionChanged(const std::vector<Mesh*>& meshes)
{
    ChooseSession(*this).onSelectionChanged(meshes);
}
bool CutterPathDesignArea::__allowObjectListPickByPathType(PathType type) const
{
    return ChooseSession::allowObjectListPickByPathType(type);
}
void CutterPathDesignArea::__syncObjectDlgTabForChoose(Paths* path)
{
    ChooseSession(*this).syncObjectDlgTab(path);
}
