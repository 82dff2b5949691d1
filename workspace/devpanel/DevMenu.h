#pragma once
// A menu of the developer panel as data: its items with their labels,
// shortcut texts (drawn only; the panel binds no keys), how they act and
// what they do. A queued item's action runs after the frame's panel; an
// inline one runs inside the frame; an item without action only closes the
// menu. A widget item is no menu item: its action draws it in the item's
// place every frame the menu is open. A separator is a line. Every action
// is handed the workspace whose frame drew the panel.

#include <functional>
#include <string>
#include <vector>

class Application;

struct DevMenuItem
{
    enum class Kind { Queued, Inline, None, Widget, Separator };
    std::string label;
    std::string shortcut;
    Kind kind = Kind::None;
    std::function<void(Application&)> action;
};

struct DevMenu
{
    std::string label;
    std::vector<DevMenuItem> items;
};
