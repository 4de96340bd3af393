// The editor's undo and redo keys in the standalone application: which keys step the history,
// the notice the message bar shows for the transaction that goes, and keys left to the host in a
// plug-in.
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/AutoScrollLabel.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/EditorUndoKeys.h"
#include "vodizivudo/src/VST3/UndoSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::VodizivUdo;

namespace
{

constexpr int64_t kSecond = 1'000'000'000;
const juce::ModifierKeys kCtrl(juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kCtrlShift(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);

// A history of two named transactions ("Cutoff" sets 1, "Resonance" sets 2) and a view's message
// bar writing into its description label.
class EditorUndoKeys : public Corvane::Test::UiTest
{
protected:
    EditorUndoKeys()
    {
        Edit("Cutoff", 1);
        Edit("Resonance", 2);
        mRoot.setSize(400, 300);
        mLabel.setBounds(0, 280, 400, 20);
        mRoot.addAndMakeVisible(mLabel);
        mShared.mSharedComponents[MessageManager::kDescriptionLabelName] = &mLabel;
        mRoot.addAndMakeVisible(mBar);
        mBar.UpdateAfterChildrenLoading();
        mBar.InitAfterAllGUILoaded(mShared);
    }
    void Edit(const std::string& inName, int inValue)
    {
        mNow += kSecond;
        const int before = mValue;
        mUndo.BeginNamedTransaction(inName, 1);
        mUndo.AddFunctionChange([this, inValue] { return (mValue = inValue), true; },
                                [this, before] { return (mValue = before), true; }, inName);
        mValue = inValue;
        mUndo.EndTransaction(false);
        mNow += kSecond;
    }
    bool Press(int inKey, juce::ModifierKeys inModifiers, const std::string& inWrapper = kStandaloneWrapperName)
    {
        const bool taken = HandleUndoRedoKey(juce::KeyPress(inKey, inModifiers, 0), inWrapper, mUndo, &mBar);
        mNow += kSecond;
        return taken;
    }
    std::string Label() const { return mLabel.GetText(); }

    int64_t mNow = 10 * kSecond;
    UndoSystem mUndo{[this] { return mNow; }};
    int mValue = 0;
    SShared mShared;
    DeclarativeUI::SmartComponent mRoot{"View Component"};
    AutoScrollLabel mLabel{MessageManager::kDescriptionLabelName};
    MessageManager mBar{"Message Manager"};
};

TEST_F(EditorUndoKeys, CtrlZUndoesAndYOrShiftZRedoesWithTheTransactionsNameOnTheBar)
{
    ASSERT_EQ(mUndo.GetTransactionCount(), 2);
    struct Step
    {
        int mKey;
        juce::ModifierKeys mModifiers;
        const char* mLabel;
        int mValue;
    };
    const Step steps[] = {
        {'z', kCtrl, "\"Resonance\" Undone !", 1},
        {'Z', kCtrl, "\"Cutoff\" Undone !", 0},
        {'y', kCtrl, "\"Cutoff\" Redone !", 1},
        {'z', kCtrlShift, "\"Resonance\" Redone !", 2},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.mLabel);
        EXPECT_TRUE(Press(s.mKey, s.mModifiers));
        EXPECT_EQ(Label(), s.mLabel);
        EXPECT_EQ(mValue, s.mValue);
    }
}

TEST_F(EditorUndoKeys, KeysThatCannotActAreLeftToOthers)
{
    // In a plug-in the host owns the keys.
    EXPECT_FALSE(Press('z', kCtrl, "Lumo Test Host"));
    // Without ctrl or command, or with shift for undo, nothing steps.
    EXPECT_FALSE(Press('z', juce::ModifierKeys()));
    EXPECT_FALSE(Press('z', juce::ModifierKeys(juce::ModifierKeys::shiftModifier)));
    EXPECT_FALSE(Press('x', kCtrl));
    // Nothing to redo at the end of the history, nothing to undo at its start.
    EXPECT_FALSE(Press('y', kCtrl));
    EXPECT_EQ(mValue, 2);
    EXPECT_EQ(Label(), "");
    ASSERT_TRUE(Press('z', kCtrl));
    ASSERT_TRUE(Press('z', kCtrl));
    EXPECT_FALSE(Press('z', kCtrl));
    EXPECT_EQ(mValue, 0);
}

TEST_F(EditorUndoKeys, WithoutABarTheKeysStillStepAndLongNamesAreCut)
{
    EXPECT_TRUE(HandleUndoRedoKey(juce::KeyPress('z', kCtrl, 0), kStandaloneWrapperName, mUndo, nullptr));
    EXPECT_EQ(mValue, 1);
    EXPECT_EQ(UndoNoticeName(std::string(150, 'a')), std::string(150, 'a'));
    EXPECT_EQ(UndoNoticeName(std::string(151, 'a')), std::string(147, 'a') + "...");
}

} // namespace
