#include "ui/operations/AddKnifeTypeDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include <array>
#include <iterator>

namespace {

// The offered kinds by group, in card order.
constexpr std::array<int, 8> kTwoD = {0, 1, 2, 9, 13, 4, 3, 16};
constexpr std::array<int, 6> kThreeD = {6, 7, 8, 10, 14, 12};
constexpr std::array<int, 1> kFourAxis = {11};

// Kinds whose faces are chosen after the operation is made.
bool choosesFacesLater(int type)
{
    return type == 7 || type == 8 || type == 10 || type == 12 || type == 14;
}

} // namespace

AddKnifeTypeDlg::AddKnifeTypeDlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AddKnifeTypeDlg"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr(" Select Path Type"), this);
    title->setObjectName(QStringLiteral("lblTitleName"));
    layout->addWidget(title);
    auto addGroup = [this, layout](const QString& name, const auto& kinds) {
        auto* label = new QLabel(name, this);
        layout->addWidget(label);
        auto* grid = new QGridLayout();
        int index = 0;
        for (int type : kinds) {
            auto* button = new QPushButton(__getPathTypeName(PathType(type)), this);
            button->setObjectName(QStringLiteral("pushButton"));
            button->setProperty("pathType", type);
            connect(button, &QPushButton::clicked, this, &AddKnifeTypeDlg::sltKnifeButtonClicked);
            connect(button, &QPushButton::clicked, this, &QWidget::hide);
            grid->addWidget(button, index / 3, index % 3);
            ++index;
        }
        layout->addLayout(grid);
    };
    addGroup(tr("2D ToolPath"), kTwoD);
    addGroup(tr("3D ToolPath"), kThreeD);
    addGroup(tr("4 Axis ToolPath"), kFourAxis);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnMainCancel"));
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    adjustSize();
}

QString AddKnifeTypeDlg::__getPathTypeName(const PathType& type)
{
    static const char* const names[] = {
        QT_TR_NOOP("2D Pocket"),   QT_TR_NOOP("2D Contour"),   QT_TR_NOOP("2D Drilling"),
        QT_TR_NOOP("Laser Image"), QT_TR_NOOP("Laser Vector"), QT_TR_NOOP("Toolpath"),
        QT_TR_NOOP("3D Relief"),   QT_TR_NOOP("3D Pocket"),    QT_TR_NOOP("3D Contour"),
        QT_TR_NOOP("2D Thread"),   QT_TR_NOOP("3D Drilling"),  QT_TR_NOOP("Rotary Carving"),
        QT_TR_NOOP("3D Thread"),   QT_TR_NOOP("2D Chamfer"),   QT_TR_NOOP("3D Chamfer"),
        QT_TR_NOOP("4Axis"),       QT_TR_NOOP("VToolPath"),    QT_TR_NOOP("Tangential Cut"),
    };
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(std::size(names)))
        return tr("Toolpath");
    return tr(names[index]);
}

void AddKnifeTypeDlg::showEvent(QShowEvent* event)
{
    // Shown over the 3D view, a sibling of it: it must lie on top.
    raise();
    QWidget::showEvent(event);
}

void AddKnifeTypeDlg::sltKnifeButtonClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    const int type = button->property("pathType").toInt();
    emit sigAddCutterPath(PathType(type),
                          choosesFacesLater(type) ? std::vector<std::string>() : selected);
}
