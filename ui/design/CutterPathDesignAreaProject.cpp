// Binding the page to the project, done by its ProjectBinding.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/ProjectBinding.h"

// Forwards opening, closing, saving and refreshing of the project to m_pProject, without checks or
// state of the page's own.
void CutterPathDesignArea::updateProject()
{
    m_pProject->open();
}
void CutterPathDesignArea::closeProject()
{
    m_pProject->close();
}
void CutterPathDesignArea::closeProjectForReplacement()
{
    // Differs from closeProject() only in the true passed to close().
    m_pProject->close(true);
}
void CutterPathDesignArea::saveProject()
{
    m_pProject->save();
}
void CutterPathDesignArea::refreshProjectMaterialWidgets()
{
    m_pProject->refreshMaterialWidgets();
}
void CutterPathDesignArea::__updateUIProjectInfo()
{
    m_pProject->updateProjectInfo();
}
