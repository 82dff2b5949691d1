// The page's simulation preview members, forwarded to its DesignPreviewPlayer.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignPreviewPlayer.h"

// Builds the preview player and forwards the page's preview slots and queries to it. The player
// reaches the page through a bundle of pointers and two callbacks, and the play state, timers and
// speed level are read back from it. __initPreviewControl() has to run before the other members,
// except the static setPreviewPlayIcon(), because they use m_pPreview without a test.
void CutterPathDesignArea::__initPreviewControl()
{
    DesignPreviewPlayer::Page page;
    page.widget = this;
    // Form, menu, progress dialog and interaction are copied as they stand now. They have to be
    // set before this, since a later change of the page's members does not reach the player.
    page.form = ui;
    page.menu = m_pMenuListWidget;
    page.progress = m_pProgressDialog;
    page.interaction = m_pInteraction;
    page.changeCoordinate = [this](MachiningAngle angle) { sltChangeCoordinate(angle); };
    // Both methods read the stored show states when they are called, so the scene gets the states
    // of that moment, not those from before the preview.
    page.restoreShowStates = [this] {
        __applyAll2DGraphicsShowState();
        __applyAllToolPathShowState();
    };
    m_pPreview = std::make_unique<DesignPreviewPlayer>(std::move(page));
}

bool CutterPathDesignArea::isPreviewActive() const
{
    return m_pPreview->isActive();
}
void CutterPathDesignArea::setPreviewPlayIcon(QPushButton* button, const QString& state)
{
    DesignPreviewPlayer::setPlayIcon(button, state);
}
void CutterPathDesignArea::setPreviewFacadeSource(PreviewFacadeSource source)
{
    m_pPreview->setSource(std::move(source));
}
void CutterPathDesignArea::sltPreviewPath(QList<Paths*> paths)
{
    m_pPreview->start(paths);
}
void CutterPathDesignArea::sltExitPreview()
{
    m_pPreview->exit();
}
void CutterPathDesignArea::sltShowToolPathChanged(bool bVisible)
{
    m_pPreview->showToolPath(bVisible);
}
void CutterPathDesignArea::sltShowMaterialChanged(bool bVisible)
{
    m_pPreview->showMaterial(bVisible);
}
void CutterPathDesignArea::sltShowToolChanged(bool bVisible)
{
    m_pPreview->showTool(bVisible);
}
void CutterPathDesignArea::sltShowTextureChanged(bool bVisible)
{
    m_pPreview->showTexture(bVisible);
}
void CutterPathDesignArea::sltShowSpeedChanged(bool bValue)
{
    m_pPreview->showFastSpeed(bValue);
}
void CutterPathDesignArea::sltShowModelChanged(int state)
{
    m_pPreview->showModels(state);
}
void CutterPathDesignArea::__onPreviewLoadPoll()
{
    m_pPreview->onLoadPoll();
}
void CutterPathDesignArea::__onPreviewProgressTick()
{
    m_pPreview->onProgressTick();
}
QTimer* CutterPathDesignArea::previewLoadTimer() const
{
    return m_pPreview->loadTimer();
}
QTimer* CutterPathDesignArea::previewProgressTimer() const
{
    return m_pPreview->progressTimer();
}
bool CutterPathDesignArea::isPreviewPlaying() const
{
    return m_pPreview->isPlaying();
}
int CutterPathDesignArea::previewSpeedLevel() const
{
    return m_pPreview->speedLevel();
}
const std::unordered_set<std::string>& CutterPathDesignArea::previewModelMeshIds() const
{
    // A reference, not a copy: it must not outlive the player.
    return m_pPreview->modelMeshIds();
}
