// The active operation's highlight, kept by the page's ActivationHighlighter.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/ActivationHighlighter.h"

void CutterPathDesignArea::sltActivePathMeshHighlight(Paths* path)
{
    m_pHighlighter->highlight(path, m_choosing.choosing);
}

ActivationHighlightTargets CutterPathDesignArea::__buildActivationHighlightTargets(Paths* path)
{
    return ActivationHighlight::targetsFor(path);
}

bool CutterPathDesignArea::__activationStepSelectModeToAll(
    Paths* path, const ActivationHighlightTargets& targets) const
{
    return ActivationHighlight::selectsWholeModels(path, targets);
}

void CutterPathDesignArea::__applyActivationMeshHighlight(Paths* path,
                                                          const ActivationHighlightTargets& targets)
{
    m_pHighlighter->apply(path, targets);
}

void CutterPathDesignArea::__clearActivationMeshHighlight()
{
    m_pHighlighter->clear();
}
