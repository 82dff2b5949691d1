#pragma once
// A picture button that shows a darkened overlay with an import icon and a
// caption while the mouse is over it (never while disabled).

#include <QPixmap>
#include <QPushButton>

class QGridLayout;
class QLabel;

class HoverButton : public QPushButton
{
    Q_OBJECT
public:
    explicit HoverButton(QWidget* parent = nullptr);

    void setNormalPixmap(const QPixmap& pixmap);
    void setHoverIcon(const QPixmap& pixmap, const QString& text);
    void updateHoverWidget();
    void showHoverWidget();
    void hideHoverWidget();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QGridLayout* m_gridLayout = nullptr;
    QWidget* m_hoverWidget = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblText = nullptr;
    QPixmap m_normalPixmap;
    QPixmap m_hoverPixmap;
    QString m_hoverText;
};
