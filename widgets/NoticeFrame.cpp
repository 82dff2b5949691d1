/*
 * Builds the header row and paints the card background that notices share. The caller gets plain
 * pointers to the header's parts and connects the close button itself; Qt's parent chain owns
 * them, so they go when `parent` does.
 */
#include "widgets/NoticeFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWidget>

NoticeHeader makeNoticeHeader(QWidget* parent, const QString& title, const QString& prefix,
                              const QString& closeName)
{
    NoticeHeader made;
    made.widget = new QWidget(parent);
    made.widget->setObjectName(prefix + QStringLiteral("HeaderWidget"));
    // The fixed 50 pixels less the 10 pixel margins above and below leave 30, enough for the 24
    // pixel close button.
    made.widget->setFixedHeight(50);
    auto* row = new QHBoxLayout(made.widget);
    row->setContentsMargins(15, 10, 15, 10);
    made.title = new QLabel(title, made.widget);
    made.title->setObjectName(prefix + QStringLiteral("TitleLabel"));
    QFont titleFont = made.title->font();
    titleFont.setBold(true);
    titleFont.setWeight(75);
    // One point above the label's own font, so 9 points become 10.
    titleFont.setPointSize(titleFont.pointSize() + 1);
    made.title->setFont(titleFont);
    made.close = new QPushButton(QStringLiteral("×"), made.widget);
    made.close->setObjectName(closeName);
    made.close->setFixedSize(24, 24);
    row->addWidget(made.title);
    // The stretch takes up the spare width, keeping the title left and the close button right.
    row->addStretch();
    row->addWidget(made.close);
    return made;
}

void paintNoticeCard(QWidget* widget)
{
    // A QPainter may open on a widget only during its paint event, so call this from the widget's
    // paintEvent().
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, widget->width(), widget->height()), 10, 10);
    painter.setPen(QColor(QStringLiteral("#e0e0e0")));
    painter.setBrush(QColor(QStringLiteral("#ffffff")));
    painter.drawPath(path);
}
