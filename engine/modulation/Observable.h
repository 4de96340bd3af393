/*
 * Wraps a module class so that both parameter setters first write through the base and then call
 * the linked listeners. The links live inside the listeners themselves, so adding and removing
 * needs no memory. A listener must be removed before it is destroyed, while the module unlinks
 * those that remain when it goes.
 */
#pragma once
// A module whose parameter writes are reported to registered listeners (an intrusive list the
// module does not own). Notifications are synchronous, on the audio thread, from inside the
// writes: listeners must not block or allocate.

#include "engine/framework/ModuleParam.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::dsp {

template <class Base>
class Observable : public Base
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnParameterChanged(uint32_t index, float normalized) = 0;

        Listener* mNext = nullptr;
        Observable* mObserved = nullptr;
    };

    using Base::Base;

    ~Observable() override { UnlinkAll(); }

    void AddListener(Listener& l)
    {
        // New listeners go to the front and are called first. The listener must not be linked
        // already, because its single mNext is overwritten here.
        l.mNext = mListeners;
        l.mObserved = this;
        mListeners = &l;
    }

    void RemoveListener(Listener& l)
    {
        // Walking the links rather than the nodes lets the head be removed like the others; an
        // unknown listener changes nothing.
        for (Listener** p = &mListeners; *p != nullptr; p = &(*p)->mNext)
            if (*p == &l)
            {
                *p = l.mNext;
                l.mNext = nullptr;
                l.mObserved = nullptr;
                return;
            }
    }

    bool SetParameterValue(uint32_t index, float normalized) override
    {
        Base::SetParameterValue(index, normalized);
        Notify(index, normalized);
        return true;
    }

    bool SetParameterPlainValue(uint32_t index, float plain) override
    {
        const bool ok = Base::SetParameterPlainValue(index, plain);
        // Listeners take normalized values, so the stored result is read back after the write.
        if (ok && mListeners != nullptr)
            Notify(index, this->mParams[index].GetNormalizedValue());
        return ok;
    }

protected:
    void UnlinkAll()
    {
        while (mListeners != nullptr)
        {
            Listener* l = mListeners;
            mListeners = l->mNext;
            l->mNext = nullptr;
            l->mObserved = nullptr;
        }
    }

    void Notify(uint32_t index, float normalized)
    {
        // mNext is read after the call, so a listener must not unlink itself from inside it.
        for (Listener* l = mListeners; l != nullptr; l = l->mNext)
            l->OnParameterChanged(index, normalized);
    }

    Listener* mListeners = nullptr;
};

} // namespace Corvane::dsp
