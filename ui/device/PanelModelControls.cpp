/*
 * Sorts a fixed table of switch rows into shown and hidden names by testing the model index
 * against each row's list, then sets the anchor flag from the same index.
 */
#include "ui/device/PanelModelControls.h"

#include <initializer_list>

PanelModelControls panelModelControls(int modelIndex)
{
    struct Row
    {
        const char* name;
        std::initializer_list<int> models;
    };
    static const Row rows[] = {
        {"container_vacuum", {0, 2, 3, 4}},
        {"container_extout", {0, 1, 4}},
        {"container_blow", {2, 3}},
        {"container_bedclean", {2, 3}},
        {"container_staticElecRemoval", {2, 3}},
        {"container_DelayRecord", {2, 3}},
    };
    PanelModelControls controls;
    // Each row lands in exactly one of the two lists: model 1 shows only container_extout, and an
    // index no row lists, such as -1, hides all six.
    for (const Row& row : rows) {
        bool shown = false;
        for (int model : row.models)
            shown = shown || model == modelIndex;
        (shown ? controls.visibleRows : controls.hiddenRows) << QString::fromLatin1(row.name);
    }
    controls.anchor2 = modelIndex != 2 && modelIndex != 3;
    return controls;
}
