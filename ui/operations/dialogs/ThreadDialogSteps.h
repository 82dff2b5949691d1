#pragma once
// The steps the 2D and 3D thread dialogs share on their thread panel.

class Paths;
class PathThreadTypeWidget;
class PathToolWidget;

// The operation's hand, side and order into the panel; its summary names
// the thread size of the cutter the tool panel shows, not the operation's.
void loadThreadPanel(PathThreadTypeWidget& panel, const PathToolWidget& tool, Paths& operation);

// Direction 2 whatever the operation held, then the panel's choices.
void storeThreadPanel(PathThreadTypeWidget& panel, Paths& operation);
