#pragma once

#include <utility>

#include "Dom.h"

namespace zel {

// A member that a document keeps beside its DOM. What a call changes in it is undone with the
// call's edit, so that a call that fails leaves it as it was. Each change records only what
// undoes it.
template <class Value>
class Kept {
public:
    Kept() = default;
    Kept(Value value) : value_(std::move(value)) {}
    // The edits that changed it hold its address.
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

    const Value& operator*() const { return value_; }
    const Value* operator->() const { return &value_; }

    Kept& operator=(Value value) {
        Value before = std::exchange(value_, std::move(value));
        xml::Edit::OnUndo(
            [this, before = std::move(before)]() mutable { value_ = std::move(before); });
        return *this;
    }
    // For a small value: changes a copy of it.
    template <class Body>
    void Change(Body&& change) {
        Value changed = value_;
        change(changed);
        *this = std::move(changed);
    }
    // For a list.
    template <class Item>
    void Push(Item&& item) {
        value_.push_back(std::forward<Item>(item));
        xml::Edit::OnUndo([this] { value_.pop_back(); });
    }

private:
    Value value_{};
};

}  // namespace zel
