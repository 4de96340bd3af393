// The parameter signals and slots a bound widget offers by name, and the records of its
// parameter tooltip.
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
using Create = void (*)(IViewControlled&, SmartComponent&, const std::string&);

// The unique_ptr member owns the signal and the component receives only the raw pointer. A second
// request for the same name destroys the former signal and registers the new one in its place.
template <class Sig>
void Replace(std::unique_ptr<Signal<Sig>>& ioSignal, SmartComponent& ioComponent, const std::string& inName)
{
    ioSignal = std::make_unique<Signal<Sig>>();
    ioComponent.RegisterSignal(inName, SignatureIndexOf<Sig>, ioSignal.get());
}
} // namespace

// Signals are made on demand: a member gets its object only when its name is asked for. The
// component passed in is ignored, registration goes to mComponent, and an unknown name answers
// false with nothing registered.
bool IViewControlled::onSmartComponentSignalRegistered(SmartComponent* /*inComponent*/, const std::string& inName)
{
    if (mComponent == nullptr)
        return false;
    if (inName == "ParameterValueChanged")
        Replace(mParameterValueChangedSignal, *mComponent, inName);
    else if (inName == "ParameterValueChangedWithParamId")
        Replace(mParameterValueChangedWithParamIdSignal, *mComponent, inName);
    else if (inName == "DiscreteParameterValueChanged")
        Replace(mDiscreteParameterValueChangedSignal, *mComponent, inName);
    else
        return false;
    return true;
}

// Looks the name up in a table built once, on the first call that gets past the null check. The
// table's lambdas capture nothing, so they convert to plain Create pointers and receive the widget
// as an argument. The slots they register do capture its address, so a slot may run only while
// this object lives.
bool IViewControlled::onSmartComponentSlotRegistered(SmartComponent* /*inComponent*/, const std::string& inName)
{
    if (mComponent == nullptr)
        return false;
    using V = IViewControlled;
    using S = SmartComponent;
    using Text = const std::string&;
    // In the order they are compared.
    static const std::array<std::pair<std::string_view, Create>, 9> kSlots = {{
        {"SwitchParam",
         [](V& v, S& c, Text n) { c.RegisterSlot<void(int)>(n, e_void_int, [p = &v](int i) { p->SwitchToParamIdx(i); }); }},
        {"ResetParam",
         [](V& v, S& c, Text n) {
             // The string argument is ignored. One default value, the one answered for -1, goes to
             // all the notified parameters rather than a default for each.
             c.RegisterSlot<void(Text)>(n, e_void_string, [p = &v](Text) {
                 p->SetNotifiedParamsValue(true, p->GetParamDefaultValue(-1));
             });
         }},
        {"SetParamValue",
         [](V& v, S& c, Text n) {
             c.RegisterSlot<void(double)>(n, e_void_double, [p = &v](double x) { p->SetNotifiedParamsValue(true, float(x)); });
         }},
        {"Parameter_NotifyAll",
         [](V& v, S& c, Text n) {
             // Changes only the flags; no value is sent from here.
             c.RegisterSlot<void()>(n, e_void_void, [p = &v] {
                 for (ParamControllerEntry& entry : p->mParamControllers)
                     entry.mNotified = true;
             });
         }},
        {"Parameter_NotifyFirst",
         [](V& v, S& c, Text n) {
             // Clearing before setting leaves exactly one flag on: three entries flagged 0, 1, 1
             // become 1, 0, 0. An empty list stays as it is.
             c.RegisterSlot<void()>(n, e_void_void, [p = &v] {
                 for (ParamControllerEntry& entry : p->mParamControllers)
                     entry.mNotified = false;
                 if (!p->mParamControllers.empty())
                     p->mParamControllers.front().mNotified = true;
             });
         }},
        {"Parameter_NotifyIdx",
         [](V& v, S& c, Text n) {
             c.RegisterSlot<void(int, int)>(n, e_void_int_int, [p = &v](int i, int on) { p->SetParamNotifiedAtIdx(i, on); });
         }},
        {"SetParamIdForIndex",
         [](V& v, S& c, Text n) {
             // Both ints become unsigned here, so an id of -1 arrives as 4294967295.
             c.RegisterSlot<void(int, int)>(n, e_void_int_int, [p = &v](int i, int id) {
                 p->ReplaceParameterController(size_t(i), uint32_t(id), true);
             });
         }},
        {"UnselectControllerForAssignment",
         [](V& v, S& c, Text n) {
             // The first argument asks for removal, as MidiAssignable::HandlePress does for a
             // pop-up or Ctrl press. The notified flags play no part: each entry that has a
             // controller is told.
             c.RegisterSlot<void()>(n, e_void_void, [p = &v] {
                 for (ParamControllerEntry& entry : p->mParamControllers)
                     if (entry.mController != nullptr)
                         entry.mController->SelectForAssignment(true, true);
             });
         }},
        {"SelectControllerForAssignment",
         [](V& v, S& c, Text n) {
             // The same walk with the removal flag off, so with several bound parameters each
             // controller is told to select itself, in list order.
             c.RegisterSlot<void()>(n, e_void_void, [p = &v] {
                 for (ParamControllerEntry& entry : p->mParamControllers)
                     if (entry.mController != nullptr)
                         entry.mController->SelectForAssignment(false, true);
             });
         }},
    }};
    for (const auto& [name, create] : kSlots)
        if (name == inName)
        {
            create(*this, *mComponent, inName);
            return true;
        }
    return false;
}

