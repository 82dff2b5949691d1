#pragma once
// Folds a section's description into an info button beside its title, so
// that the narrow page keeps to one line per section heading.

class QBoxLayout;
class QLabel;

// Replaces `title` in `layout` by a row of the title and an info button
// ("alignmentDescriptionInfo") whose tool tip is the description's text;
// the description leaves the layout and is hidden. Nothing when the title
// is not in the layout.
void moveDescriptionToInfoButton(QBoxLayout* layout, QLabel* title, QLabel* description);
