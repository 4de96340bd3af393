#include "jucecorvanelib/src/actions/DiscreteParamConverter.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/Gradient.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using namespace DeclarativeUI;

struct TypeRow
{
    const char* mXmlName;
    const char* mSignal;
};
// By EType: the "type" text and the output signal.
constexpr TypeRow kTypes[] = {
    {"string", "StringChanged"},        {"color", "ColorChanged"},      {"int", "IntChanged"},
    {"double", "DoubleChanged"},        {"string_int", "StringIntChanged"}, {"int_int", "IntIntChanged"},
    {"int_int_int", "IntIntIntChanged"}, {"double_double", "DoubleDoubleChanged"}, {"gradient", "GradientChanged"},
};

std::string Prefix(bool inParam)
{
    return inParam ? "[discrete_param_converter] " : "[discrete_signal_converter] ";
}

int32_t RequiredInt(const Node& inChild, const char* inName, SShared& ioShared)
{
    return XMLUtils::GetRequiredBoundedAttribute<int32_t>(inName, &inChild, nullptr, ioShared.mDoubleConstants,
                                                          std::numeric_limits<int32_t>::max(), {});
}

double RequiredDouble(const Node& inChild, const char* inName, SShared& ioShared)
{
    return XMLUtils::GetRequiredBoundedAttribute<double>(inName, &inChild, nullptr, ioShared.mDoubleConstants,
                                                         std::numeric_limits<double>::max(), {});
}

std::string RequiredText(const Node& inChild, const char* inName, SShared& ioShared)
{
    return ioShared.ResolveText(XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute(inName, &inChild, nullptr)));
}

std::string ColourText(juce::Colour inColour)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", unsigned(inColour.getARGB()));
    return text;
}

DiscreteSignalConverter::SChildInfo ReadChild(const Node& inChild, DiscreteSignalConverter::EType inType,
                                              SShared& ioShared)
{
    using C = DiscreteSignalConverter;
    C::SChildInfo child;
    switch (inType)
    {
    case C::String:
        child.mText = RequiredText(inChild, "string", ioShared);
        break;
    case C::Color:
        child.mColourText = ColourText(
            AColour::GetColourFromAttribute(XMLUtils::GetRequiredAttribute("color", &inChild, nullptr), ioShared));
        break;
    case C::Int:
        child.mInt1 = RequiredInt(inChild, "int", ioShared);
        break;
    case C::Double:
        child.mDouble1 = RequiredDouble(inChild, "double", ioShared);
        break;
    case C::StringInt:
        child.mText = RequiredText(inChild, "string", ioShared);
        child.mInt1 = RequiredInt(inChild, "int", ioShared);
        break;
    case C::IntIntInt:
        child.mInt3 = RequiredInt(inChild, "int3", ioShared);
        [[fallthrough]];
    case C::IntInt:
        child.mInt1 = RequiredInt(inChild, "int1", ioShared);
        child.mInt2 = RequiredInt(inChild, "int2", ioShared);
        break;
    case C::DoubleDouble:
        child.mDouble1 = RequiredDouble(inChild, "double1", ioShared);
        child.mDouble2 = RequiredDouble(inChild, "double2", ioShared);
        break;
    case C::Gradient:
        child.mColourText = JuceCorvaneLib::Gradient::ColorsToString(
            JuceCorvaneLib::Gradient::ReadGradientColors(RequiredText(inChild, "gradient", ioShared), &ioShared));
        break;
    }
    return child;
}

template <class Sig>
void Emit(void* inSignal, const std::function<void(Signal<Sig>&)>& inCall)
{
    if (inSignal != nullptr)
        inCall(*static_cast<Signal<Sig>*>(inSignal));
}
} // namespace

// ---- DiscreteSignalConverter -------------------------------------------------------------------

