#pragma once
// The parameter-tooltip manager of a view: which components show a parameter tooltip, with the
// IViewControlled that gives its records. It listens to each registered component and forgets
// a component when it is destroyed. Showing the tooltip belongs to the view's message manager.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include <map>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class IViewControlled;

class ParamTooltipManager : public ISmartComponentListener
{
public:
    ParamTooltipManager() : ISmartComponentListener("ParamTooltipManager") {}

    // False when the component is registered already (it keeps its one entry and listener).
    bool Register(SmartComponent* inComponent, IViewControlled* inControlled);
    // Null for a component that is not registered.
    IViewControlled* Find(const SmartComponent* inComponent) const;
    size_t GetCount() const { return mEntries.size(); }

    void onSmartComponentDestroyed(SmartComponent* inComponent) override { mEntries.erase(inComponent); }

private:
    std::map<const SmartComponent*, IViewControlled*> mEntries;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
