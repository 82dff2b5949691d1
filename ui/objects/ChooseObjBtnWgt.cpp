#include "ui/objects/ChooseObjBtnWgt.h"

namespace {

constexpr int kPocket2DSchemeCard = 12;
constexpr int kThread2DSchemeCard = 13;
constexpr int kDrill2DSchemeCard = 14;

} // namespace

ChooseObjBtnWgt::ChooseObjBtnWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ChooseObjBtnWgt"));
}

bool ChooseObjBtnWgt::isClickInsideChooseContext(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == this)
            return true;
        for (const QWidget* context : contextWidgets)
            if (w == context)
                return true;
    }
    return false;
}

void ChooseObjBtnWgt::forceFinishSelection()
{
    endChoose = true;
    dialogOpen = false;
    cardOpen = false;
}

void ChooseObjBtnWgt::setChooseObjList(const std::vector<std::string>& chosen, int n, bool end)
{
    ids = chosen;
    count = n;
    endChoose = end;
}

void ChooseObjBtnWgt::clearChoose()
{
    ids.clear();
    count = 0;
    endChoose = false;
    emit sigClearChooseObjs();
}

void ChooseObjBtnWgt::startChoose()
{
    endChoose = false;
    emit sigStartChooseObj(ids, this, chooseType);
}

Choose2DSameGroupMode ChooseObjBtnWgt::getSameGroupPickMode() const
{
    switch (cardType) {
    case kPocket2DSchemeCard:
        return static_cast<Choose2DSameGroupMode>(2);
    case kThread2DSchemeCard:
    case kDrill2DSchemeCard:
        return static_cast<Choose2DSameGroupMode>(1);
    default:
        return static_cast<Choose2DSameGroupMode>(0);
    }
}

bool ChooseObjBtnWgt::supportsSameGroupPick() const
{
    return cardType >= kPocket2DSchemeCard && cardType <= kDrill2DSchemeCard;
}

bool ChooseObjBtnWgt::isAutoSelectSameGroupEnabled() const
{
    if (!supportsSameGroupPick())
        return false;
    return cardOpen ? cardSameDiameter : autoSelectSameGroup;
}
