#pragma once
// The discrete converters of a view's actions: each turns an index (a list position, a tab, the
// item of a discrete parameter) into the value its "child" elements declare for that position
// and sends it on the output signal of its "type".
//  - DiscreteSignalConverter ("discrete_signal_converter"): driven by its slots "Convert" (an
//    index) and "ConvertVoid" (every child in turn); "ChangeChildValue" replaces a child's value
//    and "SetDisabled" silences it.
//  - DiscreteParamConverter ("discrete_param_converter"): bound to one discrete parameter; a
//    change of the parameter (and the end of the build) sends its current item's value, and
//    "SetParamValue"/"SetParamValue_<n>" set the parameter to an item.
//  - DiscreteConstantConverter ("discrete_constant_converter"): sends its "constant" item each
//    time its output is connected.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class DiscreteSignalConverter : public DeclarativeUI::Signals,
                                public DeclarativeUI::Slots,
                                public DeclarativeUI::ISmartComponentListener
{
public:
    enum EType : int32_t
    {
        String = 0,
        Color,
        Int,
        Double,
        StringInt,
        IntInt,
        IntIntInt,
        DoubleDouble,
        Gradient,
    };

    // One declared item; the fields its type does not use stay empty or 0.
    struct SChildInfo
    {
        std::string mText;
        std::string mColourText;   // eight upper-case hex digits (ARGB), or a gradient's text
        int32_t mInt1 = 0;
        int32_t mInt2 = 0;
        int32_t mInt3 = 0;
        double mDouble1 = 0.0;
        double mDouble2 = 0.0;
        bool mIgnored = false;
    };

    static DiscreteSignalConverter* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared);
    // Reads "type" and the "child" elements; CException for an unknown type, an ignored child with
    // a value or a missing value attribute. inParam names the param converter in the messages.
    static void GetTypeAndChildrenInfo(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                                       SShared& ioShared, bool inParam, EType& outType,
                                       std::vector<SChildInfo>& outChildren);
    // The output signal of a type ("StringChanged" ...); CException outside the table.
    static std::string GetSignalName(EType inType);

    DiscreteSignalConverter(const std::string& inName, EType inType, std::vector<SChildInfo> inChildren);
    ~DiscreteSignalConverter() override;

    bool RegisterSignalImpl(const std::string& inName) override;
    // The source's signal drives "ConvertVoid" when it has no argument, else "Convert".
    virtual bool ConnectInputSignal(DeclarativeUI::Signals& ioSource, const std::string& inSignal);
    // The output signal of the type drives the destination's slot (adapter arguments allowed).
    virtual bool ConnectOutputSlot(DeclarativeUI::Slots& ioDestination, const std::string& inSlot);
    // Sends the child of that index; nothing outside the children, for an ignored child or while
    // disabled. A string converter without children sends the index as text.
    void SignalChild(int32_t inIndex);

    EType GetType() const { return mType; }
    const std::vector<SChildInfo>& GetChildren() const { return mChildren; }
    bool IsEnabled() const { return mEnabled; }

protected:
    std::vector<SChildInfo> mChildren;

private:
    EType mType;
    bool mEnabled = true;
    // One per output signal name, made when a connection asks for it.
    std::array<std::shared_ptr<void>, 9> mOutputs;
};

class DiscreteParamConverter : public DeclarativeUI::IViewControlled, public DiscreteSignalConverter
{
public:
    // CException for a parameter without items or whose item count differs from the children's.
    static DiscreteParamConverter* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          SShared& ioShared);

    DiscreteParamConverter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           uint32_t inParamId, EType inType, std::vector<SChildInfo> inChildren);
    ~DiscreteParamConverter() override;

    void ParameterValueChanged(int32_t inParamId) override;
    void onAllGUILoaded() override;
    // The item of the parameter's value: value x count, truncated, at most count - 1.
    int32_t GetCurrentItem() const;
    // Sets the parameter to the item (index / (count - 1)); nothing outside its items.
    void SetParamItem(int32_t inIndex);

    bool mSignalOnParamChanged = true;

private:
    void RegisterParamSlots();
};

class DiscreteConstantConverter : public DiscreteSignalConverter
{
public:
    // CException for a missing, too large (above the number of children) or negative "constant".
    static DiscreteConstantConverter* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared);
    DiscreteConstantConverter(const std::string& inName, EType inType, std::vector<SChildInfo> inChildren,
                              int32_t inConstant);
    // Connects, then sends the constant item whatever the connection's answer.
    bool ConnectOutputSlot(DeclarativeUI::Slots& ioDestination, const std::string& inSlot) override;

    int32_t GetConstant() const { return mConstant; }

private:
    int32_t mConstant;
};

} // namespace Corvane::JuceCorvaneLib
