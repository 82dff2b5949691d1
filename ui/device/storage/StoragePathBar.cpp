// ControlFileStorage: the breadcrumb path bar above the table, one button
// per folder level relative to "/sd", elided to first / ... / [next to
// last /] last when the levels do not fit beside the action buttons.
#include "ui/device/storage/ControlFileStorage.h"

#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/storage/StorageListing.h"

#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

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

QString targetOf(const QStringList& segments, int last)
{
    return QLatin1Char('/') + segments.mid(0, last + 1).join(QLatin1Char('/'));
}

} // namespace

void ControlFileStorage::__setupPathBar()
{
    QWidget* bar = ui.widget_DirPath;
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->setMinimumHeight(40);
    delete bar->layout();
    m_pathLayout = new QHBoxLayout(bar);
    m_pathLayout->setContentsMargins(4, 4, 8, 4);
    m_pathLayout->setSpacing(2);
    __updatePathBarElided(shownCurrentPath());
}

void ControlFileStorage::__clearPathLayout()
{
    for (QWidget* button : qAsConst(m_pathButtons))
        button->deleteLater();
    m_pathButtons.clear();
    if (!m_pathLayout)
        return;
    while (QLayoutItem* item = m_pathLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once: deleted at the next turn of the event loop,
            // an old button must not stay visible meanwhile.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

int ControlFileStorage::__calculateAvailableWidth() const
{
    return qMax(100, ui.widget_2->width() - ui.widget_3->width());
}

QWidget* ControlFileStorage::addPathButton(const QString& text, const QString& target,
                                           const QString& style)
{
    auto* button = new QToolButton(ui.widget_DirPath);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setText(storage_listing::displayName(text));
    button->setStyleSheet(style);
    if (!target.isNull()) {
        button->setProperty("path", target);
        connect(button, &QToolButton::clicked, this,
                [this, button] { sltNavigateToPath(button->property("path").toString()); });
    }
    m_pathLayout->addWidget(button);
    m_pathButtons.push_back(button);
    return button;
}

void ControlFileStorage::addPathSeparator(bool withMinimumHeight)
{
    auto* separator = new QLabel(QStringLiteral("/"), ui.widget_DirPath);
    separator->setStyleSheet(QStringLiteral("color: #CFD0D3; font-size: 13px; padding: 2px;"));
    if (withMinimumHeight)
        separator->setMinimumHeight(8);
    m_pathLayout->addWidget(separator);
}

void ControlFileStorage::__updatePathBarElided(const QString& shownPath)
{
    __clearPathLayout();
    if (!m_pathLayout) {
        qDebug() << "m_pathLayout is null!";
        return;
    }
    const int available = __calculateAvailableWidth();
    QString cleaned = QDir::cleanPath(shownPath);
    const QStringList segments = cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return;
    const QFontMetrics metrics(ui.widget_DirPath->font());
    int needed = 0;
    for (const QString& segment : segments)
        needed += metrics.horizontalAdvance(storage_listing::displayName(segment)) + 12;
    needed += (segments.size() - 1) * (metrics.horizontalAdvance(QStringLiteral("/")) + 4);
    if (needed > available)
        __createElidedPathBar(segments, available, currentLevelStyle(), ancestorStyle());
    else
        __createFullPathBar(segments, currentLevelStyle(), ancestorStyle());
    m_pathLayout->addStretch(0);
    onHeaderClicked(false);
}

void ControlFileStorage::__createFullPathBar(const QStringList& segments,
                                             const QString& currentStyle, const QString& ancestor)
{
    for (int i = 0; i < segments.size(); ++i) {
        const bool last = i == segments.size() - 1;
        addPathButton(segments[i], targetOf(segments, i), last ? currentStyle : ancestor);
        if (!last)
            addPathSeparator(true);
    }
}

void ControlFileStorage::__createElidedPathBar(const QStringList& segments, int availableWidth,
                                               const QString& currentStyle, const QString& ancestor)
{
    const QFontMetrics metrics(ui.widget_DirPath->font());
    const auto width = [&](const QString& text) {
        return metrics.horizontalAdvance(storage_listing::displayName(text));
    };
    const int n = segments.size();
    const QString& first = segments.first();
    const QString& last = segments.last();
    const int reserve = width(first) + width(QStringLiteral("...")) + width(last) +
                        3 * width(QStringLiteral("/")) + 48;
    const bool nextToLast = n >= 3 && reserve + width(segments[n - 2]) + 12 <= availableWidth;
    const int used = nextToLast ? reserve + width(segments[n - 2]) + 12 : reserve;

    addPathButton(first, targetOf(segments, 0), ancestor);
    addPathSeparator(false);
    QWidget* dots = addPathButton(QStringLiteral("..."), QString(), ancestor);
    dots->setEnabled(false);
    addPathSeparator(false);
    if (nextToLast) {
        addPathButton(segments[n - 2], targetOf(segments, n - 2), ancestor);
        addPathSeparator(false);
    }
    auto* lastButton =
        static_cast<QToolButton*>(addPathButton(last, targetOf(segments, n - 1), currentStyle));
    if (width(last) + 12 > availableWidth - used && last.size() >= 7) {
        lastButton->setText(storage_listing::displayName(last.left(3)) + QStringLiteral("..."));
        lastButton->setToolTip(storage_listing::displayName(last));
    }
}

void ControlFileStorage::sltNavigateToPath(const QString& path)
{
    if (!m_machineController || !m_machineController->isConnected())
        return;
    if (m_rootKind == 2) {
        const int model = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
        if (model != 2 && model != 3)
            return;
    }
    m_currentPath = QStringLiteral("/sd") + path + QLatin1Char('/');
    qDebug() << "sltNavigateToPath"
             << " # sltNaviga -> m_currentPath : " << m_currentPath;
    __updatePathBarElided(shownCurrentPath());
    emitLsCmd();
}
