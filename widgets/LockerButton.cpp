#include "widgets/LockerButton.h"

#include <QHBoxLayout>
#include <QLabel>

const char* const LockerButton::foldedIcon = ":/images/btnUpFoldArrow.svg";
const char* const LockerButton::unfoldedIcon = ":/images/btnUpFoldRightArrow.svg";

LockerButton::LockerButton(QWidget* parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_imageLabel = new QLabel;
    m_imageLabel->setFixedWidth(20);
    m_imageLabel->setScaledContents(true);
    m_imageLabel->setStyleSheet("QLabel{background-color:transparent;}");
    m_textLabel = new QLabel;
    m_textLabel->setStyleSheet("QLabel{background-color:transparent;}");
    auto* layout = new QHBoxLayout;
    layout->addWidget(m_imageLabel);
    layout->addWidget(m_textLabel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setLayout(layout);
    setIcon(QIcon(QString::fromLatin1(unfoldedIcon)));
    setIconSize(QSize(20, 20));
}

void LockerButton::SetImageLabel(const QPixmap& pixmap)
{
    m_imageLabel->setPixmap(pixmap);
}

void LockerButton::SetTextLabel(QString text)
{
    m_textLabel->setText(text);
}

QLabel* LockerButton::GetImageHandle()
{
    return m_imageLabel;
}

QLabel* LockerButton::GetTextHandle()
{
    return m_textLabel;
}

void LockerButton::setIsFold(const bool& fold)
{
    setIcon(QIcon(QString::fromLatin1(fold ? foldedIcon : unfoldedIcon)));
}
