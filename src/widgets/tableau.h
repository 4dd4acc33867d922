#pragma once

#include <QWidget>
#include <vector>

namespace platform {

// A control array: element 0 is placed by the window's design, the others
// are created at run time as hidden copies of element 0, in the same parent.
template <typename T>
class Tableau {
public:
    void definir(int index, T* element)
    {
        if (static_cast<int>(elements_.size()) <= index)
            elements_.resize(index + 1, nullptr);
        elements_[index] = element;
    }
    T* charger(int index)
    {
        T* modele = elements_.at(0);
        T* copie = new T(modele->parentWidget());
        copie->copierDepuis(*modele);
        copie->move(modele->pos());
        copie->hide();
        // A member of a named array is named after it: "lblAgendaTitre(0)" gives "lblAgendaTitre(5)".
        if (const QString nom = modele->objectName(); nom.endsWith(QLatin1String("(0)")))
            copie->setObjectName(nom.chopped(2) + QString::number(index) + QLatin1Char(')'));
        definir(index, copie);
        return copie;
    }
    T* operator[](int index) const { return elements_.at(index); }
    int taille() const { return static_cast<int>(elements_.size()); }
    bool existe(int index) const
    {
        return index >= 0 && index < taille() && elements_[index] != nullptr;
    }

private:
    std::vector<T*> elements_;
};

} // namespace platform
