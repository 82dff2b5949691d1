#pragma once
// The Design page's left menu and edit actions while an object-choosing
// session runs: only the object list stays usable where the session may
// pick from it, everything is given back when the session ends, and a
// choosing result goes to the registered button, the operation list or
// nobody. The page owns one; it works on the page's ChoosingState.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Interaction;
class MenuListWidget;
class ObjectDlg;
class Paths;
struct ChoosingState;
struct CutterPathDesignAreaForm;

class ChooseMenuPolicy
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        // The page's form (null once the page is going).
        CutterPathDesignAreaForm* const& form;
        Interaction* const& facade;
        MenuListWidget* const& menu;
        ObjectDlg* const& objectDlg;
        ChoosingState& choosing;
        std::function<bool()> schemePageAllowsObjectList;
        std::function<void()> applySchemePageObjectListPolicy;
        std::function<void(Paths*)> syncObjectDlgTab;
    };

    explicit ChooseMenuPolicy(Inputs inputs) : m_in(std::move(inputs)) {}

    void setEditActionsEnabled(bool enabled);
    void enter(Paths* path);
    void leave(bool closeObjectPanel);
    // Ends a running session from outside.
    void forceFinishSession();
    void enableMenuList(bool enable);
    // Hands a choosing result to the registered button, the operation list
    // or the four-axis scheme page, or drops it.
    void handOver(const std::vector<std::string>& ids, int count, bool end);

private:
    Inputs m_in;
};
