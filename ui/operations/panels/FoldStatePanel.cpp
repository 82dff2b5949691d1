/*
 * Keeps a panel's fold flag in step with the fold memory: binding an operation or clicking the
 * title updates the flag, redraws the fold, then queues another height pass.
 */
#include "ui/operations/panels/FoldStatePanel.h"

#include "ui/operations/panels/PanelFrame.h"

#include <QTimer>
#include <QVariant>

FoldStatePanel::FoldStatePanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

void FoldStatePanel::bindFoldPath(QString pathId)
{
    if (!switchPathSectionFold(this, m_folded, pathId))
        return;
    // Restores the earlier setting, so a caller that had already turned updates off keeps them
    // off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    __applyFoldState();
    setUpdatesEnabled(updates);
    postHeightUpdate();
}

QString FoldStatePanel::boundFoldPath() const
{
    return property(kFoldPathIdProperty).toString();
}

void FoldStatePanel::toggleFold()
{
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    m_folded = !m_folded;
    // Stored after the flip, so the memory holds the new state.
    storePathSectionFold(this, m_folded);
    __applyFoldState();
    setUpdatesEnabled(updates);
    postHeightUpdate();
}

void FoldStatePanel::postHeightUpdate()
{
    QTimer::singleShot(0, this, [this] { __updateHeight(); });
}
