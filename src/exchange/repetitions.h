#pragma once

#include <QDateTime>
#include <QString>

#include <libical/ical.h>

#include <optional>

// The rules of repeated events an import keeps. A series is kept whole with
// its rule and walked only by the views, a few weeks at a time; rules the
// library's iterator cannot walk in bounded time are refused at the import
// (the event keeps its first date).
namespace echange {

// Why a rule cannot be walked, in French; nothing when it can.
std::optional<QString> fctRegleRefusee(const icalrecurrencetype& regle, const icaltimetype& debut);

} // namespace echange
