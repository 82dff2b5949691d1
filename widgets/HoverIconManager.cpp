/*
 * Keeps two icon paths per bound button and picks between them on enter, leave and toggle.
 */
#include "widgets/HoverIconManager.h"

#include <QEvent>
#include <QIcon>
#include <QToolButton>

void HoverIconManager::bindButton(QToolButton* button, const QString& normalIcon,
                                  const QString& hoverIcon, int width, int height)
{
    m_normalIcons.insert(button, normalIcon);
    m_hoverIcons.insert(button, hoverIcon);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(width, height));
    button->setIcon(QIcon(normalIcon));
    button->installEventFilter(this);
    // Tested once, so a button must be made checkable before it is bound for toggles to change its
    // icon.
    if (button->isCheckable()) {
        connect(button, &QToolButton::toggled, this, [this, button](bool checked) {
            // Unchecking with the mouse still over the button keeps the hover icon; the leave
            // event then restores the normal one.
            const bool hover = checked || button->testAttribute(Qt::WA_UnderMouse);
            button->setIcon(
                QIcon(hover ? m_hoverIcons.value(button) : m_normalIcons.value(button)));
        });
    }
}

bool HoverIconManager::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button && m_normalIcons.contains(button)) {
        if (event->type() == QEvent::Enter)
            button->setIcon(QIcon(m_hoverIcons.value(button)));
        else if (event->type() == QEvent::Leave && !button->isChecked())
            button->setIcon(QIcon(m_normalIcons.value(button)));
    }
    // False lets the button handle the event itself.
    return false;
}
