#pragma once
// Linear undo history of transactions; each transaction holds the changes recorded together
// (parameter edits, preset loads, pairs of functions). Time rules decide whether a new change
// opens a transaction or joins the last one. Undo and redo step a current transaction number;
// a change that cannot complete now is retried later on the message thread.
// Threads: message thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class UndoableChange
{
public:
    explicit UndoableChange(std::string inText = {}) : mText(std::move(inText)) {}
    virtual ~UndoableChange() = default;
    // False when the change cannot complete now and must be tried again later.
    virtual bool Redo() = 0;
    virtual bool Undo() = 0;
    virtual bool TryMerge(const UndoableChange& /*inOther*/) { return false; }
    virtual bool IsNoOp() const { return false; }
    virtual bool IsPresetChange() const { return false; }
    const std::string& GetText() const { return mText; }

protected:
    std::string mText;
};

class LambdaUndoableChange : public UndoableChange
{
public:
    LambdaUndoableChange(std::function<bool()> inRedo, std::function<bool()> inUndo, std::string inText);
    bool Redo() override { return mRedo(); }
    bool Undo() override { return mUndo(); }

private:
    std::function<bool()> mRedo;
    std::function<bool()> mUndo;
};

class UndoSystem
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnUndoHistoryChanged() = 0;
    };

    using Clock = std::function<int64_t()>;                          // monotonic nanoseconds
    using Poster = std::function<void(std::function<void()>)>;       // runs a task later on the message thread

    static constexpr int64_t kStepWindowNs = 120'000'000;
    static constexpr int64_t kClearGuardNs = 3'000'000'000;
    // The history keeps at most this many transactions; the oldest go first.
    static constexpr size_t kMaxTransactions = 500;

    UndoSystem(Clock inClock = {}, Poster inPoster = {});
    ~UndoSystem();
    UndoSystem(const UndoSystem&) = delete;
    UndoSystem& operator=(const UndoSystem&) = delete;

    void AddChange(std::unique_ptr<UndoableChange> inChange);
    void AddFunctionChange(std::function<bool()> inRedo, std::function<bool()> inUndo, const std::string& inText);
    bool IsRecordingEnabled() const { return mRecordingEnabled; }
    // Whether a change added now would be kept: not applying, recording on, outside the step
    // window and the guard after a clear.
    bool AcceptsChangesNow() const { return !IsRefusingChanges(Now()); }
    void SetRecordingEnabled(bool inEnabled) { mRecordingEnabled = inEnabled; }
    int GetCurrentTransactionNumber() const { return mCurrent; }
    int GetTransactionCount() const { return int(mTransactions.size()); }
    std::string GetTransactionName(int inIndex) const;
    bool Undo();
    bool CanUndo() const { return mCurrent > 0; }
    bool Redo();
    bool CanRedo() const { return mCurrent < GetTransactionCount(); }
    bool IsApplying() const { return mApplying; }
    void Clear();
    void GoToTransaction(int inNumber);
    void BeginNamedTransaction(const std::string& inName, int inOrder);
    void EndTransaction(bool inAllowJoin);
    void ProposeTransactionName(const std::string& inName);
    void BeginGroup() { mGroupOpen = true; }
    void TouchLastChange() { mLastAddTime = Now(); }
    bool IsGroupOpen() const { return mGroupOpen; }
    bool WasNameProposedRecently() const;
    bool WouldStartNewTransaction() const;
    void SetUndoOrder(int inOrder);

    // Edit gestures of the controller: changes made while a gesture is open join one transaction.
    // A gesture opened while no other is open starts a new transaction with its first change.
    void OpenGesture(uint32_t inParamId);
    // Ends the gesture of the id; the end of a gesture that changed something counts as its last
    // change for the time window, and transactions left empty go.
    void EndParamEdit(uint32_t inParamId);
    bool IsEditInProgress() const { return !mOpenGestures.empty(); }

    void AddListener(Listener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(Listener* inListener) { mListeners.erase(inListener); }
    size_t GetListenerCount() const { return mListeners.size(); }

private:
    struct Transaction
    {
        std::vector<std::unique_ptr<UndoableChange>> mChanges;
        int mApplied = 0;
        std::string mName;
        uint8_t mUndoOrder = 1;   // 1: last change first
    };

    int64_t Now() const { return mClock(); }
    bool IsRefusingChanges(int64_t inNow) const;
    void MergeInto(Transaction& ioTransaction, std::unique_ptr<UndoableChange> inChange);
    void RemoveEmptyTransactions();
    void EnforceBound();
    void UpdateCurrentTransactionNumber();
    void FinishStep();
    bool StepUndo();
    bool StepRedo();
    void NotifyListeners();

    Clock mClock;
    Poster mPoster;
    std::vector<std::unique_ptr<Transaction>> mTransactions;
    int mCurrent = 0;
    int mTarget = 0;
    bool mApplying = false;
    bool mRecordingEnabled = true;
    bool mGroupOpen = false;
    bool mNamedPending = false;
    uint8_t mGroupOrder = 1;
    std::string mPendingName;
    std::string mProposedName;
    bool mProposed = false;
    int64_t mProposedTime = 0;
    int64_t mLastAddTime = 0;
    int64_t mLastStepTime = 0;
    int64_t mLastClearTime = 0;
    std::set<uint32_t> mOpenGestures;
    bool mGestureOpened = false;
    std::set<Listener*> mListeners;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    // Changes with every Clear: a retry posted before it is void.
    uint64_t mStepGeneration = 0;
};

} // namespace Corvane::VodizivUdo
