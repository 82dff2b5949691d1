/*
 * Stores aperture items, taking an empty name as the sign that the first slot is still free.
 */
#include "import/gerber/GerberModel.h"

void addApertureItem(GAperture& aperture, const std::string& name,
                     const std::vector<double>& values)
{
    if (aperture.name.empty()) {
        aperture.name = name;
        aperture.params = values;
    } else {
        aperture.extraNames.push_back(name);
        aperture.extraParams.push_back(values);
    }
}
