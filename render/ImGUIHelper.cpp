/*
 * Creates the single panel on demand and destroys it on release; its hover test gives false and
 * its display calls draw nothing.
 */
#include "render/ImGUIHelper.h"

namespace Utility {

ImGUIHelper* ImGUIHelper::instance = nullptr;

ImGUIHelper* ImGUIHelper::get()
{
    if (!instance)
        instance = new ImGUIHelper();
    return instance;
}

void ImGUIHelper::release()
{
    delete instance;
    instance = nullptr;
}

bool ImGUIHelper::isHover()
{
    return false;
}

void ImGUIHelper::displayUI()
{
}

void ImGUIHelper::displayStatusBar()
{
}

} // namespace Utility
