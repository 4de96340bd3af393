/*
 * Keeps a linear history of transactions, each a list of changes, with mCurrent as the number of
 * transactions in effect. AddChange either joins a change to the latest transaction or cuts off
 * the redo tail and starts a new one, guided by groups, names, gestures and time. Undo and Redo
 * set mTarget and walk mCurrent towards it; a change that answers false pauses the walk, which is
 * retried through the poster. While mApplying is set, new changes and new walks are refused.
 */
#include "vodizivudo/src/VST3/UndoSystem.h"

#include "basictools/Log.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

LambdaUndoableChange::LambdaUndoableChange(std::function<bool()> inRedo, std::function<bool()> inUndo,
                                           std::string inText)
    : UndoableChange(std::move(inText)), mRedo(std::move(inRedo)), mUndo(std::move(inUndo))
{
}

UndoSystem::UndoSystem(Clock inClock, Poster inPoster) : mClock(std::move(inClock)), mPoster(std::move(inPoster))
{
    // A clock passed in must count nanoseconds too, as the time windows are compared with its
    // values.
    if (!mClock)
        mClock = [] {
            return int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
        };
}

UndoSystem::~UndoSystem()
{
    *mAlive = false;
}

// The window after the last step keeps late changes from a walk just finished out of the history;
// the guard after a clear does the same for the emptied one.
bool UndoSystem::IsRefusingChanges(int64_t inNow) const
{
    return mApplying || inNow - mLastStepTime < kStepWindowNs || !mRecordingEnabled ||
           inNow - mLastClearTime < kClearGuardNs;
}

void UndoSystem::AddFunctionChange(std::function<bool()> inRedo, std::function<bool()> inUndo,
                                   const std::string& inText)
{
    AddChange(std::make_unique<LambdaUndoableChange>(std::move(inRedo), std::move(inUndo), inText));
}

void UndoSystem::AddChange(std::unique_ptr<UndoableChange> inChange)
{
    const int64_t now = Now();
    // A refused change returns before anything is touched: the redo tail, the add time and a
    // proposed name survive it.
    if (!inChange || IsRefusingChanges(now))
        return;
    // The join test needs the time of the add before this one, so it is saved before being
    // overwritten.
    const int64_t previousAdd = mLastAddTime;
    mLastAddTime = now;
    // A proposed name forces a new transaction and is used up by this add; an expired one is
    // discarded as well.
    if (WasNameProposedRecently())
    {
        mNamedPending = true;
        mPendingName = mProposedName;
    }
    mProposed = false;

    // Joining needs nothing to redo and no pending name, plus an open group, a recent add or a
    // running gesture. In a drag begun long after the last add, the first change starts a
    // transaction and the following ones join it.
    const bool join = CanUndo() && !CanRedo() && !mNamedPending &&
                      (mGroupOpen || now - previousAdd < kStepWindowNs || (!mOpenGestures.empty() && !mGestureOpened));
    if (join)
        MergeInto(*mTransactions[size_t(mCurrent - 1)], std::move(inChange));
    else
    {
        // Recording after an undo discards what could have been redone; at the end of the history
        // this erases nothing.
        mTransactions.erase(mTransactions.begin() + mCurrent, mTransactions.end());
        auto transaction = std::make_unique<Transaction>();
        transaction->mName = mPendingName;
        transaction->mUndoOrder = mGroupOpen ? mGroupOrder : 1;
        MergeInto(*transaction, std::move(inChange));
        mTransactions.push_back(std::move(transaction));
        mCurrent = GetTransactionCount();
        mNamedPending = false;
        mPendingName.clear();
        EnforceBound();
    }
    mGestureOpened = false;
    // A merge may have cancelled the last change of a transaction, leaving it empty.
    RemoveEmptyTransactions();
    NotifyListeners();
}

void UndoSystem::MergeInto(Transaction& ioTransaction, std::unique_ptr<UndoableChange> inChange)
{
    auto& changes = ioTransaction.mChanges;
    bool merged = false;
    // Goes from newest to oldest, and the first change that accepts the new one absorbs it.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        if ((*it)->TryMerge(*inChange))
        {
            merged = true;
            // std::next(it).base() is the forward iterator to the same element. Erasing
            // invalidates the loop's iterators, so the break must follow.
            if ((*it)->IsNoOp())
                changes.erase(std::next(it).base());
            break;
        }
    if (!merged)
        changes.push_back(std::move(inChange));
    // mApplied counts the changes in effect; a change being recorded has already happened, so the
    // whole transaction counts.
    ioTransaction.mApplied = int(changes.size());
}

void UndoSystem::EnforceBound()
{
    if (mTransactions.size() <= kMaxTransactions)
        return;
    // Drops the oldest transactions and lowers mCurrent by as many, so it still points at the same
    // one.
    const size_t excess = mTransactions.size() - kMaxTransactions;
    mTransactions.erase(mTransactions.begin(), mTransactions.begin() + std::ptrdiff_t(excess));
    mCurrent = std::max(0, mCurrent - int(excess));
}

