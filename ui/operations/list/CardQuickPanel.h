#pragma once
// One panel of an operation card's quick settings: a few fields of one
// operation kind that write straight into the operation when the user
// finishes with them. Loading fills the fields from the operation and never
// changes it; a write that changes the operation reports it through the
// card's hooks (state 0, project changed), one that finds the operation
// already holding the value reports nothing.
//
// The panel keeps a plain pointer to the operation it was filled from; the
// card clears it whenever the panel is not shown for the loaded kind, so a
// hidden panel never writes. The panels' texts are the card's, translated
// in its context "KnifePathDragWdg". Which kinds show a panel is the card's table
// (CardQuickPanels). Main thread only.

#include "model/PathType.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class CusComboBox;
class Paths;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QVBoxLayout;
class UnitDoubleSpinBox;

class CardQuickPanel : public QWidget
{
public:
    struct Hooks
    {
        // The operation was changed by a field: state 0, project changed.
        std::function<void()> changed;
        // The panel's height changed: the card counts its heights again.
        std::function<void()> relayout;
        // A panel was made (the first time its kind was loaded).
        std::function<void(QWidget*)> made;
    };

    CardQuickPanel(const QString& objectName, Hooks hooks, QWidget* parent);

    // Run for every loaded kind, before the panels of the kind are shown.
    virtual void prepareFor(PathType) {}
    // Binds and fills; a null operation only unbinds.
    void load(Paths* path);
    Paths* operation() const { return bound; }
    // Run by the card before it adds up its heights.
    virtual void fitHeight() {}

protected:
    virtual void fill(Paths& path) = 0;
    // After a write that changed the operation.
    void reportChange() const;
    void relayout() const;

    QVBoxLayout* rows() const { return rowLayout; }
    // A labelled row (label : field width 1 : 2) holding a new field.
    UnitDoubleSpinBox* addNumber(const char* name, const QString& label,
                                 QBoxLayout* into = nullptr);
    CusComboBox* addList(const char* name, const QString& label, const QStringList& items,
                         QBoxLayout* into = nullptr);
    QCheckBox* addSwitch(const char* name, const QString& text, QBoxLayout* into = nullptr);
    QLabel* rowLabel(const char* name, const QString& text, QWidget* parent) const;

private:
    Hooks hooks;
    Paths* bound = nullptr;
    QVBoxLayout* rowLayout = nullptr;
};
