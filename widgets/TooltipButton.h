#pragma once
// A push button with a badge at its top-right corner: a small dot, or a
// filled circle with a count ("99+" from 100 on).

#include <QColor>
#include <QPushButton>

class TooltipButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TooltipButton(QWidget* parent = nullptr);
    explicit TooltipButton(const QString& text, QWidget* parent = nullptr);

    void setBadgeVisible(bool visible);
    bool isBadgeVisible() const;
    // The badge shows exactly when the count is above 0.
    void setBadgeCount(int count);
    int badgeCount() const;
    void setBadgeColor(const QColor& color);
    QColor badgeColor() const;

    void drawBadge(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_badgeVisible = false;
    int m_badgeCount = 0;
    QColor m_badgeColor = Qt::red;
    // The dot's radius; drawing a count stores the circle's radius here.
    int m_badgeRadius = 3;
};
