/*
 * Shows one file as a fixed-height row and reports a click on its close button. setContents fills
 * the labels, looks the badge up through suffixPicture and keeps the path for getFilePath. The row
 * does not remove itself: it passes its own pointer in sigRemoveClicked and leaves the rest to the
 * receiver.
 */
#include "ui/schemes/FileSelectorItem.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The suffixes with a badge under ":/images/Suffix/".
const QSet<QString>& badgeSuffixes()
{
    // Built once, on the first call. Entries must be lower case, because suffixPicture lowers the
    // suffix before it looks here.
    static const QSet<QString> known = {
        "png", "pcb", "pho", "sol", "cmp", "obj", "step", "jpg", "xln", "grb", "gtp", "gto", "gts",
        "gtl", "gpt", "wt5", "gpb", "gbp", "gbo", "gbr",  "gbs", "gbl", "gdl", "drl", "txt", "dxf",
        "top", "stp", "stl", "svg", "gm1", "gm2", "gm3",  "gm4", "gko", "bmp", "bot", "rou", "art"};
    return known;
}

} // namespace

FileSelectorItem::FileSelectorItem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FileSelectorItem"));
    // Lets a style sheet paint the background of this QWidget subclass, which has no paintEvent of
    // its own.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(50);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(10, 0, 10, 0);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("label_icon"));
    m_icon->setFixedSize(46, 46);
    row->addWidget(m_icon);
    auto* texts = new QVBoxLayout();
    // The column inherits the row's zero spacing, so 5 + 20 + 20 + 5 fills the height of 50
    // exactly.
    texts->setContentsMargins(0, 5, 0, 5);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("label_fileName"));
    m_name->setFixedHeight(20);
    m_size = new QLabel(this);
    m_size->setObjectName(QStringLiteral("label_fileSize"));
    m_size->setFixedHeight(20);
    texts->addWidget(m_name);
    texts->addWidget(m_size);
    row->addLayout(texts);
    row->addStretch();
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setFixedSize(24, 24);
    row->addWidget(close);
    // Links btnClose to on_btnClose_clicked by object name, so the button must exist and be named
    // by now, and renaming either one breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

FileSelectorItem::~FileSelectorItem() = default;

QString FileSelectorItem::suffixPicture(const QString& suffix)
{
    const QString lower = suffix.toLower();
    if (!badgeSuffixes().contains(lower))
        return QString();
    // "STL" gives ":/images/Suffix/suffix_stl.svg".
    return QStringLiteral(":/images/Suffix/suffix_%1.svg").arg(lower);
}

void FileSelectorItem::setContents(const QString& filePath, const QString& sizeText)
{
    const QFileInfo file(filePath);
    m_name->setText(file.fileName());
    m_size->setText(sizeText);
    const QString picture = suffixPicture(file.suffix());
    // Only a known suffix, from the table above, reaches the style sheet.
    m_icon->setStyleSheet(picture.isEmpty() ? QString()
                                            : QStringLiteral("image: url(%1);").arg(picture));
    // Kept exactly as given, since FileSelectorWidget finds the entry to drop from its list by
    // comparing this string.
    m_filePath = filePath;
}

void FileSelectorItem::on_btnClose_clicked()
{
    emit sigRemoveClicked(this);
}