void DiscreteSignalConverter::GetTypeAndChildrenInfo(const Node& inNode, const std::string& inName, SShared& ioShared,
                                                     bool inParam, EType& outType, std::vector<SChildInfo>& outChildren)
{
    outChildren.clear();
    const std::string_view typeText = XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("type", &inNode, nullptr));
    const auto* row = std::find_if(std::begin(kTypes), std::end(kTypes),
                                   [&](const TypeRow& inRow) { return typeText == inRow.mXmlName; });
    if (row == std::end(kTypes))
        throw CException(Prefix(inParam) + "Unknown type " + std::string(typeText), __FILE__, __LINE__);
    outType = EType(row - std::begin(kTypes));
    ForEachChildNode(inNode, ioShared, "child", [&](Node& inChild) {
        if (XMLUtils::GetBoolAttribute("ignore", &inChild, nullptr, false, ioShared.mDoubleConstants))
        {
            for (const char* value : {"string", "int", "color"})
                if (inChild.first_attribute(value) != nullptr)
                    throw CException(Prefix(inParam) + "ignored child can't have a value." + inName, __FILE__,
                                     __LINE__);
            SChildInfo ignored;
            ignored.mIgnored = true;
            outChildren.push_back(ignored);
            return;
        }
        outChildren.push_back(ReadChild(inChild, outType, ioShared));
    }, 0);
}

std::string DiscreteSignalConverter::GetSignalName(EType inType)
{
    if (inType < String || inType > Gradient)
        throw CException(Prefix(false) + "Unknown type ", __FILE__, __LINE__);
    return kTypes[inType].mSignal;
}

DiscreteSignalConverter* DiscreteSignalConverter::Create(const Node* inNode, const std::string& inName,
                                                         SShared& ioShared)
{
    EType type = String;
    std::vector<SChildInfo> children;
    GetTypeAndChildrenInfo(*inNode, inName, ioShared, false, type, children);
    return new DiscreteSignalConverter(inName, type, std::move(children));
}

DiscreteSignalConverter::DiscreteSignalConverter(const std::string& inName, EType inType,
                                                 std::vector<SChildInfo> inChildren)
    : ISmartComponentListener(inName), mChildren(std::move(inChildren)), mType(inType)
{
    RegisterSlot<void(int)>("Convert", e_void_int, [this](int inIndex) { SignalChild(inIndex); });
    RegisterSlot<void()>("ConvertVoid", e_void_void, [this]() {
        for (size_t i = 0; i < mChildren.size(); ++i)
            SignalChild(int32_t(i));
    });
    const auto valid = [this](int inIndex) { return inIndex >= 0 && size_t(inIndex) < mChildren.size(); };
    if (mType == String || mType == Color)
        RegisterSlot<void(const std::string&, int)>("ChangeChildValue", e_void_string_int,
                                                    [this, valid](const std::string& inValue, int inIndex) {
                                                        if (valid(inIndex))
                                                            (mType == String ? mChildren[size_t(inIndex)].mText
                                                                             : mChildren[size_t(inIndex)].mColourText) =
                                                                inValue;
                                                    });
    else if (mType == Int)
        RegisterSlot<void(int, int)>("ChangeChildValue", e_void_int_int, [this, valid](int inValue, int inIndex) {
            if (valid(inIndex))
                mChildren[size_t(inIndex)].mInt1 = inValue;
        });
    RegisterSlot<void(int)>("SetDisabled", e_void_int, [this](int inValue) { mEnabled = inValue <= 0; });
}

DiscreteSignalConverter::~DiscreteSignalConverter()
{
    DisconnectIncoming();
}

