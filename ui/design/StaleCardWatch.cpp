#include "ui/design/StaleCardWatch.h"

#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "scene/Sigs.h"
#include "workspace/Interaction.h"
#include "workspace/StaleCards.h"

StaleCardWatch::StaleCardWatch(Interaction* const& facade, std::function<void(Paths*)> shown)
    : m_facade(facade), m_shown(std::move(shown))
{
    Sigs* hub = Sigs::get();
    // A move by hand, by a card or by an undo reports a transform; a stock
    // put back by an undo reports the objects changed.
    m_connections.emplace_back(hub->sigTransform.connect([this](MessageTransform) { check(); }));
    m_connections.emplace_back(hub->sigProjectObjectsChanged.connect([this] { check(); }));
}

void StaleCardWatch::check()
{
    Scene* scene = m_facade ? m_facade->getScene() : nullptr;
    if (!scene)
        return;
    const QList<Paths*> stale =
        StaleCards::check(*scene, ProjectManager::getInstance().getProjectInfo());
    for (Paths* path : stale)
        if (m_shown)
            m_shown(path);
    if (!stale.isEmpty())
        ProjectManager::getInstance().setIsProjectChanged(true);
}

void StaleCardWatch::stop()
{
    m_connections.clear();
    m_shown = nullptr;
}
