#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

namespace platform {

constexpr int TWIPS_PAR_PIXEL = 15;
constexpr int px(int twips) { return (twips + TWIPS_PAR_PIXEL / 2) / TWIPS_PAR_PIXEL; }

// The skin's font (DejaVu Sans, installed with the program's packages) at
// the size and weight of the named family. Asking the system for families it
// lacks (Verdana, Tahoma) costs a font search at every start.
QFont police(const QString& famille, qreal taille, bool gras = false, bool souligne = false);
// Sets one colour of a widget's palette.
void colorer(QWidget* w, QPalette::ColorRole role, const QColor& couleur);

// The one control of the skinned window: an image, a label or a picture box.
// It keeps a text tag, a thin-frame border style, an underline, a tip, and
// reports the mouse the way the window's handlers expect it: press with its
// button, release inside as a click, double click, and every move (tracking
// is on, so moves without a button arrive too).
class Controle : public QLabel {
    Q_OBJECT
public:
    explicit Controle(QWidget* parent = nullptr);

    QString Tag;

    void setBorderStyle(int style);
    int borderStyle() const { return bordure_; }
    void setUnderline(bool souligne);
    bool underline() const;
    void setTip(const QString& texte);
    // Sets the caption only when it changes.
    void setTexte(const QString& texte);

    // The picture shown; stretched to the control when stretch is on.
    void setPicture(const QPixmap& image);
    const QPixmap& picture() const { return image_; }
    void setStretch(bool etirer);
    // A background loaded the first time the control is painted, so hidden
    // panels cost no memory.
    void setPictureFile(const QString& chemin);

    void placer(int gauche, int haut, int largeur, int hauteur);         // pixels
    void placerTwips(int gauche, int haut, int largeur, int hauteur);    // twips

    // Takes the look of element 0 of a control array (not its position).
    void copierDepuis(const Controle& modele);

    // Reachable with the keyboard: takes the focus (Tab and click), shows the
    // focus mark, and Space or Return act as a click.
    void setActivable(bool activable);
    bool activable() const { return activable_; }

signals:
    void click();
    void dblClick();
    void mouseDown(Qt::MouseButton bouton);
    void mouseMove();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QPixmap image_;
    QString fichier_;
    int bordure_ = 0;
    bool etirer_ = false;
    bool appuye_ = false;
    bool activable_ = false;
};

// The skin's focus mark: a rounded frame in the skin's teal.
void dessinerMarqueFocus(QWidget* w);

} // namespace platform
