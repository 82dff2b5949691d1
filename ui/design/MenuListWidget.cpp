#include "ui/design/MenuListWidget.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct MenuEntry
{
    MenuBtnType type;
    const char* objectName;
    const char* text;
    // The dialog or command whose closing unchecks the button.
    const char* closeName;
};

const MenuEntry kMenuEntries[] = {
    {MenuBtnType::Object, "MenuBtn_Object", "Object", "ObjectDlg"},
    {MenuBtnType::Add, "MenuBtn_Add", "Add", "AddDlg"},
    {MenuBtnType::Create, "MenuBtn_Create", "Create", "CreateDlg"},
    {MenuBtnType::Move, "MenuBtn_Move", "Move", "MoveDlg"},
    {MenuBtnType::Rotation, "MenuBtn_Rotation", "Rotation", "RotateDlg"},
    {MenuBtnType::Scale, "MenuBtn_Scale", "Scale", "ScaleDlg"},
    {MenuBtnType::Array, "MenuBtn_Array", "Array", "ArrayDlg"},
    {MenuBtnType::Track, "MenuBtn_Track", "Track", "TraceDlg"},
    {MenuBtnType::Mirror, "MenuBtn_Mirror", "Mirror", "MirrorDlg"},
    {MenuBtnType::Undo, "MenuBtn_Undo", "Undo", "Undo"},
    {MenuBtnType::Redo, "MenuBtn_Redo", "Redo", "Redo"},
};

bool sendsPosition(MenuBtnType type)
{
    return type != MenuBtnType::Undo && type != MenuBtnType::Redo;
}

} // namespace

MenuListWidget::MenuListWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MenuListWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const MenuEntry& entry : kMenuEntries) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(entry.objectName));
        b->setText(tr(entry.text));
        b->setCheckable(sendsPosition(entry.type));
        layout->addWidget(b);
        buttons[entry.type] = b;
        const MenuBtnType type = entry.type;
        connect(b, &QToolButton::clicked, this, [this, b, type] {
            const QPoint at = sendsPosition(type) ? b->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
            emit sigMenubuttonClickedById(static_cast<int>(type), at);
        });
    }
    // It floats over the view, outside any layout: it takes its own size.
    adjustSize();
}

QToolButton* MenuListWidget::button(MenuBtnType type) const
{
    const auto it = buttons.find(type);
    return it == buttons.end() ? nullptr : it->second;
}

void MenuListWidget::setAllBtnsEnabled(const bool& enabled)
{
    for (const auto& entry : buttons)
        entry.second->setEnabled(enabled);
}

void MenuListWidget::setBtnEnable(const MenuBtnType& type, const bool& enabled)
{
    if (QToolButton* b = button(type))
        b->setEnabled(enabled);
}

void MenuListWidget::checkScrollButtonsVisibility(int availableHeight)
{
    lastAvailableHeight = availableHeight;
}

void MenuListWidget::sltCloseMenuCheckable(QString dialogName)
{
    for (const MenuEntry& entry : kMenuEntries)
        if (dialogName == QLatin1String(entry.closeName))
            if (QToolButton* b = button(entry.type))
                b->setChecked(false);
}
