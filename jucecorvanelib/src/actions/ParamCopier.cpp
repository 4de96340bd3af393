/*
 * Moves blocks of parameter values, or of data bytes, through a clipboard held in this object.
 * Create expands the short id list of the node into a flat one: the selection parameters, then the
 * parameters of every block in turn, then the current-block parameter; all index arithmetic here
 * relies on that order. Copying appends entries at mCount, so a new copy has to set mCount to 0
 * first, and pasting derives the number of copied blocks from mCount. Signals report each block,
 * and a void signal the whole operation.
 */
#include "jucecorvanelib/src/actions/ParamCopier.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"

#include <cstring>

namespace Corvane::JuceCorvaneLib
{

ParamCopier* ParamCopier::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
    const int32_t selectors = ParameterEdits::RawInteger(inNode, "selectors_count", 0);
    const int32_t jump = ParameterEdits::RawInteger(inNode, "jump", 0);
    // A negative count, or a last parameter before the first, describes no blocks.
    if (selectors < 0 || int64_t(selectors) + 3 != int64_t(ids.size()) ||
        int64_t(ids[size_t(selectors) + 1]) + 1 < int64_t(ids[size_t(selectors)]))
        throw CException("[ParamCopier] invalid number of parameters :" + std::to_string(ids.size()), "Create", __LINE__);
    Flags flags;
    flags.mIsData = ParameterEdits::RawFlag(inNode, "is_data");
    flags.mReset = ParameterEdits::RawFlag(inNode, "reset");
    flags.mPasteInSelected = ParameterEdits::RawFlag(inNode, "paste-in-selected");
    flags.mNotEmpty = ParameterEdits::RawFlag(inNode, "not-empty");
    const std::string transaction = ParameterEdits::RawText(inNode, "transaction_name").value_or("");

    const uint32_t first = ids[size_t(selectors)], last = ids[size_t(selectors) + 1];
    // The last parameter is included, so 100 to 103 is a block of 4. A last id just one below the
    // first passes the check above and gives size 0, for which the paste methods write nothing.
    const int32_t blockSize = int32_t(last + 1 - first);
    std::vector<uint32_t> expanded(ids.begin(), ids.begin() + selectors);
    // With selection parameters 10 and 11, a block of 100 to 103, jump 2 and current-block
    // parameter 50, block 1 starts at 100 + 1 * (4 + 2) = 106, and the list becomes 10, 11, 100 to
    // 103, 106 to 109, 50.
    for (int32_t b = 0; b < selectors; ++b)
        for (int32_t k = 0; k < blockSize; ++k)
            expanded.push_back(first + uint32_t(b * (blockSize + jump) + k));
    expanded.push_back(ids.back());
    return new ParamCopier(inName, ioShared.mParamControllerGenerator, expanded, selectors, blockSize, flags, transaction);
}

