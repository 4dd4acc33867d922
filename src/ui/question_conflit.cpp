/*
 * Asks the user about one synchronisation conflict in a modal dialog. It shows both summaries side
 * by side above four buttons. Each button's lambda stores its answer in reponse and closes the
 * dialog with done; the function returns reponse once afficherModal has returned.
 */
#include "ui/question_conflit.h"

#include "ui/couleurs_panneaux.h"
#include "widgets/controles.h"
#include "widgets/fenetres.h"
#include "widgets/palette.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using platform::police;

namespace {

QLabel* texte(QWidget* parent, const QString& t, bool gras = false)
{
    auto* l = new QLabel(t, parent);
    l->setFont(police(QStringLiteral("Verdana"), 8.5, gras));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

} // namespace

std::optional<ReponseConflit> fctDemanderConflit(bool contact, const QString& resumeLocal,
                                                 const QString& resumeServeur, int numero, int total,
                                                 QWidget* parent)
{
    // The dialog and its children are destroyed when the function returns. The lambdas that
    // capture d and reponse by reference can only run during afficherModal, while both still
    // exist.
    auto boite = std::make_unique<QDialog>(parent);
    QDialog& d = *boite;
    d.setWindowTitle(QStringLiteral("Conflit de synchronisation"));
    d.setPalette(platform::paletteClaire());
    platform::colorer(&d, QPalette::Window, couleurs::FOND);
    platform::colorer(&d, QPalette::WindowText, couleurs::TEXTE);
    d.setAutoFillBackground(true);

    const QString quoi = contact ? QStringLiteral("Ce contact") : QStringLiteral("Ce rendez-vous");
    QString question = QStringLiteral("%1 a changé ici et sur le serveur depuis la dernière synchronisation.").arg(quoi);
    // For example, numero 2 and total 5 add " (2 sur 5)"; a single conflict has no counter.
    if (total > 1)
        question += QStringLiteral(" (%1 sur %2)").arg(numero).arg(total);
    auto* entete = texte(&d, question, true);
    platform::colorer(entete, QPalette::WindowText, couleurs::TITRE);
    auto* versions = new QGridLayout;
    versions->setHorizontalSpacing(10);
    versions->setVerticalSpacing(4);
    const std::pair<QString, QString> lignes[] = {{QStringLiteral("La mienne"), resumeLocal},
                                                  {QStringLiteral("Celle du serveur"), resumeServeur}};
    int rang = 0;
    for (const auto& [nom, resume] : lignes) {
        auto* etiquette = texte(&d, nom, true);
        auto* valeur = texte(&d, resume);
        valeur->setAccessibleName(nom);
        // The summaries can take keyboard focus and be selected, so Tab reaches them and each is
        // read under its buddy label's name.
        valeur->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        valeur->setFocusPolicy(Qt::StrongFocus);
        etiquette->setBuddy(valeur);
        versions->addWidget(etiquette, rang, 0, Qt::AlignTop);
        versions->addWidget(valeur, rang, 1);
        ++rang;
    }
    versions->setColumnStretch(1, 1);

    struct Bouton {
        QString texte;
        QString description;
        std::optional<ReponseConflit> choix;
    };
    const Bouton boutons[] = {
        {QStringLiteral("Garder la mienne"), QStringLiteral("Votre version remplace celle du serveur."),
         ReponseConflit::GarderLaMienne},
        {QStringLiteral("Garder celle du serveur"), QStringLiteral("La version du serveur remplace la vôtre."),
         ReponseConflit::GarderCelleDuServeur},
        {QStringLiteral("Garder les deux"),
         QStringLiteral("Les deux versions restent, ici et sur le serveur : la vôtre comme une copie."),
         ReponseConflit::GarderLesDeux},
        {QStringLiteral("Plus tard"), QStringLiteral("Ne change rien pour l'instant ; la question reviendra."),
         std::nullopt},
    };
    // Starts as std::nullopt. A close that runs no button lambda, such as Escape, returns it
    // unchanged.
    std::optional<ReponseConflit> reponse;
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(8);
    rangee->addStretch(1);
    for (const Bouton& b : boutons) {
        auto* p = new QPushButton(b.texte, &d);
        p->setFont(police(QStringLiteral("Verdana"), 8.5));
        p->setAccessibleName(b.texte);
        p->setAccessibleDescription(b.description);
        p->setToolTip(b.description);
        p->setAutoDefault(false);
        // Each lambda holds its own copy of the button's choice. A real choice ends with Accepted,
        // and "Plus tard" (std::nullopt) ends with Rejected.
        QObject::connect(p, &QPushButton::clicked, &d, [&d, &reponse, choix = b.choix] {
            reponse = choix;
            d.done(choix ? QDialog::Accepted : QDialog::Rejected);
        });
        rangee->addWidget(p);
    }

    auto* disposition = new QVBoxLayout(&d);
    disposition->setContentsMargins(14, 12, 14, 12);
    disposition->setSpacing(10);
    disposition->addWidget(entete);
    disposition->addLayout(versions);
    disposition->addLayout(rangee);
    d.setMinimumWidth(580);
    // Escape is "Plus tard": nothing changes.
    platform::fenetres().afficherModal(&d);
    return reponse;
}
