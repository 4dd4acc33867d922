/*
 * A QLabel that paints a picture itself, beneath the label's text, with an optional thin frame and
 * a focus mark on top. Raw mouse and key events become the press, release, click and double-click
 * signals the windows listen to. Setters return early when nothing changes, so repeated calls cost
 * no repaint. Positions can be given in pixels or in twips, which px converts at 15 twips per
 * pixel.
 */
#include "widgets/controles.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace platform {

QFont police(const QString&, qreal taille, bool gras, bool souligne)
{
    // The family argument is not read: every call gives DejaVu Sans at the requested size.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(taille);
    f.setBold(gras);
    f.setUnderline(souligne);
    return f;
}

void colorer(QWidget* w, QPalette::ColorRole role, const QColor& couleur)
{
    QPalette p = w->palette();
    p.setColor(role, couleur);
    w->setPalette(p);
}

Controle::Controle(QWidget* parent) : QLabel(parent)
{
    setMouseTracking(true);
    // No hover events are generated, so entering or leaving the control triggers no repaint.
    setAttribute(Qt::WA_Hover, false);
}

void Controle::setBorderStyle(int style)
{
    if (bordure_ == style)
        return;
    bordure_ = style;
    update();
}

void Controle::setUnderline(bool souligne)
{
    if (underline() == souligne)
        return;
    QFont f = font();
    f.setUnderline(souligne);
    setFont(f);
}

bool Controle::underline() const
{
    return font().underline();
}

void Controle::setTip(const QString& texte)
{
    if (texte == toolTip())
        return;
    setToolTip(texte);
    setAccessibleDescription(texte);
}

void Controle::setTexte(const QString& texte)
{
    if (texte != text())
        setText(texte);
}

// The control paints its picture itself: swapping pictures, which the views
// do by the hundred on every redraw, then costs a repaint and nothing more.
void Controle::setPicture(const QPixmap& image)
{
    // Clearing the file stops paintEvent from loading it over the picture given here.
    fichier_.clear();
    // Pixmaps that share the same data have the same cache key, so handing the same picture again
    // costs nothing.
    if (image.cacheKey() == image_.cacheKey())
        return;
    image_ = image;
    update();
}

void Controle::setStretch(bool etirer)
{
    etirer_ = etirer;
    update();
}

void Controle::setPictureFile(const QString& chemin)
{
    fichier_ = chemin;
    // The null picture is what makes the next paintEvent load the file.
    image_ = QPixmap();
    update();
}

void Controle::placer(int gauche, int haut, int largeur, int hauteur)
{
    setGeometry(gauche, haut, largeur, hauteur);
}

void Controle::placerTwips(int gauche, int haut, int largeur, int hauteur)
{
    // px rounds to the nearest pixel: 100 twips gives (100 + 7) / 15 = 7 pixels.
    setGeometry(px(gauche), px(haut), px(largeur), px(hauteur));
}

void Controle::copierDepuis(const Controle& modele)
{
    // Only the size is taken, so the copy keeps its own position.
    resize(modele.size());
    setFont(modele.font());
    setPalette(modele.palette());
    setAlignment(modele.alignment());
    etirer_ = modele.etirer_;
    setTip(modele.toolTip());
    setCursor(modele.cursor());
    if (!modele.image_.isNull())
        setPicture(modele.image_);
    setText(modele.text());
    bordure_ = modele.bordure_;
}

void Controle::mousePressEvent(QMouseEvent* e)
{
    appuye_ = true;
    emit mouseDown(e->button());
}

void Controle::mouseReleaseEvent(QMouseEvent* e)
{
    // mouseUp is sent for every release, before the click test.
    emit mouseUp();
    const bool dedans = rect().contains(e->position().toPoint());
    // A click needs a press on this control and a left-button release inside its rectangle; a
    // release outside only resets the pressed state.
    if (appuye_ && dedans && e->button() == Qt::LeftButton) {
        appuye_ = false;
        emit click();
        return;
    }
    appuye_ = false;
}

void Controle::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit dblClick();
}

void Controle::mouseMoveEvent(QMouseEvent*)
{
    emit mouseMove();
}

void Controle::paintEvent(QPaintEvent* e)
{
    if (!fichier_.isEmpty() && image_.isNull())
        image_.load(fichier_);
    if (!image_.isNull()) {
        QPainter p(this);
        if (etirer_)
            p.drawPixmap(rect(), image_);
        else
            p.drawPixmap(0, 0, image_);
    }
    // QLabel draws its text after the picture, so the text lies over it.
    QLabel::paintEvent(e);
    // Only style 1 draws the frame.
    if (bordure_ == 1) {
        QPainter p(this);
        p.setPen(QColor(0x40, 0x40, 0x40));
        // The rectangle is shrunk by one pixel so its right and bottom lines fall inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus())
        dessinerMarqueFocus(this);
}

void dessinerMarqueFocus(QWidget* w)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    QPen crayon(QColor(0x2f, 0x7f, 0x86), 2);
    p.setPen(crayon);
    p.setBrush(Qt::NoBrush);
    const QRectF r = QRectF(w->rect()).adjusted(1, 1, -1, -1);
    // The corner radius is at most 3 and at most half the shorter side: a control 4 pixels high
    // leaves a 2-pixel-high frame, so the radius is 1.
    const qreal rayon = std::min<qreal>(3, std::min(r.width(), r.height()) / 2);
    p.drawRoundedRect(r, rayon, rayon);
}

void Controle::setActivable(bool activable)
{
    activable_ = activable;
    setFocusPolicy(activable ? Qt::StrongFocus : Qt::NoFocus);
}

void Controle::keyPressEvent(QKeyEvent* e)
{
    const bool action = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Combinations with Ctrl or Alt go on to QLabel instead of acting as a click.
    if (activable_ && action && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit click();
        return;
    }
    QLabel::keyPressEvent(e);
}

void Controle::focusInEvent(QFocusEvent* e)
{
    QLabel::focusInEvent(e);
    // Repaints so the focus mark appears, and on focus loss disappears.
    update();
}

void Controle::focusOutEvent(QFocusEvent* e)
{
    QLabel::focusOutEvent(e);
    update();
}

} // namespace platform
