#include "ChooseObjBtnWgt.h"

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
