/*
 * Keeps a plain array and a count: the first mSize items are the list, and whatever lies beyond
 * them is leftover storage. The result of push_back tells the caller whether the item went in, and
 * erasing closes the gap so the order stays. Indexed access checks no bounds, so callers keep
 * below size().
 */
#pragma once
// A list with its storage inside the object: appending past the capacity is refused, so lists
// that the audio thread edits never allocate.

#include <algorithm>
#include <array>
#include <cstddef>

namespace Corvane::Lumo {

template <typename T, size_t N>
class FixedList
{
public:
    bool push_back(const T& value)
    {
        if (mSize >= N)
            return false;
        mItems[mSize++] = value;
        return true;
    }
    // Only the count drops: old items stay in the array, undestroyed, until later ones overwrite
    // them.
    void clear() { mSize = 0; }
    void erase_at(size_t i)
    {
        // Shifts the tail down by one, so i must be below mSize; pointers to later items then see
        // their neighbour.
        std::move(mItems.begin() + i + 1, mItems.begin() + mSize, mItems.begin() + i);
        --mSize;
    }
    template <typename Pred>
    bool erase_first(Pred pred)
    {
        for (size_t i = 0; i < mSize; ++i) {
            if (pred(mItems[i])) {
                erase_at(i);
                return true;
            }
        }
        return false;
    }
    template <typename Pred>
    bool contains(Pred pred) const
    {
        return std::any_of(begin(), end(), pred);
    }

    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    static constexpr size_t capacity() { return N; }
    T& operator[](size_t i) { return mItems[i]; }
    const T& operator[](size_t i) const { return mItems[i]; }
    // Needs a non-empty list, since mSize - 1 wraps round at 0.
    T& back() { return mItems[mSize - 1]; }
    const T& back() const { return mItems[mSize - 1]; }
    T* begin() { return mItems.data(); }
    T* end() { return mItems.data() + mSize; }
    const T* begin() const { return mItems.data(); }
    const T* end() const { return mItems.data() + mSize; }

private:
    std::array<T, N> mItems{};
    size_t mSize = 0;
};

} // namespace Corvane::Lumo
