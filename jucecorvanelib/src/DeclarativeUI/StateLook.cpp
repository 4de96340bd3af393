#include "jucecorvanelib/src/DeclarativeUI/StateLook.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

ADrawable& StateLook::Get()
{
    if (mLook == nullptr)
    {
        mLook = std::make_unique<ADrawable>();
        mLook->SetParent(mParentState != nullptr ? &mParentState->Get() : mParent);
        if (mHandler != nullptr)
            mLook->SetRepaintHandler(mHandler);
        if (mBounds.has_value())
            mLook->SetBounds(*mBounds);
    }
    return *mLook;
}

const ADrawable* StateLook::ReadParent() const
{
    if (mParentState == nullptr)
        return mParent;
    if (const ADrawable* made = mParentState->Find())
        return made;
    return mParentState->ReadParent();
}

const ADrawable& StateLook::Read() const
{
    if (mLook != nullptr)
        return *mLook;
    // Made afresh at each read (nothing but optional settings: no allocation), so that it holds
    // nothing of an earlier read. Not thread-local: a module whose thread-locals have destructors
    // is never unloaded, and looks are read on the message thread (or under its lock).
    static std::optional<ADrawable> empty;
    empty.emplace();
    empty->SetParent(const_cast<ADrawable*>(ReadParent()));
    if (mBounds.has_value())
        empty->SetBounds(*mBounds);
    return *empty;
}

void StateLook::SetBounds(const juce::Rectangle<float>& inBounds)
{
    mBounds = inBounds;
    if (mLook != nullptr)
        mLook->SetBounds(inBounds);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
