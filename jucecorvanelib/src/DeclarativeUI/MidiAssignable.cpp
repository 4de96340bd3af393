#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

MidiAssignable::~MidiAssignable()
{
    Unlink();
}

void MidiAssignable::Unlink()
{
    if (mLinked != nullptr && mLinked->GetMidiAssignable() == this)
        mLinked->SetMidiAssignable(nullptr);
    mLinked = nullptr;
}

void MidiAssignable::Init(const IMidiAssignmentLookup* inLookup, SmartComponent* inParent,
                          IParameterController* inController)
{
    if (inParent == nullptr)
        throw CException("Cannot have a parent null", __FILE__, __LINE__);
    mLookup = inLookup;
    mParent = inParent;
    if (inController != nullptr)
        RefreshAssignment(inController);
}

void MidiAssignable::RefreshAssignment(IParameterController* inController)
{
    Unlink();
    mAssignable = false;
    mController = -1;
    mChannel = -1;
    if (inController == nullptr)
        return;
    mLinked = inController;
    inController->SetMidiAssignable(this);
    mAssignable = inController->IsMidiAssignable();
    if (mLookup == nullptr || !mLookup->GetAssignment(inController->GetParamId(), mController, mChannel))
    {
        mController = -1;
        mChannel = -1;
    }
    if (mAssignable && mParent != nullptr)
        mParent->repaint();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
