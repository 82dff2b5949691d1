/*
 * Stacks two layers: the button paints the picture itself, and m_hoverWidget, a child filling the
 * single grid cell, lies over it. Enter and leave events just show and hide that child.
 * setNormalPixmap asks for a repaint, while setHoverIcon goes through updateHoverWidget to refresh
 * the overlay.
 */
#include "widgets/HoverButton.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

HoverButton::HoverButton(QWidget* parent) : QPushButton(parent)
{
    if (objectName().isEmpty())
        setObjectName("HoverButton");
    resize(120, 120);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName("gridLayout");
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_hoverWidget = new QWidget(this);
    m_hoverWidget->setObjectName("hoverWidget");
    auto* overlayLayout = new QVBoxLayout(m_hoverWidget);
    overlayLayout->setObjectName("verticalLayout");
    overlayLayout->setSpacing(8);
    overlayLayout->setContentsMargins(0, 0, 0, 0);
    m_lblIcon = new QLabel(m_hoverWidget);
    m_lblIcon->setObjectName("lblIcon");
    m_lblIcon->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    overlayLayout->addWidget(m_lblIcon);
    m_lblText = new QLabel(m_hoverWidget);
    m_lblText->setObjectName("lblText");
    m_lblText->setMaximumHeight(50);
    m_lblText->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    overlayLayout->addWidget(m_lblText);
    m_gridLayout->addWidget(m_hoverWidget, 0, 0);
    setWindowTitle(QCoreApplication::translate("HoverButton", "Form"));
    m_lblIcon->setText(QString());
    m_lblText->setText(QCoreApplication::translate("HoverButton", "Import image"));
    // Hidden explicitly, since a child widget otherwise appears together with its parent, before
    // the mouse has entered.
    m_hoverWidget->hide();
}

void HoverButton::setNormalPixmap(const QPixmap& pixmap)
{
    m_normalPixmap = pixmap;
    update();
}

void HoverButton::setHoverIcon(const QPixmap& pixmap, const QString& text)
{
    m_hoverPixmap = pixmap;
    m_hoverText = text;
    updateHoverWidget();
}

// Called before setHoverIcon, this replaces the constructor's caption with an empty one, because
// m_hoverText is still empty.
void HoverButton::updateHoverWidget()
{
    m_lblIcon->setStyleSheet("background-color:transparent; padding-top:40px; image: "
                             "url(:/images/Basic/btnImportImg.svg);");
    m_lblText->setText(m_hoverText);
}

void HoverButton::showHoverWidget()
{
    // Checked only when showing. hideHoverWidget works in any state, so a button disabled under
    // the mouse still loses its overlay on leave.
    if (isEnabled())
        m_hoverWidget->show();
}

void HoverButton::hideHoverWidget()
{
    m_hoverWidget->hide();
}

void HoverButton::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    showHoverWidget();
}

void HoverButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    hideHoverWidget();
}

void HoverButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (m_normalPixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn after the base class, so it covers the button's own frame and text. The picture is
    // stretched to the full button without keeping its aspect ratio.
    painter.drawPixmap(QRect(0, 0, width(), height()), m_normalPixmap);
}
