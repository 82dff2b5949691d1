// The left-menu restrictions while a choosing session runs, and where its
// results go, kept by the page's ChooseMenuPolicy.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/ChooseMenuPolicy.h"

void CutterPathDesignArea::__enterChooseObjMenuPolicy(Paths* path)
{
    m_pMenuPolicy->enter(path);
}
void CutterPathDesignArea::__leaveChooseObjMenuPolicy(bool closeObjectPanel)
{
    m_pMenuPolicy->leave(closeObjectPanel);
}
void CutterPathDesignArea::sltEnableMenuList(const bool& enable)
{
    m_pMenuPolicy->enableMenuList(enable);
}
void CutterPathDesignArea::__setObjectList(const std::vector<std::string>& ids, const int& count,
                                           const bool& end)
{
    m_pMenuPolicy->handOver(ids, count, end);
}
