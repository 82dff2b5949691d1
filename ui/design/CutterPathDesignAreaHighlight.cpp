// The active operation's highlight, kept by the page's ActivationHighlighter.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/ActivationHighlighter.h"

void CutterPathDesignArea::sltActivePathMeshHighlight(Paths* path)
{
    m_pHighlighter->highlight(path, m_choosing.choosing);
}

void CutterPathDesignArea::__clearActivationMeshHighlight()
{
    m_pHighlighter->clear();
}
