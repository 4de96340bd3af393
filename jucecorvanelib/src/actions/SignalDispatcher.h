#pragma once
// SignalDispatcher ("signal_dispatcher"): fans one slot of its own (its mode, "slot_transfered")
// out to an ordered list of children, each a slot of a component or of an earlier action. By mode
// a call goes to the child an index names, to the first child with an index added, to every child,
// through a table of indexes ("arguments"), with its arguments dropped, or into an And/Or gate of
// "nb-generated-slots" inputs whose result goes to the children.
//
// Each child with a target gets a signal of the mode's children's signature, registered as "__1",
// "__2" ... (placeholders skipped) and connected to the child's slot (adapter arguments allowed).
// Nothing is emitted while "Enable" holds 0 or less; the values the broadcast modes store are
// stored all the same and "Reemit" sends the latest again.
//
// A programmatic user (the modulation manager) constructs, adds its targets, then calls
// CheckAndRecordSlots once.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class SignalDispatcher : public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::Slots,
                         public DeclarativeUI::Signals
{
public:
    struct DispatchChild
    {
        DeclarativeUI::Slots* mTarget = nullptr;   // null for a placeholder
        std::string mTitle;
        std::string mSlot;
        // The connected signal (a Signal<Sig> of the mode's children's signature); null for a
        // placeholder, before the connection and after a failed one.
        std::shared_ptr<void> mSignal;
    };

    // CException for the refusals of the declaration and of CheckAndRecordSlots.
    static SignalDispatcher* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared);
    // "arguments" as the attribute splits it: every text between commas, one leading comma ignored.
    static std::vector<std::string> SplitArguments(const std::string& inText);

    SignalDispatcher(const std::string& inName, const std::string& inMode, uint32_t inGeneratedSlots,
                     const std::vector<std::string>& inArguments);
    ~SignalDispatcher() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    // A null target makes a placeholder, which holds its index free.
    void AddTarget(DeclarativeUI::Slots* inTarget, const std::string& inTitle, const std::string& inSlot);
    // Checks the configuration against the mode, connects the children and registers the mode's
    // slots; CException for a refusal or a failed connection.
    void CheckAndRecordSlots();
    void SendToAllChildren(const std::string& inText);
    void SendToAllChildren(const char* inText) { SendToAllChildren(std::string(inText)); }
    // For the modes whose children take () or (int).
    void SendToAllChildren();
    void SendToAllChildren(int inValue);
    void SendToAllChildren(const std::string& inText, int inValue);

    const std::string& GetMode() const { return mMode; }
    uint32_t GetGeneratedSlotCount() const { return mGeneratedSlots; }
    const std::vector<std::string>& GetArguments() const { return mArguments; }
    const std::vector<DispatchChild>& GetChildren() const { return mChildren; }
    bool IsEnabled() const { return mEnabled; }
    bool mAlwaysEvaluate = false;

private:
    // The one signal signature the mode sends its children.
    template <class Sig>
    void ConnectChildren();
    template <class Sig, class... Args>
    void EmitTo(size_t inChild, Args&&... inArgs);
    template <class Sig, class... Args>
    void EmitToAll(Args&&... inArgs);
    template <class Sig>
    void Register(const std::string& inName, std::function<Sig> inSlot);

    void CheckNoArguments() const;
    void CheckAtMostOneChild() const;
    void CheckTable() const;
    void RecordTransfert();
    void RecordAddIdx();
    void RecordSignalAll();
    void RecordGate(bool inAnd, bool inVoid);
    void RecordReindex();
    void RecordDrop();
    // Sets gate input i and emits the result when it changed (or always, mAlwaysEvaluate).
    void SetGateInput(uint32_t inIndex, int32_t inValue, bool inAnd, bool inVoid);
    // The table item at the index, for the Reindex slots: false when nothing is to be emitted
    // (the underscore, or an index outside the table or no child, which is logged).
    bool ReindexValue(int inIndex, int32_t& outValue, const char* inModeText) const;

    std::string mMode;
    uint32_t mGeneratedSlots;
    bool mEnabled = true;
    std::vector<std::string> mArguments;
    std::vector<DispatchChild> mChildren;
    std::vector<int32_t> mGateInputs;   // the inputs, then the last result (kNoResult before the first)
    // Signals of failed connections: their "__" entries stay registered until the dispatcher goes.
    std::vector<std::shared_ptr<void>> mRetiredSignals;

    int32_t mLastInt = 0;
    std::string mLastString;
    std::string mLastStringIntText;
    int32_t mLastStringIntValue = 0;
    double mLastDoubleA = 0.0;
    double mLastDoubleB = 0.0;
    double mLastDouble = 0.0;
    bool mHasLastValue = false;
};

} // namespace Corvane::JuceCorvaneLib
