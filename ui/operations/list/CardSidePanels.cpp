/*
 * Builds the two radio-button panels of the card, one for the side a 2D chamfer cuts on and one
 * for the thread kind. A shared base lays out a label and its buttons in one row. Data goes two
 * ways: fill() sets the buttons from the operation, and a click goes through choose(), which
 * writes the operation and then reports the change. Both ways cast the operation first and do
 * nothing when it is of another kind.
 */
#include "ui/operations/list/CardSidePanels.h"

#include "model/Chamfer2DPath.h"
#include "model/Thread2DPath.h"

#include <QCoreApplication>

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

class SidePanel : public CardQuickPanel
{
public:
    SidePanel(const QString& name, const Hooks& hooks, QWidget* parent, const char* label,
              const QString& caption)
        : CardQuickPanel(name, hooks, parent)
    {
        // The row must exist before a derived constructor calls addSide(), which appends to it.
        // The label and each button get stretch 1, so they share the width in equal parts.
        row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(rowLabel(label, caption, this), 1);
        rows()->addLayout(row);
    }

protected:
    // The buttons get the panel itself as their parent. Qt makes radio buttons with the same
    // parent exclusive, so checking one side unchecks the other without a button group.
    QRadioButton* addSide(const char* name, const QString& caption)
    {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setFixedHeight(20);
        row->addWidget(button, 1);
        return button;
    }

private:
    QHBoxLayout* row = nullptr;
};

class Chamfer2DPanel : public SidePanel
{
public:
    Chamfer2DPanel(const Hooks& hooks, QWidget* parent)
        : SidePanel(QStringLiteral("wgtChamfer2D"), hooks, parent, "lblChamfer2DPosition",
                    QCoreApplication::translate("KnifePathDragWdg", "Position"))
    {
        // Its rows' height until the body lays it out; the card counts it.
        setMinimumHeight(20);
        resize(width(), 20);
        inside =
            addSide("chamfer2DInside", QCoreApplication::translate("KnifePathDragWdg", "Inside"));
        outside =
            addSide("chamfer2DOutside", QCoreApplication::translate("KnifePathDragWdg", "Outside"));
        // clicked is emitted for a user's click but not for setChecked(), so fill() can set a
        // button without writing the operation back or reporting a change.
        connect(inside, &QRadioButton::clicked, this, &Chamfer2DPanel::on_chamfer2DInside_clicked);
        connect(outside, &QRadioButton::clicked, this,
                &Chamfer2DPanel::on_chamfer2DOutside_clicked);
    }

protected:
    void fill(Paths& path) override
    {
        auto* chamfer = dynamic_cast<Chamfer2DPath*>(&path);
        if (!chamfer)
            return;
        // Another position leaves the buttons as they are.
        const int position = static_cast<int>(chamfer->getContourPosition());
        // Position 0 is outside and 1 is inside, the same numbers that the two click slots hand to
        // choose().
        if (position == 0)
            outside->setChecked(true);
        else if (position == 1)
            inside->setChecked(true);
    }

private:
    void on_chamfer2DInside_clicked() { choose(1); }
    void on_chamfer2DOutside_clicked() { choose(0); }
    void choose(int position)
    {
        auto* chamfer = dynamic_cast<Chamfer2DPath*>(operation());
        // Clicking the side that is already set must not count as an edit: with position 1 stored,
        // choose(1) returns here and reportChange() is not reached.
        if (!chamfer || static_cast<int>(chamfer->getContourPosition()) == position)
            return;
        chamfer->setContourPosition(ContourPosition(position));
        reportChange();
    }

    QRadioButton* inside = nullptr;
    QRadioButton* outside = nullptr;
};

class Thread2DPanel : public SidePanel
{
public:
    Thread2DPanel(const Hooks& hooks, QWidget* parent)
        : SidePanel(QStringLiteral("wgtThread2D"), hooks, parent, "lblThread2DType",
                    QCoreApplication::translate("KnifePathDragWdg", "Thread Type"))
    {
        setFixedHeight(20);
        internal = addSide("thread2DInternal",
                           QCoreApplication::translate("KnifePathDragWdg", "Internal"));
        external = addSide("thread2DExternal",
                           QCoreApplication::translate("KnifePathDragWdg", "External"));
        connect(internal, &QRadioButton::clicked, this,
                &Thread2DPanel::on_thread2DInternal_clicked);
        connect(external, &QRadioButton::clicked, this,
                &Thread2DPanel::on_thread2DExternal_clicked);
    }

protected:
    void fill(Paths& path) override
    {
        // inSide true checks the internal button and false the external one; unlike the chamfer's
        // position, one of the two always applies.
        if (auto* thread = dynamic_cast<Thread2DPath*>(&path))
            (thread->inSide ? internal : external)->setChecked(true);
    }

private:
    void on_thread2DInternal_clicked() { choose(true); }
    void on_thread2DExternal_clicked() { choose(false); }
    void choose(bool inside)
    {
        auto* thread = dynamic_cast<Thread2DPath*>(operation());
        // The value is compared before it is written, so a repeated click on the same button
        // reports nothing.
        if (!thread || thread->inSide == inside)
            return;
        thread->inSide = inside;
        reportChange();
    }

    QRadioButton* internal = nullptr;
    QRadioButton* external = nullptr;
};

} // namespace

CardQuickPanel* makeChamfer2DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new Chamfer2DPanel(hooks, parent);
}

CardQuickPanel* makeThread2DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new Thread2DPanel(hooks, parent);
}
