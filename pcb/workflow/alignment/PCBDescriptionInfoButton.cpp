/*
 * Swaps a title label for a row widget at the same layout index, with the title stretched on the
 * left and the button on the right.
 */
#include "pcb/workflow/alignment/PCBDescriptionInfoButton.h"

#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

void moveDescriptionToInfoButton(QBoxLayout* layout, QLabel* title, QLabel* description)
{
    if (!layout || !title || !description)
        return;
    const int index = layout->indexOf(title);
    if (index < 0)
        return;
    // takeAt hands over the layout item, which must be deleted here; the label itself survives.
    delete layout->takeAt(index);
    layout->removeWidget(description);
    description->hide();

    auto* row = new QWidget(layout->parentWidget());
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    title->setParent(row);
    title->setSizePolicy(QSizePolicy::Expanding, title->sizePolicy().verticalPolicy());
    rowLayout->addWidget(title, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // Giving a widget a new parent hides it, so the title has to be shown again.
    title->show();

    auto* info = new QToolButton(row);
    info->setObjectName(QStringLiteral("alignmentDescriptionInfo"));
    info->setAutoRaise(true);
    info->setIcon(QIcon(QStringLiteral(":/images/Basic/iconInfo.svg")));
    info->setIconSize(QSize(16, 16));
    // The text is copied once; a later change to the description does not reach the button.
    info->setToolTip(description->text());
    info->setAccessibleName(description->text());
    rowLayout->addWidget(info, 0, Qt::AlignRight | Qt::AlignVCenter);

    layout->insertWidget(index, row);
}
