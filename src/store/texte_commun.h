#pragma once

#include <QSharedData>
#include <QString>

#include <string>

// A record's text that many records hold alike (an appointment's day and
// hours: a few hundred distinct ones in a diary of a hundred thousand) or
// that most leave empty (what an import kept, how one repeats). The record
// holds one pointer instead of a QString's three words: to a copy every
// record given the same text shares (the load hands the same one to each
// row that repeats it; a short text just made again takes the copy made
// last for it, so an import's days and hours are shared too), and nothing
// at all when the text is empty. It reads as the const QString& it holds,
// so it is used as that QString; a change puts a new text in place and
// leaves the others sharing the old one.
class TexteCommun {
public:
    TexteCommun() = default;
    TexteCommun(const QString& texte);
    TexteCommun(const char* utf8) : TexteCommun(QString::fromUtf8(utf8)) {}
    TexteCommun(const char16_t* texte) : TexteCommun(QString::fromUtf16(texte)) {}
    TexteCommun& operator=(const QString& texte) { return *this = TexteCommun(texte); }

    const QString& texte() const { return d_ ? d_->texte : vide(); }
    operator const QString&() const { return texte(); }
    bool isEmpty() const { return !d_; }
    void clear() { d_.reset(); }
    // The QString reads the callers use most, without naming texte().
    qsizetype size() const { return texte().size(); }
    QString trimmed() const { return texte().trimmed(); }
    QString left(qsizetype n) const { return texte().left(n); }
    template <typename T>
    bool contains(const T& partie, Qt::CaseSensitivity casse = Qt::CaseSensitive) const
    {
        return texte().contains(partie, casse);
    }
    std::string toStdString() const { return texte().toStdString(); }
    // Whether two hold the very same copy (not only equal texts).
    bool partageAvec(const TexteCommun& autre) const { return d_ == autre.d_; }

    friend bool operator==(const TexteCommun& a, const TexteCommun& b)
    {
        return a.d_ == b.d_ || a.texte() == b.texte();
    }
    friend bool operator==(const TexteCommun& a, const QString& b) { return a.texte() == b; }
    friend bool operator==(const QString& a, const TexteCommun& b) { return a == b.texte(); }
    friend bool operator==(const TexteCommun& a, QLatin1StringView b) { return a.texte() == b; }

private:
    struct Bloc : QSharedData {
        explicit Bloc(const QString& t) : texte(t) {}
        QString texte;
    };
    static const QString& vide()
    {
        static const QString v;
        return v;
    }
    QExplicitlySharedDataPointer<Bloc> d_;
};

// Whether a record's field holds a text: a QString, or one shared by many.
template <typename Valeur>
inline constexpr bool CHAMP_TEXTE = std::is_same_v<Valeur, QString> || std::is_same_v<Valeur, TexteCommun>
                                    || std::is_same_v<Valeur, class TexteCompact>
                                    || std::is_same_v<Valeur, class UidCompact>;
