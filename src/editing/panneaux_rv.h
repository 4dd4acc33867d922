#pragma once

#include <QString>

// The appointment panels: add, modify, view.
inline const QString TEXTE_AUCUN_CONTACT = QStringLiteral(" Aucun contact");

void subViderListesRV();
void subPreparerAjoutRV();
void subPreparerModifRV();
void subVoirRV(int slot);
void subViderVoirRV();
void subViderAjoutRV();
void subViderModifRV();
// Opens the add panel on the selected day, from the selected hour to the next.
void subOuvrirAjoutRVPanneau();
