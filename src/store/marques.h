#pragma once

// Writing a caller's values into a slot of the tables. The slot's marks
// (new, changed, deleted) belong to the journal, never to the caller: the
// record operations put the values and keep the marks.
template <typename Record>
Record& poserValeurs(Record& place, const Record& valeurs)
{
    const Record marques = place;
    place = valeurs;
    place.estNouveau = marques.estNouveau;
    place.estModifie = marques.estModifie;
    place.estSupprime = marques.estSupprime;
    return place;
}
