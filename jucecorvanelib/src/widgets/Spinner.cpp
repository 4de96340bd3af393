/*
 * Rotates a text drawable by a fixed step on each timer tick. Create turns the period into mStep,
 * the one stored form of the speed. SetSpinning and visibilityChanged start and stop the timer,
 * and Turn advances the angle, which is kept in the text drawable and not in a member here.
 */
#include "jucecorvanelib/src/widgets/Spinner.h"

#include "basictools/XMLUtils.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
// 2 pi radians a turn over the 20 ms ticks of a period: 2 pi x 20 / (period x 1000).
constexpr double kFortyPi = 125.66370614359172;
constexpr double kSpinnerTwoPi = 6.283185307179586;
} // namespace

Spinner* Spinner::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto* spinning = XMLUtils::FindAttribute("spinning", inNode, style);
    const bool spin = spinning == nullptr || xml_tools::ParseBool(XMLUtils::AttributeText(spinning), "spinner", "spinning");
    const auto* period = XMLUtils::FindAttribute("period", inNode, style);
    ::XMLUtils::CheckRequiredAttribute(period, __FILE__, __LINE__, "period", "");
    auto spinner = std::make_unique<Spinner>(
        inName, float(VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(period), ioShared.mDoubleConstants)));
    spinner->SetSpinning(spin);
    return spinner.release();
}

// A period of 1 gives a step of 125.66 / 1000, about 0.1257 radians, so 50 ticks of 20 ms make one
// turn.
Spinner::Spinner(const std::string& inName, float inPeriod)
    : SmartComponent(inName), mStep(float(kFortyPi / double(inPeriod * 1000.0f)))
{
    RegisterSlot<void(int)>("SetSpinning", DeclarativeUI::e_void_int, [this](int inValue) { SetSpinning(inValue != 0); });
}

Spinner::~Spinner()
{
    stopTimer();
}

// Inverts the constructor's formula: a step of 0.1257 gives a period of 1 again.
float Spinner::CopyPeriod() const
{
    return float(kFortyPi / (1000.0 * double(mStep)));
}

float Spinner::GetAngle() const
{
    return GetDrawable().mText.GetRotation();
}

void Spinner::SetAngle(float inRadians)
{
    TextDrawable& text = GetDrawable().mText;
    text.SetRotation(inRadians);
    text.SetRotationStyle(TextDrawable::Rotation::Centre);
}

void Spinner::SetSpinning(bool inSpinning)
{
    mSpinning = inSpinning;
    if (!mSpinning)
    {
        stopTimer();
        SetAngle(0.0f);
        repaint();
        return;
    }
    // A running timer is left alone, since starting it again would restart its current interval.
    if (isVisible() && !isTimerRunning())
        startTimer(kTickMs);
}

void Spinner::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (mSpinning && isShowing())
        startTimer(kTickMs);
    else
        stopTimer();
}

void Spinner::Turn()
{
    // The remainder keeps the angle below one turn, so float precision does not fade over a long
    // run: 6.25 + 0.1257 becomes about 0.0925.
    SetAngle(float(std::fmod(double(GetAngle()) + double(mStep), kSpinnerTwoPi)));
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