ParamCopier::ParamCopier(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         const std::vector<uint32_t>& inParamIds, int32_t inSelectors, int32_t inBlockSize, Flags inFlags,
                         std::string inTransactionName)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inName), mFlags(inFlags),
      mSelectors(inSelectors), mBlockSize(inBlockSize), mTransactionName(std::move(inTransactionName))
{
    using DeclarativeUI::e_void_int;
    using DeclarativeUI::e_void_void;
    RegisterSignal("CopySignal", e_void_int, &mCopySignal);
    RegisterSignal("PasteSignal", e_void_int, &mPasteSignal);
    RegisterSignal("CopySignalVoid", e_void_void, &mCopySignalVoid);
    RegisterSignal("PasteSignalVoid", e_void_void, &mPasteSignalVoid);
    RegisterSlot<void()>("Copy", e_void_void, [this] { Copy(mFlags.mReset); });
    RegisterSlot<void()>("CopyAsReset", e_void_void, [this] { Copy(true); });
    RegisterSlot<void()>("Paste", e_void_void, [this] { Paste(); });
    RegisterSlot<void()>("PasteFirst", e_void_void, [this] { PasteFirst(); });
    RegisterSlot<void()>("PasteLast", e_void_void, [this] { PasteLast(); });
    RegisterSlot<void(int)>("CopyAtIndex", e_void_int, [this](int inBlock) {
        // CopyAtIndex appends, so without this the block would land behind the previous copy.
        mCount = 0;
        CopyAtIndex(inBlock, mFlags.mReset, true);
    });
    RegisterSlot<void(int)>("CopyAtIndexAsReset", e_void_int, [this](int inBlock) {
        mCount = 0;
        CopyAtIndex(inBlock, true, true);
    });
    RegisterSlot<void(int)>("PasteAtIndex", e_void_int, [this](int inBlock) { PasteAtIndex(inBlock, true); });
    // Room for every block at once, the most that Copy can collect. Only one of mData and mValues
    // is filled, which lets CopyAtIndex use the sum of their sizes as the capacity.
    const size_t entries = size_t(inSelectors) * size_t(std::max(inBlockSize, 0));
    if (mFlags.mIsData)
        for (size_t i = 0; i < entries; ++i)
            mData.push_back(std::make_unique<DataEntry>());
    else
        mValues.assign(entries, 0.0f);
}

ParamCopier::~ParamCopier()
{
    // Closes a step that PasteFirst opened and no PasteLast has ended, so that it does not stay
    // open after this object is gone.
    if (mOpenStep != nullptr)
        mOpenStep->EndTransaction();
}

DeclarativeUI::IParameterController* ParamCopier::ControllerAt(int32_t inIndex) const
{
    return ParameterEdits::ControllerAt(*this, inIndex);
}

// Appends one block to the clipboard at mCount. A missing controller, one of the wrong kind, a
// full clipboard or oversized data ends the copy before either signal is sent.
void ParamCopier::CopyAtIndex(int32_t inBlock, bool inAsReset, bool inEmitVoid)
{
    // A block outside the list would read other parameters.
    if (inBlock < 0 || inBlock >= mSelectors)
        return;
    for (int32_t k = 0; k < mBlockSize; ++k)
    {
        // Skips the selection parameters and the earlier blocks: with 2 selectors and blocks of 4,
        // block 1 starts at list index 1 * 4 + 2 = 6.
        DeclarativeUI::IParameterController* controller = ControllerAt(inBlock * mBlockSize + mSelectors + k);
        if (controller == nullptr || controller->IsDataParameter() != mFlags.mIsData || size_t(mCount) >= mValues.size() + mData.size())
            return;
        // Copying as reset matters for values only: a resettable parameter gives its default, any
        // other its current value. Data is copied as it is.
        if (mFlags.mIsData)
        {
            const DeclarativeUI::DataBlock data = controller->GetData();
            // The limit of 1280 bytes lies below the 5120 an entry can hold, so the memcpy below
            // stays inside the entry.
            if (data.mSize > kMaxData)
            {
                CLOG("parameters", 4, "[Param Copier] : param data is bigger than max allowed : ", data.mSize);
                return;
            }
            DataEntry& entry = *mData[size_t(mCount)];
            if (data.mData != nullptr)
                std::memcpy(entry.mBytes.data(), data.mData, data.mSize);
            entry.mLength = data.mData != nullptr ? data.mSize : 0;
        }
        else
            mValues[size_t(mCount)] = inAsReset && ParameterEdits::IsResettable(*controller) ? controller->GetDefaultValue()
                                                                                                  : controller->GetValue();
        ++mCount;
    }
    mCopySignal(inBlock);
    if (inEmitVoid)
        mCopySignalVoid();
}

