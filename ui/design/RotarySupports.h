#pragma once
// Rotary supports of a four-axis relief: a cone at the chuck end of the
// chosen objects and, with the tailstock, its mirror image at the other
// end, both on the rotary axis so that the part stays held to the bar while
// it is cut free. They are plain model entries marked by their kind, so the
// relief strategy finds them however the user renames them.

#include <string>
#include <vector>

class Interaction;
class QStackedWidget;
class Relief4DSchemeWgt;

class RotarySupports
{
public:
    // `schemePages` holds the relief's scheme page (none: no page, no
    // chosen objects); `facade` builds the cones (none: nothing is built).
    RotarySupports(QStackedWidget* schemePages, Interaction* facade)
        : m_schemePages(schemePages), m_facade(facade)
    {
    }

    // Rebuilds the supports of a four-axis relief from the chosen objects.
    void rebuild();
    void remove();
    Relief4DSchemeWgt* reliefPage() const;
    // The meshes of every support entry.
    std::vector<std::string> supportMeshes();

private:
    QStackedWidget* m_schemePages;
    Interaction* m_facade;
};
