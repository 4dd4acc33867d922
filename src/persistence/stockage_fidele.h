#pragma once

#include "persistence/colonnes.h"
#include "platform/database.h"

// Whether a table of this file keeps the values a write binds exactly as
// they are bound, so the fingerprint of a row just written is known from
// what was bound, without reading the row back: the file stores texts as
// UTF-8, the key is the row's own number, a text column keeps texts as texts
// and a number column keeps integers as integers (the columns' declared
// types give that; a file from elsewhere may declare others, and then each
// row written is read back).
template <typename Fiche>
bool fctStockageFidele(platform::Base& base, const TableBase<Fiche>& table);
