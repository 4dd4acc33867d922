#include "widgets/saisie.h"

#include <QKeyEvent>

#include "store/textes.h"
#include "widgets/liste_triee.h"
#include "widgets/palette.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QTimer>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <limits>

namespace platform {

namespace {

// After the click that brought the focus has placed the cursor.
void premierePartieApresLeClic(QDateTimeEdit* champ, const QFocusEvent* evenement)
{
    if (evenement->reason() != Qt::MouseFocusReason)
        return;  // Tab, the program: the field has already chosen its part
    QTimer::singleShot(0, champ, [champ] {
        if (champ->hasFocus())
            champ->setSelectedSection(champ->sectionAt(0));
    });
}

} // namespace

ZoneTexte::ZoneTexte(QWidget* parent, bool multiLigne) : QWidget(parent)
{
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    if (multiLigne) {
        zone_ = new QPlainTextEdit(this);
        zone_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        zone_->setFrameShape(QFrame::NoFrame);
        // The inner drawing area stood for the box's focus, and a screen
        // reader asking what has the focus found it: an unnamed "filler".
        // Without that link a click on it still focuses the box (its parent).
        zone_->viewport()->setFocusProxy(nullptr);
        connect(zone_, &QPlainTextEdit::textChanged, this, &ZoneTexte::limiter);
        disposition->addWidget(zone_);
    } else {
        ligne_ = new QLineEdit(this);
        ligne_->setFrame(false);
        // No limit of its own: a longer stored text shown here must come
        // back whole when the user changes another field.
        ligne_->setMaxLength(std::numeric_limits<int>::max());
        disposition->addWidget(ligne_);
    }
}

QWidget* ZoneTexte::editeur() const
{
    return ligne_ ? static_cast<QWidget*>(ligne_) : zone_;
}

QString ZoneTexte::texte() const
{
    return ligne_ ? ligne_->text() : zone_->toPlainText();
}

void ZoneTexte::setTexte(const QString& texte)
{
    if (ligne_)
        ligne_->setText(texte);
    else
        zone_->setPlainText(texte);
}

void ZoneTexte::setMaxLength(int longueur)
{
    maximum_ = longueur;
    if (ligne_)
        ligne_->setMaxLength(longueur > 0 ? longueur : std::numeric_limits<int>::max());
    else
        limiter();
}

// A multi-line box has no length limit of its own: typing past it is undone.
void ZoneTexte::limiter()
{
    if (!zone_ || maximum_ <= 0)
        return;
    const QString t = zone_->toPlainText();
    if (t.size() > maximum_) {
        QSignalBlocker bloque(zone_);
        zone_->setPlainText(t.left(maximum_));
        zone_->moveCursor(QTextCursor::End);
    }
}

void ZoneTexte::setReadOnly(bool lectureSeule)
{
    if (ligne_)
        ligne_->setReadOnly(lectureSeule);
    else
        zone_->setReadOnly(lectureSeule);
}

bool ZoneTexte::isReadOnly() const
{
    return ligne_ ? ligne_->isReadOnly() : zone_->isReadOnly();
}

SelecteurDate::SelecteurDate(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setLocale(QLocale(QLocale::French, QLocale::France));
    // The calendar opens in a window of its own, which the palette of the
    // skinned window does not reach.
    calendarWidget()->setPalette(paletteClaire());
}

void SelecteurDate::focusInEvent(QFocusEvent* evenement)
{
    QDateEdit::focusInEvent(evenement);
    premierePartieApresLeClic(this, evenement);
}

QString SelecteurDate::texte() const
{
    return fctDateTexte(date());
}

void SelecteurDate::setTexte(const QString& texte)
{
    const QDate d = fctTexteDate(texte);
    if (d.isValid())
        setDate(d);
}

namespace {
const QDate AUCUNE_DATE(1900, 1, 1);
}

SelecteurDateFacultative::SelecteurDateFacultative(QWidget* parent, const QString& texteAucune)
    : SelecteurDate(parent)
{
    setMinimumDate(AUCUNE_DATE);
    setSpecialValueText(texteAucune);
    setDate(AUCUNE_DATE);
}

QDate SelecteurDateFacultative::dateChoisie() const
{
    return date() == minimumDate() ? QDate() : date();
}

void SelecteurDateFacultative::setDateChoisie(const QDate& d)
{
    setDate(d.isValid() ? d : minimumDate());
}

void SelecteurDateFacultative::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        setDate(minimumDate());
        return;
    }
    SelecteurDate::keyPressEvent(e);
}

SelecteurHeure::SelecteurHeure(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
}

void SelecteurHeure::focusInEvent(QFocusEvent* evenement)
{
    QTimeEdit::focusInEvent(evenement);
    premierePartieApresLeClic(this, evenement);
}

QString SelecteurHeure::texte() const
{
    return fctHeureTexte(time());
}

void SelecteurHeure::setTexte(const QString& texte)
{
    const int h = fctHeure(texte);
    bool ok = false;
    const int m = fctChamp(texte, 2, QStringLiteral(":")).toInt(&ok);
    if (h >= 0 && h <= 23 && ok && m >= 0 && m <= 59)
        setTime(QTime(h, m));
}

void SelecteurHeure::setHeure(int heure)
{
    if (heure >= 0 && heure <= 23)
        setTime(QTime(heure, minute()));
}

void SelecteurHeure::setMinute(int minute)
{
    if (minute >= 0 && minute <= 59)
        setTime(QTime(heure(), minute));
}

ListeLigne::ListeLigne(QWidget* parent, bool triee)
    : QComboBox(parent), triee_(triee)
{
}

void ListeLigne::ajouter(const QString& texte, int donnee)
{
    int position = count();
    if (triee_) {
        int bas = 0, haut = count();
        while (bas < haut) {
            const int milieu = (bas + haut) / 2;
            if (ordreAlphabetique().compare(itemText(milieu), texte) <= 0)
                bas = milieu + 1;
            else
                haut = milieu;
        }
        position = bas;
    }
    const QSignalBlocker bloque(this);
    insertItem(position, texte, donnee ? QVariant(donnee) : QVariant());
    if (count() == 1)
        setCurrentIndex(-1);  // adding selects nothing by itself
}

void ListeLigne::vider()
{
    clear();
}

} // namespace platform
