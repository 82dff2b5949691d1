/*
 * Remembers fold states in one process-wide hash and fits folded or unfolded panels to exact
 * heights. fitPanelHeight sizes the body, then the panel, and ends in the scroll area refit, which
 * resizes the contents and corrects the scroll position. The id that keys the memory is read from
 * a dynamic property of the panel, so the property has to change in step with the stored state.
 */
#include "ui/operations/panels/PanelFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>

#include <algorithm>

namespace {

constexpr int kMaxHeight = 16777215;

// Set while a refit runs: the layout request it sends may come back here.
bool refitting = false;

QString dialogClassOf(const QWidget* panel)
{
    // Matches by class name, so no dialog header is needed here; className() gives the most
    // derived class, which keeps the states of two dialog kinds apart.
    for (const QObject* object = panel; object; object = object->parent())
        if (object->inherits("BasePathWgt"))
            return QString::fromLatin1(object->metaObject()->className());
    return QString();
}

QString boundId(const QWidget* panel)
{
    return panel->property(kFoldPathIdProperty).toString();
}

// Undoes an earlier setFixedHeight, which pins both minimum and maximum, so that the panel can
// take a new height.
void releaseHeight(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Preferred);
    widget->setSizePolicy(policy);
    widget->setMinimumHeight(0);
    widget->setMaximumHeight(kMaxHeight);
}

int layoutHeight(QLayout* layout, int width)
{
    const int forWidth =
        width > 0 && layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : 0;
    return std::max(
        {forWidth, layout->totalSizeHint().height(), layout->totalMinimumSize().height(), 0});
}

} // namespace

QHash<QString, bool>& pathSectionFoldMemory()
{
    static QHash<QString, bool> memory;
    return memory;
}

QString pathSectionFoldKey(const QWidget* panel, const QString& pathId)
{
    return pathId + QLatin1Char('|') + dialogClassOf(panel) + QLatin1Char('|') +
           panel->objectName();
}

void storePathSectionFold(QWidget* panel, bool folded)
{
    const QString id = boundId(panel);
    if (!id.isEmpty())
        pathSectionFoldMemory().insert(pathSectionFoldKey(panel, id), folded);
}

bool switchPathSectionFold(QWidget* panel, bool& folded, const QString& pathId)
{
    if (pathId.isEmpty())
        return false;
    const QString old = boundId(panel);
    if (old == pathId)
        return false;
    // Must run before the property changes, because the old state belongs under the old id.
    // Leaving "a" folded for an unknown "b" stores true for "a" and unfolds; returning to "a"
    // folds again.
    if (!old.isEmpty())
        pathSectionFoldMemory().insert(pathSectionFoldKey(panel, old), folded);
    panel->setProperty(kFoldPathIdProperty, pathId);
    folded = pathSectionFoldMemory().value(pathSectionFoldKey(panel, pathId), false);
    return true;
}

void refitScrollAreaContentsHeight(QWidget* widget)
{
    if (!widget)
        return;
    QScrollArea* area = nullptr;
    for (QWidget* up = widget->parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QScrollArea*>(up);
    if (!area || !area->isVisible())
        return;
    QWidget* contents = area->widget();
    if (!contents || refitting)
        return;
    // A layout with this constraint already sets the size limits of the contents itself.
    QLayout* layout = contents->layout();
    if (layout && layout->sizeConstraint() == QLayout::SetMinAndMaxSize)
        return;

    refitting = true;
    // Cleared on every way out, an exception included.
    struct Clear
    {
        ~Clear() { refitting = false; }
    } clear;
    QScrollBar* bar = area->verticalScrollBar();
    // Taken before anything is resized; afterwards the on-screen position to preserve would be
    // lost.
    const QPoint before = widget->mapTo(area->viewport(), QPoint(0, 0));
    if (layout)
        layout->invalidate();
    int height = 0;
    if (layout) {
        const int width = contents->width() > 0 ? contents->width() : area->viewport()->width();
        height = layoutHeight(layout, width);
    }
    contents->setMinimumHeight(height);
    contents->updateGeometry();
    QEvent request(QEvent::LayoutRequest);
    // Sent rather than posted, so the area has updated its scroll range before bar->maximum() is
    // read below.
    QCoreApplication::sendEvent(area, &request);
    if (bar) {
        const QPoint after = widget->mapTo(contents, QPoint(0, 0));
        // Example: a panel 150 below the viewport top that now lies at 400 in the contents needs
        // scroll value 250; with a maximum of 200 it gets 200.
        const int target =
            std::max(std::min(after.y() - before.y(), bar->maximum()), bar->minimum());
        if (bar->value() != target)
            bar->setValue(target);
    }
}

void showFoldState(QPushButton* title, QLabel* summary, QWidget* body, bool folded,
                   const QString& summaryText)
{
    if (folded) {
        title->setIcon(QIcon(QStringLiteral(":/images/btnUpFoldRightArrow.svg")));
        summary->setText(summaryText);
        summary->show();
        body->hide();
    } else {
        title->setIcon(QIcon(QStringLiteral(":/images/btnUpFoldArrow.svg")));
        summary->hide();
        body->show();
    }
}

void fitPanelHeight(QWidget* panel, QWidget* body, QLayout* bodyLayout, QLayout* outerLayout,
                    bool folded)
{
    const bool updates = panel->updatesEnabled();
    panel->setUpdatesEnabled(false);
    releaseHeight(panel);
    releaseHeight(body);
    bodyLayout->invalidate();
    outerLayout->invalidate();
    int bodyHeight = 0;
    if (!folded) {
        bodyLayout->activate();
        bodyHeight = bodyLayout->sizeHint().height();
    }
    // Fixed before the outer layout is activated, because the panel's height is taken from a hint
    // that includes the body.
    body->setFixedHeight(bodyHeight);
    outerLayout->activate();
    panel->setFixedHeight(outerLayout->sizeHint().height());
    refitScrollAreaContentsHeight(panel);
    panel->setUpdatesEnabled(updates);
}
