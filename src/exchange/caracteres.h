#pragma once

#include <QString>

// Control characters in the texts that cross the exchange: none but tab and
// line breaks is stored (a NUL or an escape in a name would make the next
// export unreadable, or reach a terminal), and the terminal never gets one.

// A text as a field may hold it: line breaks as "\n" (a CR alone or before a
// line feed is one break), tab kept, every other control character left out.
QString fctTexteStockable(const QString& texte);

// A text for the terminal: every control character but the line feed and
// the tab shows as "�", so a file cannot move the cursor or change colours.
QString fctTexteAffichable(const QString& texte);
