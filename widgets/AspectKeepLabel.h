#pragma once
// A label that shows a picture as large as fits without distortion, centred.
// Without a picture it paints as a plain label.

#include <QLabel>
#include <QPixmap>

class AspectKeepLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    void setDisplayPixmap(const QPixmap& pixmap);
    // Where the picture lands inside a label of `area`.
    static QRect pictureRect(const QSize& picture, const QSize& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
