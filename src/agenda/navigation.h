#pragma once

namespace platform {
class Controle;
}
using platform::Controle;

// Panel navigation: the three main panels and the five entry panels.

void subCacherMenus(bool garder);
void subFermerPanneaux();
void subOuvrirPanneau(Controle* panneau);
// Shows main panel n as the current one, with its button selected.
void subOuvrirMenu(int numero);
// A click on the menu strip's button index: opens its panel, or closes it
// when it is the one open.
void imgMenuPrincipal_Click(int index);
