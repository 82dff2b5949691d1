#pragma once
// The checks an operation must pass on the Design page before it is
// computed, and whether the shown scheme page is ready to generate. Each
// refusal tells the user why; the scene-free rules are in ApplyChecks.h.

#include <QString>

#include <string>
#include <vector>

class BasePathWgt;
class Interaction;
class Paths;
class QStackedWidget;
class QWidget;

class OperationApplyChecks
{
public:
    // Messages go over `parent`; `facade` answers what is chosen (none:
    // nothing passes); `schemePages` is the page's stack of scheme pages.
    OperationApplyChecks(QWidget* parent, Interaction* facade, QStackedWidget* schemePages)
        : m_parent(parent), m_facade(facade), m_schemePages(schemePages)
    {
    }

    // Whether the operation on the chosen objects `ids` may be computed; a
    // check may adjust the operation (and show it again in `dialog`).
    bool passes(Paths* path, const std::vector<std::string>& ids, BasePathWgt* dialog);
    // Whether the shown scheme page is ready to generate.
    bool schemePageReady();

private:
    bool passesReliefBound(Paths* path, const std::vector<std::string>& ids, BasePathWgt* dialog);
    bool passesRotaryClearance(Paths* path, const std::vector<std::string>& ids);
    // Why `ids` hold no STEP faces: a mesh model chosen, or nothing.
    QString noFacesReason(const std::vector<std::string>& ids) const;

    QWidget* m_parent;
    Interaction* m_facade;
    QStackedWidget* m_schemePages;
};
