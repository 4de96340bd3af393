#pragma once
// ParamCopier ("param_copier"): copies and pastes the values of whole blocks of parameters. Its
// parameter list names a selection parameter per block (S_0 .. S_n-1), the first and last
// parameter of block 0 (the next blocks follow, "jump" ids apart) and the parameter that names
// the current block. "Copy" takes the selected blocks into the clipboard, "CopyAtIndex" one
// block; "Paste" writes into the current block, "PasteAtIndex" from a block on, or, with
// "paste-in-selected", into every selected block. "PasteFirst" and "PasteLast" open and close one
// named undo step around a paste. A copier of data parameters copies their bytes.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class ParamCopier : public DeclarativeUI::IViewControlled,
                    public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots
{
public:
    static constexpr uint32_t kMaxData = 1280;

    struct Flags
    {
        bool mIsData = false;
        bool mReset = false;
        bool mPasteInSelected = false;
        bool mNotEmpty = false;
    };

    // CException "[ParamCopier] invalid number of parameters :<count>" unless the list holds the
    // selectors, the first and last parameter and the current block.
    static ParamCopier* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    ParamCopier(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                const std::vector<uint32_t>& inParamIds, int32_t inSelectors, int32_t inBlockSize, Flags inFlags,
                std::string inTransactionName);
    ~ParamCopier() override;

    void ParameterValueChanged(int32_t) override {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    void CopyAtIndex(int32_t inBlock, bool inAsReset, bool inEmitVoid);
    void PasteAtIndex(int32_t inFirst, bool inEmitVoid);
    void Copy(bool inAsReset);
    void Paste();
    void PasteFirst();
    void PasteLast();
    int32_t GetCount() const { return mCount; }

private:
    struct DataEntry
    {
        std::array<uint8_t, 5120> mBytes{};
        uint32_t mLength = 0;
    };
    DeclarativeUI::IParameterController* ControllerAt(int32_t inIndex) const;
    int32_t CurrentBlockNumber() const;

    Flags mFlags;
    int32_t mSelectors;
    int32_t mBlockSize;
    std::string mTransactionName;
    std::vector<float> mValues;
    std::vector<std::unique_ptr<DataEntry>> mData;
    int32_t mCount = 0;
    DeclarativeUI::IUndoTransactions* mOpenStep = nullptr;
    DeclarativeUI::Signal<void(int)> mCopySignal, mPasteSignal;
    DeclarativeUI::Signal<void()> mCopySignalVoid, mPasteSignalVoid;
};

} // namespace Corvane::JuceCorvaneLib