bool DiscreteSignalConverter::RegisterSignalImpl(const std::string& inName)
{
    const auto make = [&](EType inType, auto* inTag, SignalSignature inSignature) {
        using Sig = std::remove_pointer_t<decltype(inTag)>;
        auto signal = std::make_shared<Signal<Sig>>();
        RegisterSignal(inName, inSignature, signal.get());
        mOutputs[size_t(inType)] = signal;
        return true;
    };
    using S = const std::string&;
    if (inName == kTypes[String].mSignal)
        return make(String, static_cast<void (*)(S)>(nullptr), e_void_string);
    if (inName == kTypes[Color].mSignal)
        return make(Color, static_cast<void (*)(S)>(nullptr), e_void_string);
    if (inName == kTypes[Int].mSignal)
        return make(Int, static_cast<void (*)(int)>(nullptr), e_void_int);
    if (inName == kTypes[Double].mSignal)
        return make(Double, static_cast<void (*)(double)>(nullptr), e_void_double);
    if (inName == kTypes[StringInt].mSignal)
        return make(StringInt, static_cast<void (*)(S, int)>(nullptr), e_void_string_int);
    if (inName == kTypes[IntInt].mSignal)
        return make(IntInt, static_cast<void (*)(int, int)>(nullptr), e_void_int_int);
    if (inName == kTypes[IntIntInt].mSignal)
        return make(IntIntInt, static_cast<void (*)(int, int, int)>(nullptr), e_void_int_int_int);
    if (inName == kTypes[DoubleDouble].mSignal)
        return make(DoubleDouble, static_cast<void (*)(double, double)>(nullptr), e_void_double_double);
    if (inName == kTypes[Gradient].mSignal)
        return make(Gradient, static_cast<void (*)(S)>(nullptr), e_void_string);
    return false;
}

bool DiscreteSignalConverter::ConnectInputSignal(Signals& ioSource, const std::string& inSignal)
{
    const bool noArgument = SignalConnector::GetSignalType(ioSource, inSignal) == e_void_void;
    return SignalConnector(ioSource, *this).Connect(inSignal, noArgument ? "ConvertVoid" : "Convert");
}

bool DiscreteSignalConverter::ConnectOutputSlot(Slots& ioDestination, const std::string& inSlot)
{
    return SignalConnector(*this, ioDestination).Connect(GetSignalName(mType), inSlot);
}

void DiscreteSignalConverter::SignalChild(int32_t inIndex)
{
    void* output = mOutputs[size_t(mType)].get();
    if (mChildren.empty() && mType == String)
    {
        Emit<void(const std::string&)>(output, [&](auto& s) { s(std::to_string(inIndex)); });
        return;
    }
    if (inIndex < 0 || size_t(inIndex) >= mChildren.size())
        return;
    const SChildInfo& c = mChildren[size_t(inIndex)];
    if (c.mIgnored || !mEnabled)
        return;
    switch (mType)
    {
    case String:
        Emit<void(const std::string&)>(output, [&](auto& s) { s(c.mText); });
        break;
    case Color:
    case Gradient:
        Emit<void(const std::string&)>(output, [&](auto& s) { s(c.mColourText); });
        break;
    case Int:
        Emit<void(int)>(output, [&](auto& s) { s(c.mInt1); });
        break;
    case Double:
        Emit<void(double)>(output, [&](auto& s) { s(c.mDouble1); });
        break;
    case StringInt:
        Emit<void(const std::string&, int)>(output, [&](auto& s) { s(c.mText, c.mInt1); });
        break;
    case IntInt:
        Emit<void(int, int)>(output, [&](auto& s) { s(c.mInt1, c.mInt2); });
        break;
    case IntIntInt:
        Emit<void(int, int, int)>(output, [&](auto& s) { s(c.mInt1, c.mInt2, c.mInt3); });
        break;
    case DoubleDouble:
        Emit<void(double, double)>(output, [&](auto& s) { s(c.mDouble1, c.mDouble2); });
        break;
    }
}

// ---- DiscreteParamConverter --------------------------------------------------------------------

DiscreteParamConverter* DiscreteParamConverter::Create(const Node* inNode, const std::string& inName,
                                                       SShared& ioShared)
{
    const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    EType type = String;
    std::vector<SChildInfo> children;
    GetTypeAndChildrenInfo(*inNode, inName, ioShared, true, type, children);
    auto converter = std::make_unique<DiscreteParamConverter>(inName, ioShared.mParamControllerGenerator,
                                                              uint32_t(parameter.mParamId), type, std::move(children));
    converter->mSignalOnParamChanged = XMLUtils::GetBoolAttribute("signal_on_param_changed", inNode, nullptr, true,
                                                                  ioShared.mDoubleConstants);
    return converter.release();
}

