/*
 * Fills a given widget with one clickable button per folder level and reports clicks as paths.
 * show is the entry: it clears the row, measures the levels and picks showFull or showElided,
 * which both build through addButton and addSeparator. Button texts are readable names, while the
 * targets behind them keep the machine's own spelling. The old row is rebuilt in full on each
 * call.
 */
#include "ui/device/storage/StoragePathBar.h"

#include "ui/device/storage/StorageListing.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVariant>

namespace {

QString buttonStyle(const char* colour)
{
    return QStringLiteral(
               "QToolButton {    padding: 2px 6px;    background-color: transparent;    "
               "color: %1;    font-size: 13px;    margin: 1px;    font-style: normal;    "
               "font-weight: 500;    line-height: normal;    text-transform: "
               "capitalize;    border: none;}QToolButton:hover {    background-color: "
               "#E6F3FF;    border-radius: 6px;}")
        .arg(QLatin1String(colour));
}

// Built on the first call and shared by later buttons, as is the ancestor style.
const QString& currentLevelStyle()
{
    static const QString style = buttonStyle("#1D1F21");
    return style;
}

const QString& ancestorStyle()
{
    static const QString style = buttonStyle("#666769");
    return style;
}

// For the levels "gcodes" and "sub", `last` 0 gives "/gcodes" and 1 gives "/gcodes/sub".
QString targetOf(const QStringList& segments, int last)
{
    return QLatin1Char('/') + segments.mid(0, last + 1).join(QLatin1Char('/'));
}

} // namespace

StoragePathBar::StoragePathBar(QWidget* bar) : QObject(bar), m_bar(bar)
{
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->setMinimumHeight(40);
    // A widget holds one layout only; the new one could not be installed while the old one is
    // there.
    delete bar->layout();
    m_layout = new QHBoxLayout(bar);
    m_layout->setContentsMargins(4, 4, 8, 4);
    m_layout->setSpacing(2);
}

void StoragePathBar::clear()
{
    // Deferred deletion, as a receiver of levelClicked may call show while the clicked button is
    // still emitting its signal.
    for (QWidget* button : qAsConst(m_buttons))
        button->deleteLater();
    m_buttons.clear();
    // Separators are not in m_buttons and are found only through the layout.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once: deleted at the next turn of the event loop,
            // an old button must not stay visible meanwhile.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over ownership of the item, which is separate from its widget; the stretch
        // is an item without one.
        delete item;
    }
}

QWidget* StoragePathBar::addButton(const QString& text, const QString& target, const QString& style)
{
    auto* button = new QToolButton(m_bar);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setText(storage_listing::displayName(text));
    button->setStyleSheet(style);
    // A null target makes a button without a click action, as the dots need.
    if (!target.isNull()) {
        button->setProperty("path", target);
        connect(button, &QToolButton::clicked, this,
                [this, button] { emit levelClicked(button->property("path").toString()); });
    }
    m_layout->addWidget(button);
    m_buttons.push_back(button);
    return button;
}

void StoragePathBar::addSeparator(bool withMinimumHeight)
{
    auto* separator = new QLabel(QStringLiteral("/"), m_bar);
    separator->setStyleSheet(QStringLiteral("color: #CFD0D3; font-size: 13px; padding: 2px;"));
    if (withMinimumHeight)
        separator->setMinimumHeight(8);
    m_layout->addWidget(separator);
}

bool StoragePathBar::show(const QString& shownPath, int availableWidth)
{
    clear();
    // Removes doubled slashes and resolves "." and ".." so that they make no levels.
    QString cleaned = QDir::cleanPath(shownPath);
    const QStringList segments = cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return false;
    const QFontMetrics metrics(m_bar->font());
    int needed = 0;
    // Each level counts its text plus 12 pixels, each separator its slash plus 4. The readable
    // name is measured, since that is what the button shows.
    for (const QString& segment : segments)
        needed += metrics.horizontalAdvance(storage_listing::displayName(segment)) + 12;
    needed += (segments.size() - 1) * (metrics.horizontalAdvance(QStringLiteral("/")) + 4);
    if (needed > availableWidth)
        showElided(segments, availableWidth);
    else
        showFull(segments);
    // Takes up the spare width at the end, so the levels stay together on the left.
    m_layout->addStretch(0);
    return true;
}

void StoragePathBar::showFull(const QStringList& segments)
{
    for (int i = 0; i < segments.size(); ++i) {
        const bool last = i == segments.size() - 1;
        addButton(segments[i], targetOf(segments, i), last ? currentLevelStyle() : ancestorStyle());
        if (!last)
            addSeparator(true);
    }
}

void StoragePathBar::showElided(const QStringList& segments, int availableWidth)
{
    const QFontMetrics metrics(m_bar->font());
    const auto width = [&](const QString& text) {
        return metrics.horizontalAdvance(storage_listing::displayName(text));
    };
    const int n = segments.size();
    const QString& first = segments.first();
    const QString& last = segments.last();
    // Room for first, dots and last, 48 pixels of padding and three slashes; the third slash is
    // needed only when the next to last level is shown.
    const int reserve = width(first) + width(QStringLiteral("...")) + width(last) +
                        3 * width(QStringLiteral("/")) + 48;
    // With two levels the next to last is the first and would appear twice, hence at least three.
    // With 300 pixels available, a reserve of 200 and a name 60 wide, 200 + 60 + 12 = 272 fits and
    // the level is shown.
    const bool nextToLast = n >= 3 && reserve + width(segments[n - 2]) + 12 <= availableWidth;
    const int used = nextToLast ? reserve + width(segments[n - 2]) + 12 : reserve;

    addButton(first, targetOf(segments, 0), ancestorStyle());
    addSeparator(false);
    QWidget* dots = addButton(QStringLiteral("..."), QString(), ancestorStyle());
    dots->setEnabled(false);
    addSeparator(false);
    if (nextToLast) {
        addButton(segments[n - 2], targetOf(segments, n - 2), ancestorStyle());
        addSeparator(false);
    }
    // The cast holds because addButton makes nothing but QToolButtons.
    auto* lastButton =
        static_cast<QToolButton*>(addButton(last, targetOf(segments, n - 1), currentLevelStyle()));
    // "benchy_part.nc" is cut to "ben..." with the full name as tooltip; the click target stays
    // complete. Names under seven characters are left whole, as cutting them would gain little or
    // nothing.
    if (width(last) + 12 > availableWidth - used && last.size() >= 7) {
        lastButton->setText(storage_listing::displayName(last.left(3)) + QStringLiteral("..."));
        lastButton->setToolTip(storage_listing::displayName(last));
    }
}