// Packs the selected blocks together without gaps: with blocks of 4, selecting 0 and 2 fills
// entries 0 to 3 and 4 to 7. The void signal is held back per block and sent once at the end, even
// when nothing was selected.
void ParamCopier::Copy(bool inAsReset)
{
    mCount = 0;
    for (int32_t i = 0; i < mSelectors; ++i)
        if (const DeclarativeUI::IParameterController* selection = ControllerAt(i); selection != nullptr && selection->GetValue() == 1.0f)
            CopyAtIndex(i, inAsReset, false);
    mCopySignalVoid();
}

// Without paste-in-selected, the copied blocks go to consecutive blocks from inFirst on: two
// copied blocks pasted at 1 fill blocks 1 and 2, and what would pass the last block is dropped.
// With it, inFirst is ignored and each selected block receives the first copied block, as source
// stays 0.
void ParamCopier::PasteAtIndex(int32_t inFirst, bool inEmitVoid)
{
    if (mSelectors > 0 && mBlockSize > 0)
    {
        const int32_t copied = mCount / mBlockSize;
        for (int32_t i = 0; i < mSelectors; ++i)
        {
            int32_t source = 0;
            if (mFlags.mPasteInSelected)
            {
                const DeclarativeUI::IParameterController* selection = ControllerAt(i);
                if (selection == nullptr || selection->GetValue() == 0.0f)
                    continue;
            }
            else
            {
                if (i < inFirst)
                    continue;
                if (i >= inFirst + copied)
                    break;
                source = i - inFirst;
            }
            for (int32_t k = 0; k < mBlockSize; ++k)
            {
                const size_t entry = size_t(source * mBlockSize + k);
                const uint32_t target = GetParamIdFromIdx(mSelectors + i * mBlockSize + k);
                if (mFlags.mIsData)
                    ParameterEdits::WriteData(*this, target, {mData[entry]->mBytes.data(), mData[entry]->mLength}, true);
                else
                    ParameterEdits::WriteValue(*this, target, true, mValues[entry]);
            }
            mPasteSignal(i);
        }
    }
    if (inEmitVoid)
        mPasteSignalVoid();
}

// Gives the block number counted from 1, where 0 stands for no block. The parameter read is the
// last in the list. With not-empty, value index 0 is already block 1; otherwise index 0 is the
// empty item. A missing controller counts as index 0.
int32_t ParamCopier::CurrentBlockNumber() const
{
    const DeclarativeUI::IParameterController* current = ControllerAt(mSelectors + mSelectors * mBlockSize);
    return (current != nullptr ? ParameterEdits::ValueIndex(*current) : 0) + (mFlags.mNotEmpty ? 1 : 0);
}

void ParamCopier::Paste()
{
    // Less than one full block in the clipboard leaves the parameters alone and sends no signal.
    if (mBlockSize <= 0 || mCount < mBlockSize)
        return;
    // Block -1 (the empty item of the current block) is no block.
    if (const int32_t target = CurrentBlockNumber() - 1; target >= 0)
        PasteAtIndex(target, false);
    mPasteSignalVoid();
}

void ParamCopier::PasteFirst()
{
    DeclarativeUI::IUndoTransactions* undo =
        mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions() : nullptr;
    // Opens a step only when none is open, here or elsewhere, so steps never nest.
    if (undo != nullptr && mOpenStep == nullptr && !undo->IsTransactionOpen())
    {
        std::string label = mTransactionName.empty() ? mName : mTransactionName;
        // Only a configured transaction name has its first @ replaced, by the current block
        // number: "Paste @" becomes "Paste 3" for block 3. The fallback to mName is used
        // unchanged.
        if (const size_t at = label.find('@'); !mTransactionName.empty() && at != std::string::npos)
            label.replace(at, 1, std::to_string(CurrentBlockNumber()));
        undo->BeginTransaction(label);
        mOpenStep = undo;
    }
    Paste();
}

void ParamCopier::PasteLast()
{
    // The paste comes before the close so that its writes still fall inside the step.
    Paste();
    // Only the step this copier opened: one opened elsewhere stays its owner's to close.
    if (mOpenStep != nullptr)
        mOpenStep->EndTransaction();
    mOpenStep = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
