#pragma once

#include <memory>
#include <vector>

// A record table numbered from slot 1 (slot 0 is unused) with no fixed size:
// writing a slot past the end grows the table to it. The records live in
// blocks of a fixed number that never move, so a reference to one record
// stays valid while others are added; a block holds many records whatever
// their size (a contact is near 400 bytes, which a std::deque would store
// one to a 512-byte node).
template <typename T>
class TableExtensible {
public:
    TableExtensible() { agrandir(1); }
    T& operator[](int slot)
    {
        if (slot >= taille())
            agrandir(slot + 1);
        return blocs_[static_cast<std::size_t>(slot / TAILLE_BLOC)][static_cast<std::size_t>(slot % TAILLE_BLOC)];
    }
    const T& operator[](int slot) const
    {
        static const T vide{};
        return slot < taille()
                   ? blocs_[static_cast<std::size_t>(slot / TAILLE_BLOC)][static_cast<std::size_t>(slot % TAILLE_BLOC)]
                   : vide;
    }
    int taille() const { return taille_; }
    // Back to one unused slot, memory given back.
    void vider()
    {
        blocs_.clear();
        blocs_.shrink_to_fit();
        taille_ = 0;
        agrandir(1);
    }

private:
    static constexpr int TAILLE_BLOC = 256;
    // The slots up to n-1 exist; those of a block not yet reached are in
    // their start state, as the block made them.
    void agrandir(int n)
    {
        while (static_cast<int>(blocs_.size()) * TAILLE_BLOC < n)
            blocs_.push_back(std::make_unique<T[]>(TAILLE_BLOC));
        taille_ = n;
    }
    std::vector<std::unique_ptr<T[]>> blocs_;
    int taille_ = 0;
};
