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

} // namespace editor