void UndoSystem::RemoveEmptyTransactions()
{
    // During a gesture an emptied transaction is kept, so a drag that returns to its start value
    // and moves on can still join it.
    if (!mOpenGestures.empty())
        return;
    // Counted before the erase, since only transactions before mCurrent shift it: with mCurrent 3
    // and the second one empty, it becomes 2.
    int emptyBeforeCurrent = 0;
    for (int i = 0; i < mCurrent; ++i)
        if (mTransactions[size_t(i)]->mChanges.empty())
            ++emptyBeforeCurrent;
    const size_t before = mTransactions.size();
    mTransactions.erase(std::remove_if(mTransactions.begin(), mTransactions.end(),
                                       [](const auto& t) { return t->mChanges.empty(); }),
                        mTransactions.end());
    mCurrent -= emptyBeforeCurrent;
    if (mTransactions.size() != before)
        NotifyListeners();
}

std::string UndoSystem::GetTransactionName(int inIndex) const
{
    if (inIndex == 0)
        return "Initial State";
    if (inIndex < 0 || inIndex > GetTransactionCount())
        return {};
    // Numbers start at 1 here because 0 is the state before any transaction.
    const Transaction& transaction = *mTransactions[size_t(inIndex - 1)];
    if (!transaction.mName.empty())
        return transaction.mName;
    if (transaction.mChanges.empty())
        return "<Empty Transaction>";
    std::string name;
    for (const auto& change : transaction.mChanges)
        name += (name.empty() ? "" : " | ") + change->GetText();
    return name;
}

bool UndoSystem::Undo()
{
    if (!CanUndo())
        return false;
    // True tells that there was something to undo, not that the walk is complete: it may be
    // waiting for a retry.
    GoToTransaction(mCurrent - 1);
    return true;
}

bool UndoSystem::Redo()
{
    if (!CanRedo())
        return false;
    GoToTransaction(mCurrent + 1);
    return true;
}

void UndoSystem::Clear()
{
    // Refuses changes that destroying the transactions might trigger.
    mApplying = true;
    mTransactions.clear();
    mApplying = false;
    // A step waiting for a retry has nothing left to step through.
    ++mStepGeneration;
    mTarget = 0;
    mCurrent = 0;
    mLastClearTime = Now();
    NotifyListeners();
}

void UndoSystem::GoToTransaction(int inNumber)
{
    if (inNumber < 0 || inNumber > GetTransactionCount() || mApplying)
        return;
    mTarget = inNumber;
    mApplying = true;
    UpdateCurrentTransactionNumber();
}

// The pending name makes the next add open a new transaction; that add clears it, and the open
// group then lets later adds join.
void UndoSystem::BeginNamedTransaction(const std::string& inName, int inOrder)
{
    mGroupOpen = true;
    mNamedPending = true;
    mGroupOrder = uint8_t(inOrder);
    mPendingName = inName;
    mProposed = false;
}

void UndoSystem::EndTransaction(bool inAllowJoin)
{
    mGroupOpen = false;
    // Without joining, the flag stays set with an empty name, so the next change starts a separate
    // unnamed transaction.
    mNamedPending = !inAllowJoin;
    mPendingName.clear();
}

void UndoSystem::ProposeTransactionName(const std::string& inName)
{
    if (mGroupOpen)
        return;
    mProposedName = inName;
    mProposedTime = Now();
    mProposed = true;
}

bool UndoSystem::WasNameProposedRecently() const
{
    return mProposed && Now() - mProposedTime < kStepWindowNs;
}

// Answers from the stored state without recording anything, using the same windows and gesture
// flags as AddChange; a proposed name is not looked at.
bool UndoSystem::WouldStartNewTransaction() const
{
    const int64_t now = Now();
    if (IsRefusingChanges(now))
        return false;
    if (!CanUndo() || CanRedo() || mNamedPending)
        return true;
    if (mGroupOpen)
        return false;
    return now - mLastAddTime >= kStepWindowNs && (mOpenGestures.empty() || mGestureOpened);
}

void UndoSystem::SetUndoOrder(int inOrder)
{
    if (IsRefusingChanges(Now()))
        return;
    // Before the group's first change no transaction exists for it yet, so the order waits in
    // mGroupOrder, which AddChange copies.
    if (mNamedPending)
        mGroupOrder = uint8_t(inOrder);
    else if (!mTransactions.empty())
        mTransactions.back()->mUndoOrder = uint8_t(inOrder);
}

void UndoSystem::OpenGesture(uint32_t inParamId)
{
    // Only the first of overlapping gestures sets the flag, so a second parameter grabbed
    // meanwhile does not split the transaction.
    if (mOpenGestures.empty())
        mGestureOpened = true;
    mOpenGestures.insert(inParamId);
}

void UndoSystem::EndParamEdit(uint32_t inParamId)
{
    mOpenGestures.erase(inParamId);
    // The flag is still set when the gesture recorded nothing. Otherwise the join window runs from
    // the gesture's end rather than from its last change.
    if (!mGestureOpened)
        mLastAddTime = Now();
    RemoveEmptyTransactions();
}

