#pragma once

#include <QPixmap>
#include <QString>
#include <vector>

// A picture bank: the idle and over pictures of a family of buttons, read
// from the skin compiled into the program. Each picture is decoded the first
// time it is asked for, so the start does not wait for pictures it may never
// show.
class Banque {
public:
    // "imgResBFermer", 2 reads imgResBFermer_0.png and _1.png; a count of 0
    // reads the single picture imgResBFermer.png.
    void charger(const QString& nom, int nombre);
    const QPixmap& operator[](int index) const;
    const QPixmap& image() const { return (*this)[0]; }
    int taille() const { return static_cast<int>(fichiers_.size()); }

private:
    mutable std::vector<QString> fichiers_;
    mutable std::vector<QPixmap> images_;
};

QString cheminSkin(const QString& fichier);
