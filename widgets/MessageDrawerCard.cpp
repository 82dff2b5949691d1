#include "widgets/MessageDrawerCard.h"

#include "widgets/MessageDrawer.h"
#include "widgets/NoticeText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QString drawerText(const char* source)
{
    return QCoreApplication::translate("MessageDrawer", source);
}

// The folded view: the first two lines, each elided to the view's width,
// the second ending in "..."; a single line shows whole.
QString foldedText(const QTextEdit* edit, const QString& text)
{
    const QStringList lines = text.split('\n');
    if (lines.size() < 2)
        return text;
    const QFontMetrics metrics(edit->font());
    const int width = edit->width();
    return metrics.elidedText(lines[0], Qt::ElideRight, width) + '\n' +
           metrics.elidedText(lines[1], Qt::ElideRight, width) + QStringLiteral("...");
}

void addTextView(QWidget* card, QVBoxLayout* column, const QString& text, bool folds)
{
    auto* edit = new QTextEdit(card);
    edit->setObjectName(QStringLiteral("cardText"));
    edit->setReadOnly(true);
    edit->setAcceptRichText(false);
    edit->setLineWrapMode(QTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics(edit->font());
    const int spacing = metrics.lineSpacing();
    const int full =
        metrics.boundingRect(QRect(0, 0, edit->width(), 100000), Qt::TextWordWrap, text).height();

    auto* toggle = new QPushButton(card);
    toggle->setObjectName(QStringLiteral("cardToggle"));
    toggle->setFixedWidth(100);
    column->addWidget(edit);
    if (!folds || full <= 2 * spacing) {
        edit->setPlainText(text);
        edit->setFixedHeight(full + (folds ? 10 : 5));
        toggle->hide();
        return;
    }
    edit->setPlainText(foldedText(edit, text));
    edit->setFixedHeight(2 * spacing + 10);
    toggle->setText(drawerText("Show All"));
    column->addWidget(toggle, 0, Qt::AlignRight);
    QObject::connect(toggle, &QPushButton::clicked, card, [edit, toggle, text, full, spacing] {
        if (toggle->text() == drawerText("Show All")) {
            edit->setPlainText(text);
            edit->setFixedHeight(full + 10);
            toggle->setText(drawerText("Collapse"));
        } else {
            edit->setPlainText(foldedText(edit, text));
            edit->setFixedHeight(2 * spacing + 10);
            toggle->setText(drawerText("Show All"));
        }
    });
}

} // namespace

QWidget* buildMessageCard(const MessageCardParts& parts)
{
    auto* card = new QWidget;
    if (parts.asWindow)
        card->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(card);
    layout->setSpacing(10);
    layout->setContentsMargins(15, 15, 15, 15);

    auto* top = new QHBoxLayout;
    top->addStretch();
    auto* close = new QPushButton(QStringLiteral("×"), card);
    close->setObjectName(QStringLiteral("cardClose"));
    close->setFixedSize(30, 30);
    close->setStyleSheet(QStringLiteral("QPushButton { font-size: 18px; border: none; }"));
    top->addWidget(close);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(15);
    auto* picture = new QLabel(card);
    picture->setScaledContents(true);
    picture->setPixmap(parts.image.isNull() ? QPixmap(QStringLiteral(":/default.png"))
                                            : parts.image);
    picture->setFixedSize(100, 100);
    picture->setStyleSheet(QStringLiteral("border: 1px solid #ccc;"));
    middle->addWidget(picture);
    auto* column = new QVBoxLayout;
    addTextView(card, column, parts.text, parts.asWindow);
    middle->addLayout(column);
    layout->addLayout(middle);

    if (parts.withLink) {
        auto* link = new QLabel(card);
        link->setObjectName(QStringLiteral("cardLink"));
        link->setAlignment(Qt::AlignCenter);
        link->setFixedHeight(25);
        link->setTextFormat(Qt::RichText);
        link->setText(noticeLinkHtml(QString::fromLatin1(MessageDrawer::kLinkAddress),
                                     drawerText("Click to visit Baidu"), "MessageDrawer"));
        layout->addWidget(link);
    }
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return card;
}

QPushButton* cardCloseButton(QWidget* card)
{
    return card->findChild<QPushButton*>(QStringLiteral("cardClose"));
}

QLabel* cardLinkLabel(QWidget* card)
{
    return card->findChild<QLabel*>(QStringLiteral("cardLink"));
}

QPushButton* cardToggleButton(QWidget* card)
{
    QPushButton* toggle = card->findChild<QPushButton*>(QStringLiteral("cardToggle"));
    return toggle && !toggle->isHidden() ? toggle : nullptr;
}
