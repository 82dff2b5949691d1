#pragma once
// What every foldable operation panel shares: the fold memory (folded or
// not, per operation, dialog class and panel, for the life of the process),
// the fold look of the title, summary and body, the panel's exact height,
// and the refit of the scroll area around it so that the panel keeps its
// place on screen. GUI thread only: the memory and the refit flag are
// plain statics.

#include <QHash>
#include <QString>

class QLabel;
class QLayout;
class QPushButton;
class QWidget;

// The dynamic property that holds the id of the operation a panel is bound to.
inline constexpr char kFoldPathIdProperty[] = "_foldPathId";
// The object name of a panel's body: folding hides it, not the values in it.
inline constexpr char kFoldBodyName[] = "widgetBody";

// Key -> folded, shared by all panels of all dialogs; never saved.
QHash<QString, bool>& pathSectionFoldMemory();

// "<pathId>|<dialog class>|<panel object name>"; the dialog class is the
// nearest object from the panel up that inherits BasePathWgt (empty when
// none).
QString pathSectionFoldKey(const QWidget* panel, const QString& pathId);

// Remembers `folded` under the panel's bound id; nothing without one.
void storePathSectionFold(QWidget* panel, bool folded);

// Binds the panel to `pathId`: remembers the old binding's state and takes
// the new one's (unfolded when unknown). False, changing nothing, for an
// empty id or the id already bound.
bool switchPathSectionFold(QWidget* panel, bool& folded, const QString& pathId);

// Grows or shrinks the contents of the scroll area around `widget` to its
// layout and scrolls so that `widget` stays where it was in the viewport.
void refitScrollAreaContentsHeight(QWidget* widget);

// The fold look: arrow icon, summary shown only while folded, body only
// while unfolded.
void showFoldState(QPushButton* title, QLabel* summary, QWidget* body, bool folded,
                   const QString& summaryText);

// Gives the body and the panel the fixed heights of their layouts (the body
// 0 while folded) and refits the scroll area, with updates off meanwhile.
void fitPanelHeight(QWidget* panel, QWidget* body, QLayout* bodyLayout, QLayout* outerLayout,
                    bool folded);
