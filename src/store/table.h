#pragma once

#include <deque>

// A record table numbered from slot 1 (slot 0 is unused) with no fixed size:
// writing a slot past the end grows the table to it. A deque keeps every
// record where it is while the table grows, so a reference to one record
// stays valid while others are added.
template <typename T>
class TableExtensible {
public:
    T& operator[](int slot)
    {
        if (slot >= taille())
            elements_.resize(static_cast<std::size_t>(slot) + 1);
        return elements_[static_cast<std::size_t>(slot)];
    }
    const T& operator[](int slot) const
    {
        static const T vide{};
        return slot < taille() ? elements_[static_cast<std::size_t>(slot)] : vide;
    }
    int taille() const { return static_cast<int>(elements_.size()); }
    // Back to one unused slot, memory given back.
    void vider()
    {
        elements_.clear();
        elements_.shrink_to_fit();
        elements_.resize(1);
    }

private:
    std::deque<T> elements_ = std::deque<T>(1);
};
