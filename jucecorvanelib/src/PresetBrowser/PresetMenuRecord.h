#pragma once

// Context submenus as data: the browser controller builds them, the result list and toolbar
// views turn them into the toolkit's pop-up menus and run an item's action when it is chosen.
// Message thread.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct PresetMenuItem
{
    std::string text;
    std::function<void()> action;
};

struct PresetMenu
{
    std::vector<PresetMenuItem> items;
};

struct PresetMenuRecord
{
    std::string title;
    PresetMenu menu;
    std::map<std::string, PresetMenu> subMenus;   // by submenu title
};

} // namespace Corvane::JuceCorvaneLib