namespace
{
// Index of a transaction's change at undo position `inStep` (0 = first change undone).
size_t UndoIndex(uint8_t inOrder, size_t inCount, size_t inStep)
{
    // For three changes, order 1 undoes 2, 1, 0; another order undoes 0, 1, 2.
    return inOrder == 1 ? inCount - 1 - inStep : inStep;
}
} // namespace

bool UndoSystem::StepUndo()
{
    // A preset load restores whole parameter sets: changes recorded after it inside the range
    // need not be undone one by one.
    for (int k = mTarget; k < mCurrent; ++k)
    {
        Transaction& transaction = *mTransactions[size_t(k)];
        const size_t count = transaction.mChanges.size();
        // Ends up as the last preset change in undo order within the oldest transaction of the
        // range that has one.
        int presetStep = -1;
        for (size_t step = 0; step < count; ++step)
            if (transaction.mChanges[UndoIndex(transaction.mUndoOrder, count, step)]->IsPresetChange())
                presetStep = int(step);
        if (presetStep < 0)
            continue;
        // With 4 changes and the preset at step 2, mApplied becomes 2, so the loop below starts at
        // step 4 - 2 = 2 and passes over steps 0 and 1.
        transaction.mApplied = int(count) - presetStep;
        for (int later = k + 1; later < mCurrent; ++later)
            mTransactions[size_t(later)]->mApplied = 0;
        mCurrent = k + 1;
        break;
    }
    while (mTarget < mCurrent)
    {
        Transaction& transaction = *mTransactions[size_t(mCurrent - 1)];
        const size_t count = transaction.mChanges.size();
        while (transaction.mApplied > 0)
        {
            const size_t step = count - size_t(transaction.mApplied);
            // mApplied is lowered only after success; without a preset change in the range, a
            // retry therefore resumes at this same change.
            if (!transaction.mChanges[UndoIndex(transaction.mUndoOrder, count, step)]->Undo())
                return false;
            --transaction.mApplied;
        }
        mLastStepTime = Now();
        --mCurrent;
    }
    return true;
}

bool UndoSystem::StepRedo()
{
    // Searches back from the target: the latest preset load makes redoing what precedes it
    // unnecessary.
    for (int k = mTarget - 1; k >= mCurrent; --k)
    {
        Transaction& transaction = *mTransactions[size_t(k)];
        int presetIndex = -1;
        for (size_t i = 0; i < transaction.mChanges.size(); ++i)
            if (transaction.mChanges[i]->IsPresetChange())
                presetIndex = int(i);
        if (presetIndex < 0)
            continue;
        // With the preset at index 3 of 5, three changes count as applied and redo runs indexes 3
        // and 4.
        transaction.mApplied = presetIndex;
        for (int earlier = mCurrent; earlier < k; ++earlier)
            mTransactions[size_t(earlier)]->mApplied = int(mTransactions[size_t(earlier)]->mChanges.size());
        mCurrent = k;
        break;
    }
    while (mCurrent < mTarget)
    {
        Transaction& transaction = *mTransactions[size_t(mCurrent)];
        while (transaction.mApplied < int(transaction.mChanges.size()))
        {
            if (!transaction.mChanges[size_t(transaction.mApplied)]->Redo())
                return false;
            ++transaction.mApplied;
        }
        mLastStepTime = Now();
        ++mCurrent;
    }
    return true;
}

void UndoSystem::UpdateCurrentTransactionNumber()
{
    bool done = false;
    try
    {
        // A target equal to mCurrent goes to StepRedo, whose loops then do nothing, and the walk
        // ends at once.
        done = mTarget < mCurrent ? StepUndo() : StepRedo();
    }
    catch (...)
    {
        // A change that throws ends the step where it stopped: the history stays usable.
        FinishStep();
        throw;
    }
    if (!done)
    {
        mLastStepTime = Now();
        if (mPoster)
        {
            // The posted call may run after this object is gone or after Clear. The weak pointer
            // covers the first case, and the generation number the second, even if a new walk has
            // begun.
            std::weak_ptr<bool> alive = mAlive;
            mPoster([this, alive, generation = mStepGeneration] {
                if (!alive.lock() || generation != mStepGeneration || !mApplying)
                    return;
                try
                {
                    UpdateCurrentTransactionNumber();
                }
                catch (const std::exception& error)
                {
                    // The failed call has already ended the walk before rethrowing, so only the
                    // log line is left to do here.
                    CLOG("internal", 4, "[UndoSystem] undo step failed: ", error.what());
                }
            });
            // Leaves mApplying set on purpose: the walk is still open until the retry finishes it.
            return;
        }
    }
    FinishStep();
}

void UndoSystem::FinishStep()
{
    // Without a message thread to retry on, the step ends where it stopped.
    mTarget = mCurrent;
    mApplying = false;
    NotifyListeners();
}

void UndoSystem::NotifyListeners()
{
    // Iterates over a copy, so a callback may add or remove listeners without invalidating the
    // loop.
    const std::set<Listener*> listeners = mListeners;
    for (Listener* listener : listeners)
        listener->OnUndoHistoryChanged();
}

} // namespace Corvane::VodizivUdo
