#pragma once
// ComboboxItemOrder: where each entry of a discrete parameter's text array appears in a
// combobox's menu. Two index spaces: the text index (0..N-1, the entry's place in the parameter's
// texts, written as the value index / (N - 1)) and the display position (the place in the menu:
// the top level first, then the sub-menus in the order they were declared). The order keeps both
// maps, how many positions are in use, how many of them are at the top level, the sub-menus and
// the disabled entries.
// Threads: any (no shared state); the combobox uses it on the message thread.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ComboboxItemOrder
{
public:
    struct SubMenu
    {
        std::string mTitle;
        std::vector<uint32_t> mPositions;
        bool mEnabled = true;
    };

    // Identity order over inCount entries, none disabled, no sub-menu.
    void Reset(int32_t inCount);
    int32_t GetCount() const { return int32_t(mParamToDisplay.size()); }

    // The entries in menu order; entries left out are hidden, an entry listed twice keeps its
    // later position. CException "display-order attribute on component <name> out of order for
    // indexParam <t>" (t >= N) or "... for indexDisplay <N>" (more than N positions).
    void SetDisplayOrder(const std::vector<int32_t>& inTextIndices, const std::string& inComponentName);
    // Appends a sub-menu whose entries take the positions after those in use.
    void AddSubMenu(const std::string& inTitle, const std::vector<int32_t>& inTextIndices, const std::string& inValue,
                    const std::string& inComponentName);

    // "idxVstX_idxVstY_..." with "a-b" ranges, read into text indices. CException "display-order
    // <value> attribute on component <name> not well formed" for a range that does not read back
    // as written (a leading zero, a negative bound), and the same followed by
    // " (idxVstX_idxVstY_...)" for more than inCount tokens; std::invalid_argument for a token that
    // is not a number.
    static std::vector<int32_t> ParseDisplayOrder(const std::string& inValue, int32_t inCount,
                                                  const std::string& inComponentName);

    // -1 for a hidden entry or an index outside the texts.
    int32_t DisplayOf(int32_t inTextIndex) const;
    // -1 for a position not in use.
    int32_t TextIndexOf(int32_t inPosition) const;
    uint32_t GetItemCount() const { return mItemCount; }
    uint64_t GetMainCount() const { return mMainCount; }
    const std::vector<SubMenu>& GetSubMenus() const { return mSubMenus; }
    const std::vector<int32_t>& GetParamToDisplay() const { return mParamToDisplay; }
    const std::vector<uint32_t>& GetDisplayToParam() const { return mDisplayToParam; }

    // Disabled bits, addressed by text index when set from attributes and by the index given to
    // the slots; the menu reads them by display position (the same with the identity order).
    void SetDisabled(int32_t inIndex, bool inDisabled);
    void SetAllDisabled(bool inDisabled);
    // False for an index outside the set.
    bool IsDisabled(int32_t inIndex) const;
    size_t GetDisabledSize() const { return mDisabled.size(); }

    // The position after inPosition (or before it) in the positions in use, wrapping; inPosition
    // itself when no position is in use.
    int32_t Next(int32_t inPosition) const;
    int32_t Previous(int32_t inPosition) const;

    // The text index of a normalised value: v x N truncated, within 0..N-1 (0 for N < 1).
    static int32_t TextIndexOfValue(float inValue, int32_t inCount);
    // The normalised value of a text index: a / (N - 1), 0 when N is 1.
    static float ValueOfTextIndex(int32_t inTextIndex, int32_t inCount);

private:
    std::vector<int32_t> mParamToDisplay;
    std::vector<uint32_t> mDisplayToParam;
    uint32_t mItemCount = 0;
    uint64_t mMainCount = 0;
    std::vector<bool> mDisabled;
    std::vector<SubMenu> mSubMenus;
};

} // namespace Corvane::JuceCorvaneLib
