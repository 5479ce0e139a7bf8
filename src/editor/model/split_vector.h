// A gap buffer: a vector with a movable hole, so that inserting or deleting near the
// last edit costs little however long the vector is.
#pragma once

#include <cassert>
#include <utility>
#include <vector>

namespace editor {

// Invariant: body_ holds the live elements in [0, part1Length_) and
// [part1Length_ + gapLength_, body_.size()), in order; the gapLength_ slots between them
// hold default-constructed (or moved-from) elements that own nothing.
// Size() == body_.size() - gapLength_.
template <class T>
class SplitVector {
public:
    int Size() const { return static_cast<int>(body_.size()) - gapLength_; }
    bool Empty() const { return Size() == 0; }

    T& operator[](int index) {
        assert(index >= 0 && index < Size());
        return body_[index < part1Length_ ? index : index + gapLength_];
    }
    const T& operator[](int index) const {
        assert(index >= 0 && index < Size());
        return body_[index < part1Length_ ? index : index + gapLength_];
    }

    void Insert(int position, T value) {
        assert(position >= 0 && position <= Size());
        RoomFor(1);
        GapTo(position);
        body_[part1Length_] = std::move(value);
        ++part1Length_;
        --gapLength_;
    }

    void Append(T value) { Insert(Size(), std::move(value)); }

    // Makes count default elements part of the vector from position on and gives the first:
    // they are filled in place (slots the gap held, touched before), not moved in.
    T* InsertDefault(int position, int count) {
        assert(position >= 0 && position <= Size() && count >= 0);
        RoomFor(count);
        GapTo(position);
        T* first = body_.data() + part1Length_;
        for (int i = 0; i < count; ++i) first[i] = T{};  // a moved-from slot keeps its plain fields
        part1Length_ += count;
        gapLength_ -= count;
        return first;
    }

    // Removes count elements from position on; their resources are released at once.
    void Delete(int position, int count) {
        assert(position >= 0 && count >= 0 && position + count <= Size());
        if (count == 0) return;
        GapTo(position);
        for (int i = 0; i < count; ++i) body_[part1Length_ + gapLength_ + i] = T{};
        gapLength_ += count;
        if (Size() == 0) Clear();
    }

    // Elements taken out whole (Take) to be put back later (PutBack): Items[First ..
    // First + Count) are they, side by side in memory; the other slots own nothing.
    struct Taken;

    // Takes count elements from position on out of the vector, moved, not copied. When
    // they are most of it, the vector's storage goes with them and the few that stay are
    // moved out instead: a page's delete then moves a handful of elements.
    Taken Take(int position, int count) {
        assert(position >= 0 && count >= 0 && position + count <= Size());
        Taken out;
        out.Count = count;
        if (count == 0) return out;
        // The gap to the nearer end of the range, if inside it: the range lies side by side.
        if (part1Length_ > position && part1Length_ < position + count)
            GapTo(part1Length_ - position <= position + count - part1Length_ ? position : position + count);
        const int size = Size();
        if (count >= size - count) {
            SplitVector rest;
            rest.RoomFor(size - count);
            for (int i = 0; i < position; ++i) rest.body_[i] = std::move((*this)[i]);
            for (int i = position + count; i < size; ++i) rest.body_[i - count] = std::move((*this)[i]);
            rest.part1Length_ = size - count;
            rest.gapLength_ -= size - count;
            out.Items = std::move(*this);
            out.First = position;
            *this = std::move(rest);
            return out;
        }
        std::vector<T> moved;
        moved.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) moved.push_back(std::move((*this)[position + i]));
        Delete(position, count);
        out.Items.Assign(std::move(moved));
        return out;
    }

    // Puts elements taken out back in at position and gives the first of them (the range
    // lies side by side). When this holds just what stayed at the Take that gave them, the
    // storage they came in is taken back and what is here moves into it.
    T* PutBack(int position, Taken&& taken) {
        assert(position >= 0 && position <= Size());
        const int count = taken.Count;
        if (count == 0) return nullptr;
        const int size = Size();
        if (taken.First == position && taken.Items.Size() == size + count) {
            for (int i = 0; i < position; ++i) taken.Items[i] = std::move((*this)[i]);
            for (int i = position; i < size; ++i) taken.Items[i + count] = std::move((*this)[i]);
            *this = std::move(taken.Items);
            taken = Taken{};
            return &(*this)[position];
        }
        T* room = InsertDefault(position, count);
        T* from = taken.Data();
        for (int i = 0; i < count; ++i) room[i] = std::move(from[i]);
        taken = Taken{};
        return room;
    }

    void Clear() {
        body_.clear();
        body_.shrink_to_fit();
        part1Length_ = 0;
        gapLength_ = 0;
    }

    // Where an insertion costs nothing.
    int GapPosition() const { return part1Length_; }
    // Moves the gap to position ahead of edits there.
    void MoveGapTo(int position) {
        assert(position >= 0 && position <= Size());
        GapTo(position);
    }

    void Reserve(int count) {
        if (count > Size()) RoomFor(count - Size());
    }

    // Moves the whole content out, in order, leaving the vector empty.
    std::vector<T> Release() {
        GapTo(Size());
        body_.resize(part1Length_);
        std::vector<T> out = std::move(body_);
        Clear();
        return out;
    }

    // Replaces the content by items (taken over without copying), leaving a gap of
    // `gap` slots after them; reserve room for it in items to avoid a copy.
    void Assign(std::vector<T> items, int gap = 0) {
        body_ = std::move(items);
        part1Length_ = static_cast<int>(body_.size());
        gapLength_ = std::max(gap, 0);
        body_.resize(body_.size() + static_cast<size_t>(gapLength_));
    }

private:
    void GapTo(int position) {
        if (position == part1Length_) return;
        if (gapLength_ == 0) {  // nothing to move (and no element may be moved onto itself)
            part1Length_ = position;
            return;
        }
        if (position < part1Length_) {
            // Elements [position, part1Length_) go to the end of the gap.
            std::move_backward(body_.begin() + position, body_.begin() + part1Length_,
                               body_.begin() + part1Length_ + gapLength_);
            for (int i = position; i < std::min(part1Length_, position + gapLength_); ++i) body_[i] = T{};
        } else {
            // Elements after the gap up to position come down to the gap's start.
            const int from = part1Length_ + gapLength_;
            const int count = position - part1Length_;
            std::move(body_.begin() + from, body_.begin() + from + count, body_.begin() + part1Length_);
            for (int i = std::max(from, part1Length_ + count); i < from + count; ++i) body_[i] = T{};
        }
        part1Length_ = position;
    }

    void RoomFor(int count) {
        if (gapLength_ >= count) return;
        const int size = Size();
        int capacity = static_cast<int>(body_.size());
        int wanted = std::max(capacity + capacity / 2, size + count);
        wanted = std::max(wanted, 8);
        GapTo(size);  // the gap is at the end: growing only appends slots
        body_.resize(static_cast<size_t>(wanted));
        gapLength_ = wanted - size;
    }

    std::vector<T> body_;
    int part1Length_ = 0;
    int gapLength_ = 0;
};

template <class T>
struct SplitVector<T>::Taken {
    SplitVector Items;
    int First = 0;
    int Count = 0;
    T* Data() { return Count > 0 ? &Items[First] : nullptr; }
};

} // namespace editor
