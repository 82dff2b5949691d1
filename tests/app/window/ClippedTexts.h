#pragma once
// Texts a user cannot read whole: every label and button on screen under a
// widget whose text needs more room than the widget gives it. A label or
// button is measured with its own font against the rectangle its style
// leaves for the text (padding, frame, indicator and icon taken off), so a
// style sheet's padding counts as it does on screen. Texts the program cuts
// on purpose and says so ("…", a label that elides itself and offers the
// whole text as its tool tip) are not counted.

#include "tests/app/window/ByHand.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace byhand {

// The text as drawn: "&&" shows one "&", a lone "&" marks the shortcut.
inline QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Width and height a plain text of one or more lines needs: the advance of
// its widest line, and the lines' spacing with the ink of one line (a line
// box is a little taller than what its letters cover, and a label a pixel
// or two shorter than the box still shows every letter whole).
inline QSize plainTextSize(const QFontMetrics& metrics, const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0, ink = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
        ink = std::max(ink, metrics.tightBoundingRect(line).height());
    }
    return {width, static_cast<int>(lines.size() - 1) * metrics.lineSpacing() + ink};
}

// Widgets that cut their own text when it does not fit and offer the whole
// of it otherwise.
inline bool elidesOnPurpose(const QWidget& widget, const QString& text)
{
    return widget.inherits("ElidingLabel") || widget.inherits("TooltipLabel") ||
           widget.inherits("MiddleElideLabel") || text.contains(QChar(0x2026)) ||
           text.endsWith(QStringLiteral("..."));
}

// The room for a text, narrowed to the part of the widget its parents
// leave on screen: a page wider than its panel cuts what stands at its
// edge. Only the sides count, since a page that scrolls up and down hides
// its lower rows on purpose.
inline QRect onScreenSides(const QWidget& widget, QRect room)
{
    QRect shown = widget.rect();
    QPoint offset;
    for (const QWidget* at = &widget; !at->isWindow() && at->parentWidget();
         at = at->parentWidget()) {
        offset += at->pos();
        shown &= at->parentWidget()->rect().translated(-offset);
    }
    room.setLeft(std::max(room.left(), shown.left()));
    room.setRight(std::min(room.right(), shown.right()));
    return room;
}

// What the room lacks for the size a text needs, or empty when it fits.
inline QString shortfall(const QSize& needed, const QRect& room)
{
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return QString();
    return QStringLiteral("needs %1 x %2 px, has %3 x %4")
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// How a label's text overflows it, or empty when it fits.
inline QString labelOverflow(const QLabel& label)
{
    const QString text = label.text();
    if (text.trimmed().isEmpty() || elidesOnPurpose(label, text))
        return QString();
    const int inset = 2 * label.margin() + std::max(label.indent(), 0);
    const QRect room =
        onScreenSides(label, label.contentsRect().adjusted(0, 0, -inset, -2 * label.margin()));
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QSize needed;
    if (label.wordWrap()) {
        // A wrapped text takes the label's width; only its height can run
        // out (heightForWidth counts the frame and margins as height does).
        const int height = label.heightForWidth(label.width());
        if (height > label.height())
            return QStringLiteral("needs %1 px of height, has %2").arg(height).arg(label.height());
        if (room.width() < label.contentsRect().width() - inset)
            return QStringLiteral("its lines are cut at the side to %1 px").arg(room.width());
        return QString();
    } else if (rich) {
        QTextDocument document;
        document.setDefaultFont(label.font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        needed = document.size().toSize();
    } else {
        needed = plainTextSize(label.fontMetrics(), withoutMnemonic(text));
    }
    return shortfall(needed, room);
}

// How a button's text overflows the part of it its style leaves for the
// text, or empty when it fits.
inline QString buttonOverflow(const QAbstractButton& button)
{
    // A button cut at the side loses its border and what it shows.
    if (onScreenSides(button, button.rect()).width() < button.width())
        return QStringLiteral("cut at the side to %1 of its %2 px")
            .arg(onScreenSides(button, button.rect()).width())
            .arg(button.width());
    const QString text = withoutMnemonic(button.text());
    if (text.trimmed().isEmpty() || elidesOnPurpose(button, text))
        return QString();
    auto* tool = qobject_cast<const QToolButton*>(&button);
    if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return QString();

    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QRect room = button.contentsRect();
    if (qobject_cast<const QCheckBox*>(&button))
        room = button.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
    else if (qobject_cast<const QRadioButton*>(&button))
        room = button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
    else if (qobject_cast<const QPushButton*>(&button))
        room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    QSize needed = plainTextSize(button.fontMetrics(), text);
    if (!button.icon().isNull() && !qobject_cast<const QCheckBox*>(&button) &&
        !qobject_cast<const QRadioButton*>(&button)) {
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            needed.rheight() += button.iconSize().height();
        else
            needed.rwidth() += button.iconSize().width() + 4;
    }
    return shortfall(needed, room);
}

// Every label and button on screen under `root` whose text is cut, one line
// each: its class, object name, text and the room it lacks. Layouts still
// waiting to run are run first, as the window does before it paints.
inline QStringList clippedTexts(QWidget* root)
{
    QStringList found;
    if (!root)
        return {QStringLiteral("no widget to look at")};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* widget : all) {
        if (!onScreen(widget))
            continue;
        QString overflow, text;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            overflow = labelOverflow(*label);
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            overflow = buttonOverflow(*button);
            text = button->text();
        }
        if (!overflow.isEmpty())
            found << QStringLiteral("%1 \"%2\" \"%3\": %4")
                         .arg(QString::fromLatin1(widget->metaObject()->className()),
                              widget->objectName(), text.left(60), overflow);
    }
    return found;
}

// Whether a picture holds a mark: a pixel that stands out from the start of
// its row or of its column (a face's gentle shading is no mark).
inline bool holdsAMark(const QImage& picture)
{
    const auto differ = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) >
               60;
    };
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 1; x < picture.width(); ++x)
            if (differ(picture.pixelColor(x, y), picture.pixelColor(0, y)) ||
                (y > 0 && differ(picture.pixelColor(x, y), picture.pixelColor(x, 0))))
                return true;
    return false;
}

// Every button on screen under `root` that shows neither a text nor a
// picture: drawn, the middle of it (inside any border and its rounded
// corners) holds no mark.
inline QStringList blankButtons(QWidget* root)
{
    QStringList found;
    if (!root)
        return {QStringLiteral("no widget to look at")};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!onScreen(button) || !button->text().trimmed().isEmpty() ||
            qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            continue;
        const QRect middle(button->width() / 4, button->height() / 4, button->width() / 2,
                           button->height() / 2);
        if (!holdsAMark(button->grab(middle).toImage()))
            found << QStringLiteral("%1 \"%2\"")
                         .arg(QString::fromLatin1(button->metaObject()->className()),
                              button->objectName());
    }
    return found;
}

inline testing::AssertionResult noBlankButtons(QWidget* root)
{
    const QStringList found = blankButtons(root);
    if (found.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "buttons that show nothing:\n  " << found.join(QStringLiteral("\n  ")).toStdString();
}

// For EXPECT_TRUE: the page's cut texts, listed when there are any.
inline testing::AssertionResult noClippedTexts(QWidget* root)
{
    const QStringList found = clippedTexts(root);
    if (found.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "texts a user cannot read whole:\n  "
                                       << found.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace byhand
