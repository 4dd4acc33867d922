#pragma once

#include <QString>

// The appointment panels: add, modify, view.
inline const QString TEXTE_AUCUN_CONTACT = QStringLiteral(" Aucun contact");

struct RegleSimple;
namespace platform { class ListeLigne; class SelecteurDateFacultative; class SelecteurHeure; }

void subViderListesRV();
// Shows a rule in a panel's "Répéter" list and "Jusqu'au" date: the five
// choices, and "Personnalisé" only while the rule is one they cannot say.
void subMontrerRepetition(platform::ListeLigne* repeter, platform::SelecteurDateFacultative* jusquau,
                          const RegleSimple& regle);
void subPreparerAjoutRV();
void subPreparerModifRV();
void subVoirRV(int slot);
void subViderVoirRV();
void subViderAjoutRV();
void subViderModifRV();
// Opens the add panel on the selected day, from the selected hour to the next.
void subOuvrirAjoutRVPanneau();

// The appointment panels' buttons, and the end time following the start.
void imgFAjout_Bajouter_Click();
void imgFAjout_BAnnuler_Click();
void imgFModif_Bvalider_Click();
void imgFModif_BAnnuler_Click();
void imgFVoir_Bvalider_Click();
void dtpHeure1_Change(platform::SelecteurHeure* debut, platform::SelecteurHeure* fin);