// A tooltip name set on the widget wins for whatever id is asked, so in a tooltip of several
// parameters they all carry that title.
std::string IViewControlled::GetParamTooltipName(int32_t inParamId)
{
    return !mTooltipName.empty() ? mTooltipName : GetParamDisplayName(inParamId);
}

// Replaces the list with a single record. The id, number and name are fetched through -1, while
// the text is asked for GetDisplayedParamId().
void IViewControlled::GetParamsToDisplay(std::vector<ParamDisplayInfo>& ioInfos)
{
    ioInfos.clear();
    IParameterController* controller = GetParameterController(-1);
    ParamDisplayInfo info;
    info.mParamId = int32_t(controller->GetParamId());
    info.mTitle = GetParamTooltipName(-1);
    info.mText = GetParamValueText(GetDisplayedParamId());
    info.mColour = mTooltipColour;
    info.mValueNumber = std::to_string(controller->GetValue());
    info.mParamName = GetParamName(-1);
    ioInfos.push_back(std::move(info));
}

// Adds to the list without clearing it, so it can follow GetParamsToDisplay. An id that is not
// bound adds nothing; the same id given twice adds two records.
void IViewControlled::AppendParamToDisplay(int32_t inParamId, std::vector<ParamDisplayInfo>& ioInfos)
{
    // An entry with the right id but no controller is passed over and the search goes on, so the
    // controller read below is not null.
    const auto bound = std::find_if(mParamControllers.begin(), mParamControllers.end(), [&](const ParamControllerEntry& inEntry) {
        return int32_t(inEntry.mParamId) == inParamId && inEntry.mController != nullptr;
    });
    if (bound == mParamControllers.end())
        return;
    ParamDisplayInfo info;
    info.mParamId = inParamId;
    info.mTitle = GetParamTooltipName(inParamId);
    info.mText = GetParamValueText(inParamId);
    info.mColour = mTooltipColour;
    info.mValueNumber = std::to_string(bound->mController->GetValue());
    info.mParamName = GetParamName(inParamId);
    ioInfos.push_back(std::move(info));
}

// Also a single record, but with the description as its text and the unset colour instead of
// mTooltipColour. The value number and parameter name keep their initial state.
void IViewControlled::GetParamDescriptionsToDisplay(std::vector<ParamDisplayInfo>& ioInfos)
{
    ioInfos.clear();
    ParamDisplayInfo info;
    info.mParamId = GetDisplayedParamId();
    info.mTitle = GetParamTooltipName(-1);
    info.mText = GetParamDescription(GetDisplayedParamId());
    info.mColour = kUnsetColour;
    ioInfos.push_back(std::move(info));
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
