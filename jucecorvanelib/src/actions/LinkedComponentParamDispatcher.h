#pragma once
// LinkedComponentParamDispatcher ("linkedcompparamdispatcher"): a numbered family of parameters
// (prefix + 1 .. count + suffix, the same control of several oscillators) of which one is made
// the reference and others linked to it through "lcpd_updateparam"(position, action: 0 unlink,
// 1 link, 3 reference). When the reference moves ("lcpdParamChanged"), each linked parameter
// moves by as much, keeps its distance ("keep_diff") or copies it ("absolute_link"); in the
// signal mode ("update-mode" signal) "LinkedComponentParamDispatcherStatus" asks for the move
// instead.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class LinkedComponentParamDispatcher : public DeclarativeUI::ISmartComponentListener,
                                       public DeclarativeUI::IViewControlled,
                                       public DeclarativeUI::Signals,
                                       public DeclarativeUI::Slots
{
public:
    enum class UpdateMode : int32_t
    {
        Parameter = 0,
        Signal = 1,
    };

    // CException "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute <name>".
    static LinkedComponentParamDispatcher* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                  SShared& ioShared);
    LinkedComponentParamDispatcher(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const std::vector<uint32_t>& inParamIds, UpdateMode inMode, bool inAbsolute,
                                   bool inKeepDiff);

    void UpdateParam(int inPosition, int inAction);
    void ReferenceChanged(int inParamId, float inValue);
    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    const std::unordered_map<int32_t, float>& GetLinks() const { return mLinks; }

private:
    float ValueOf(int32_t inParamId) const;

    int32_t mReferenceParamId = -1;
    std::unordered_map<int32_t, float> mLinks;
    bool mKeepDiff;
    float mReferenceValue = -1.0f;
    UpdateMode mUpdateMode;
    bool mAbsoluteLink;
    DeclarativeUI::Signal<void(int, float)> mStatusSignal;
};

} // namespace Corvane::JuceCorvaneLib