DiscreteParamConverter::DiscreteParamConverter(const std::string& inName, IParameterControllerGenerator* inGenerator,
                                               uint32_t inParamId, EType inType, std::vector<SChildInfo> inChildren)
    : IViewControlled(inGenerator, {inParamId}, nullptr), DiscreteSignalConverter(inName, inType, {})
{
    CheckParamIsDiscrete(-1);
    IParameterController& controller = *GetParameterController(-1);
    const int32_t items = controller.GetDiscreteValueCount();
    if (inChildren.empty() && (inType == Int || inType == String))
        for (int32_t i = 0; i < items; ++i)
        {
            SChildInfo child;
            child.mInt1 = inType == Int ? i : 0;
            if (inType == String && size_t(i) < controller.GetValueNames().size())
                child.mText = controller.GetValueNames()[size_t(i)];
            inChildren.push_back(child);
        }
    CheckParamValueCount(-1, int32_t(inChildren.size()));
    mChildren = std::move(inChildren);
    RegisterParamSlots();
}

DiscreteParamConverter::~DiscreteParamConverter()
{
    DisconnectIncoming();
}

void DiscreteParamConverter::RegisterParamSlots()
{
    RegisterSlot<void(int)>("SetParamValue", e_void_int, [this](int inIndex) { SetParamItem(inIndex); });
    const int32_t items = GetParameterController(-1)->GetDiscreteValueCount();
    for (int32_t i = 0; i < items; ++i)
        RegisterSlot<void()>("SetParamValue_" + std::to_string(i), e_void_void, [this, i]() { SetParamItem(i); });
    RegisterSlot<void()>("ConvertAndSignalParam", e_void_void, [this]() { SignalChild(GetCurrentItem()); });
}

int32_t DiscreteParamConverter::GetCurrentItem() const
{
    const IParameterController& controller = *GetParameterController(-1);
    const int32_t n = controller.GetDiscreteValueCount();
    if (n < 1)
        return 0;
    return std::clamp(int32_t(controller.GetValue() * float(n)), 0, n - 1);
}

void DiscreteParamConverter::SetParamItem(int32_t inIndex)
{
    const int32_t n = GetParameterController(-1)->GetDiscreteValueCount();
    if (inIndex < 0 || inIndex >= n)
        return;
    SetNotifiedParamsValue(true, n == 1 ? 0.0f : float(inIndex) / float(n - 1));
}

void DiscreteParamConverter::ParameterValueChanged(int32_t /*inParamId*/)
{
    if (mSignalOnParamChanged)
        SignalChild(GetCurrentItem());
}

void DiscreteParamConverter::onAllGUILoaded()
{
    ParameterValueChanged(int32_t(GetParamIdFromIdx(0)));
}

// ---- DiscreteConstantConverter -----------------------------------------------------------------

DiscreteConstantConverter* DiscreteConstantConverter::Create(const Node* inNode, const std::string& inName,
                                                             SShared& ioShared)
{
    EType type = String;
    std::vector<SChildInfo> children;
    GetTypeAndChildrenInfo(*inNode, inName, ioShared, false, type, children);
    const int32_t constant = XMLUtils::GetRequiredBoundedAttribute<int32_t>(
        "constant", inNode, nullptr, ioShared.mDoubleConstants, int32_t(children.size()), inName);
    if (constant < 0)
        throw CException(inName + ": attribute constant must be positive.", __FILE__, __LINE__);
    return new DiscreteConstantConverter(inName, type, std::move(children), constant);
}

DiscreteConstantConverter::DiscreteConstantConverter(const std::string& inName, EType inType,
                                                     std::vector<SChildInfo> inChildren, int32_t inConstant)
    : DiscreteSignalConverter(inName, inType, std::move(inChildren)), mConstant(inConstant)
{
}

bool DiscreteConstantConverter::ConnectOutputSlot(Slots& ioDestination, const std::string& inSlot)
{
    const bool connected = DiscreteSignalConverter::ConnectOutputSlot(ioDestination, inSlot);
    SignalChild(mConstant);
    return connected;
}

} // namespace Corvane::JuceCorvaneLib
