#pragma once

class QWidget;

// Marks a four-axis mount choice card as selected or not: the card and its
// picture frame "jawDiagramFrame" carry the property "selected" the style
// sheet outlines by, and the frame takes its style again. The mount page
// and a restored wizard session both choose cards through it.
void setMountCardSelected(QWidget* card, bool selected);
