/*
 * Builds the fixed frame of the strategy page: title and notes on top, a summary row, a text for
 * the empty state, and a scroll area whose inner layout, verticalLayoutStrategies, starts out
 * empty for the cards. setupUi creates the widgets once and stores them in the members, then calls
 * retranslateUi for the texts. Widgets are owned by their Qt parents, so the members are plain
 * references into the page.
 */
#include "pcb/workflow/strategy/PCBStrategyWidgetUi.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace {

// Sets the object name and hands back the same pointer with its own type, so creating, naming and
// storing fit in one statement. A name may differ from the member, as "pcbOutlineNotice" does for
// labelOutlineNotice, so lookups and style rules must use the string.
template <typename T> T* formNamed(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

} // namespace

// The order of the addWidget calls is the order on the page from top to bottom.
void PCBStrategyWidgetUi::setupUi(QWidget* page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("PCBStrategyWidget"));
    page->resize(360, 720);
    page->setStyleSheet(QString());

    verticalLayoutRoot = formNamed(new QVBoxLayout(page), "verticalLayoutRoot");
    verticalLayoutRoot->setSpacing(10);
    verticalLayoutRoot->setContentsMargins(12, 14, 12, 8);

    labelTitle = formNamed(new QLabel(page), "labelTitle");
    verticalLayoutRoot->addWidget(labelTitle);
    labelDescription = formNamed(new QLabel(page), "labelDescription");
    labelDescription->setWordWrap(true);
    verticalLayoutRoot->addWidget(labelDescription);
    labelClearance = formNamed(new QLabel(page), "pcbClearanceHeights");
    labelClearance->setWordWrap(true);
    verticalLayoutRoot->addWidget(labelClearance);
    labelOutlineNotice = formNamed(new QLabel(page), "pcbOutlineNotice");
    labelOutlineNotice->setWordWrap(true);
    // Hidden until updateOutlineNotice finds the outline missing, so the empty label takes no room
    // in the layout.
    labelOutlineNotice->setVisible(false);
    verticalLayoutRoot->addWidget(labelOutlineNotice);
    labelGenerationBlocked = formNamed(new QLabel(page), "pcbGenerationBlocked");
    labelGenerationBlocked->setWordWrap(true);
    // A dynamic property, which style sheets can select on to give the label its warning look.
    labelGenerationBlocked->setProperty("state", QStringLiteral("warning"));
    labelGenerationBlocked->setVisible(false);
    verticalLayoutRoot->addWidget(labelGenerationBlocked);
    lineSeparator = formNamed(new QFrame(page), "lineSeparator");
    lineSeparator->setFrameShape(QFrame::HLine);
    lineSeparator->setFrameShadow(QFrame::Sunken);
    verticalLayoutRoot->addWidget(lineSeparator);

    strategySummaryBar = formNamed(new QWidget(page), "strategySummaryBar");
    horizontalLayoutSummary =
        formNamed(new QHBoxLayout(strategySummaryBar), "horizontalLayoutSummary");
    horizontalLayoutSummary->setContentsMargins(0, 0, 0, 0);
    labelSummary = formNamed(new QLabel(strategySummaryBar), "labelSummary");
    horizontalLayoutSummary->addWidget(labelSummary);
    horizontalLayoutSummary->addItem(
        new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    strategyAllExpand = formNamed(new QCheckBox(strategySummaryBar), "strategyAllExpand");
    strategyAllExpand->setFixedSize(24, 24);
    horizontalLayoutSummary->addWidget(strategyAllExpand);
    verticalLayoutRoot->addWidget(strategySummaryBar);

    labelEmpty = formNamed(new QLabel(page), "labelEmpty");
    labelEmpty->setMinimumHeight(160);
    labelEmpty->setAlignment(Qt::AlignCenter);
    labelEmpty->setWordWrap(true);
    verticalLayoutRoot->addWidget(labelEmpty);

    scrollArea = formNamed(new QScrollArea(page), "scrollArea");
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollArea->setMinimumSize(0, 0);
    // Ignored width, together with the zero minimum widths and the disabled horizontal bar, makes
    // the cards fit the page's width instead of widening it. The stretch of 1 gives the spare
    // height to this area.
    QSizePolicy areaPolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    areaPolicy.setVerticalStretch(1);
    scrollArea->setSizePolicy(areaPolicy);
    // Created without a parent; setWidget below takes ownership. The layout has to be installed
    // before that call, or the contents may not show.
    scrollAreaWidgetContents = formNamed(new QWidget(), "scrollAreaWidgetContents");
    scrollAreaWidgetContents->setMinimumWidth(0);
    scrollAreaWidgetContents->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    verticalLayoutStrategies =
        formNamed(new QVBoxLayout(scrollAreaWidgetContents), "verticalLayoutStrategies");
    verticalLayoutStrategies->setSpacing(10);
    verticalLayoutStrategies->setContentsMargins(0, 0, 2, 0);
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayoutRoot->addWidget(scrollArea);

    // Has to come last, since it writes to labels and a check box created above.
    retranslateUi(page);
}

// Puts the fixed texts back to their starting values. That includes the summary, which returns to
// "0 processes", so a call on a filled page has to be followed by a new count. The clearance,
// outline and blocked labels are not touched.
void PCBStrategyWidgetUi::retranslateUi(QWidget* page)
{
    const auto tr = [](const char* text) {
        // The context string is part of the lookup key; with another one the existing translations
        // would not be found.
        return QCoreApplication::translate("PCBStrategyWidget", text);
    };
    page->setWindowTitle(tr("PCB Machining Strategy"));
    labelTitle->setText(tr("Current-side Machining Strategy"));
    labelDescription->setText(tr("Enable the required PCB processes and assign their tools."));
    labelSummary->setText(tr("0 processes"));
    strategyAllExpand->setText(QString());
    labelEmpty->setText(tr("No machining layers are available for this side."));
}
