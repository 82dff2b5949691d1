#pragma once
// Swaps the icons of tool buttons as the mouse enters and leaves them; a
// checked button keeps its hover icon.

#include <QHash>
#include <QObject>
#include <QString>

class QToolButton;

class HoverIconManager : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void bindButton(QToolButton* button, const QString& normalIcon, const QString& hoverIcon,
                    int width, int height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QToolButton*, QString> m_normalIcons;
    QHash<QToolButton*, QString> m_hoverIcons;
};
