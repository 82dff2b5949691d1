/*
 * Builds a card as a header row above a body that holds the choose button, and passes what those
 * two report on to whoever listens to the card. The choice itself lives in the button, so reads
 * and writes of it go straight there. Folding hides the body and announces the card's new size.
 */
#include "ui/schemes/cards/SchemeItemCardWgt.h"

#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"

#include <QVBoxLayout>
#include <QVariant>

SchemeItemCardWgt::SchemeItemCardWgt(const QString& title, const int& objectCount,
                                     const std::vector<std::string>& meshIds, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    headerRow = new PathControlHeaderWgt(this);
    column->addWidget(headerRow);
    bodyWidget = new QWidget(this);
    bodyWidget->setObjectName(QStringLiteral("widget"));
    body = new QVBoxLayout(bodyWidget);
    body->setContentsMargins(12, 8, 12, 12);
    body->setSpacing(8);
    chooseButton = new ChooseObjBtnWgt(bodyWidget);
    chooseButton->setObjectName(QStringLiteral("wgtChooseObj"));
    chooseButton->setMinimumHeight(32);
    body->addWidget(chooseButton);
    column->addWidget(bodyWidget);

    // Title and preset choice go in before the connections below, so nothing these setters emit
    // reaches the card's handlers or its listeners.
    headerRow->setTitle(title);
    setItemTitle(title);
    chooseButton->setChooseObjList(meshIds, objectCount, false);

    connect(headerRow, &PathControlHeaderWgt::sigDelete, this, &SchemeItemCardWgt::sigDeleteWdg);
    connect(headerRow, &PathControlHeaderWgt::sigTitleEdited, this,
            [this](const QString& edited) { setItemTitle(edited); });
    // The body must be shown or hidden before measuring: a layout skips hidden widgets, so a
    // folded card's size hint covers the header alone. The "collapsed" property does not exist
    // until the first fold report.
    connect(headerRow, &PathControlHeaderWgt::sigFolded, this, [this](bool folded) {
        setProperty("collapsed", folded);
        bodyWidget->setVisible(!folded);
        adjustSize();
        emit sigHeightChanged(sizeHint());
    });
    connect(chooseButton, &ChooseObjBtnWgt::sigStartChooseObj, this,
            &SchemeItemCardWgt::sigStartChooseObj);
    connect(chooseButton, &ChooseObjBtnWgt::sigEndChooseObj, this,
            &SchemeItemCardWgt::sigEndChooseObj);
    connect(chooseButton, &ChooseObjBtnWgt::sigClearChooseObjs, this,
            &SchemeItemCardWgt::sigClearChooseObj);
}

// Count and ids are separate values, handed over unchecked against each other.
int SchemeItemCardWgt::objectCount() const
{
    return chooseButton->getObjCount();
}

std::vector<std::string> SchemeItemCardWgt::objectIds() const
{
    return chooseButton->getObjectIDList();
}

void SchemeItemCardWgt::setObjects(const std::vector<std::string>& ids, int count)
{
    chooseButton->setChooseObjList(ids, count, true);
}
