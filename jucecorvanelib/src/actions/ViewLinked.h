#pragma once
// ViewLinked ("view_linked") and ViewLinkedControlled ("view_linked_controlled"): a list of
// parameters kept in step while the link is on, so that several panels (the same section of
// several voices) are edited as one. A change of one parameter is passed on as a copy of its
// value ("notified"), or so that the values ("increasing") or item indices ("discrete-increasing")
// never decrease along the list. Switching the link can reset parameters ("rst-on-unlink",
// "link-affinity" reset) or bring them together (min, max, or the first's value). The controlled
// form follows a control parameter (a link button): on above 0, off at 0.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class ViewLinked : public DeclarativeUI::ISmartComponentListener,
                   public DeclarativeUI::IViewControlled,
                   public DeclarativeUI::Slots,
                   public DeclarativeUI::Signals
{
public:
    enum class SynchronousMode : int32_t
    {
        Notified = 0,
        Increasing = 1,
        DiscreteIncreasing = 2,
    };
    enum class LinkAffinity : int32_t
    {
        Min = 0,
        Max = 1,
        Reset = 2,
        None = 3,
    };

    // CException for an unknown mode or affinity, a discrete mode over a continuous parameter, a
    // reset position beyond the list, "ignore-updates-condition" without "idx".
    static ViewLinked* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    ViewLinked(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
               const std::vector<uint32_t>& inParamIds, SynchronousMode inMode);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void ToggleLinkedViewActive(int inOn);
    bool IsActive() const { return mActive; }

protected:
    // The creation both forms share, over the list (the control parameter last for the controlled
    // form).
    static void CreateVL(ViewLinked& ioAction, const rapidxml::xml_node<char>* inNode, const std::string& inName);
    static SynchronousMode GetSynchronousModeFromXml(const rapidxml::xml_node<char>* inNode);
    void PassOn(int32_t inParamId);

    bool mUpdating = false;
    std::vector<uint32_t> mParamIds;

private:
    LinkAffinity mLinkAffinity = LinkAffinity::None;
    std::vector<uint8_t> mResetOnUnlink;
    SynchronousMode mSynchronousMode;
    bool mActive = true;
    bool mIgnoreUpdatesEnabled = false;
    bool mIgnoreUpdates = false;
    int32_t mIgnoreUpdatesIdx = 0;
    DeclarativeUI::Signal<void(int)> mIsLinkedAlreadySignal;
};

class ViewLinkedControlled : public ViewLinked
{
public:
    // std::runtime_error "ViewLinkedControlled requires a paramId" without its control parameter.
    static ViewLinkedControlled* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    using ViewLinked::ViewLinked;
    void ParameterValueChanged(int32_t inParamId) override;

private:
    int32_t mControlParamId = 0;
};

} // namespace Corvane::JuceCorvaneLib
