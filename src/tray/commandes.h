#pragma once

#include <QString>

class QUrl;

// The commands of the popup menus.

// The product's web page: a page shipped beside the program unless the
// build names an address.
QUrl fctAdresseSiteWeb();
// "mailto:" and the percent-encoded address; empty when the text is not
// one valid e-mail address.
QString fctMailto(const QString& adresse);
void menEnvoyerMail_Click();

// Hangs the menus' own commands on their actions (the commands on the
// selection are editing/commandes.h's); once per set of menus.
void installerCommandesMenus();
// Opens main panel numero, or closes it when it is the one open.
void menPanneau_Click(int numero);
void menOuvrirLogiciel_Click();
void menSystrayQuitter_Click();
