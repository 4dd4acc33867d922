#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// A record's free text (a title, a name, an address, a note) as the record
// holds it: one pointer to the text's UTF-8, as the file holds it, instead
// of a QString's three words and its UTF-16. A large diary holds a hundred
// thousand titles and as many names and addresses, mostly in the Latin
// alphabet, and each costs about half as much this way. The text is made
// into a QString when read (the windows show a few dozen at a time), so a
// field reads and is assigned as a QString; copies share the one text until
// one of them is given another, and the load hands the same text to every
// row that repeats it. An empty text holds nothing at all.
class TexteCompact {
public:
    TexteCompact() = default;
    TexteCompact(const QString& texte) : TexteCompact(QStringView(texte)) {}
    TexteCompact(QStringView texte);
    TexteCompact(const char* utf8) : d_(nouveau(utf8 ? std::string_view(utf8) : std::string_view())) {}
    TexteCompact(const char16_t* texte) : TexteCompact(QStringView(texte)) {}
    // The text of these UTF-8 bytes, taken as they are (as the file held
    // them: written back, they are the same bytes).
    static TexteCompact depuisUtf8(std::string_view utf8)
    {
        TexteCompact t;
        t.d_ = nouveau(utf8);
        return t;
    }

    TexteCompact(const TexteCompact& autre) noexcept : d_(autre.d_) { prendre(d_); }
    TexteCompact(TexteCompact&& autre) noexcept : d_(autre.d_) { autre.d_ = nullptr; }
    TexteCompact& operator=(const TexteCompact& autre) noexcept
    {
        prendre(autre.d_);
        lacher(d_);
        d_ = autre.d_;
        return *this;
    }
    TexteCompact& operator=(TexteCompact&& autre) noexcept
    {
        std::swap(d_, autre.d_);
        return *this;
    }
    TexteCompact& operator=(const QString& texte) { return *this = TexteCompact(texte); }
    ~TexteCompact() { lacher(d_); }

    QString texte() const { return d_ ? QString::fromUtf8(d_->octets(), d_->taille) : QString(); }
    operator QString() const { return texte(); }
    std::string_view utf8() const { return d_ ? std::string_view(d_->octets(), d_->taille) : std::string_view(); }
    bool isEmpty() const { return !d_; }
    void clear() { *this = TexteCompact(); }

    // The QString reads and changes the callers use most, without naming
    // texte().
    qsizetype size() const { return texte().size(); }
    QString trimmed() const { return texte().trimmed(); }
    QString simplified() const { return texte().simplified(); }
    QString toLower() const { return texte().toLower(); }
    QString left(qsizetype n) const { return texte().left(n); }
    QString mid(qsizetype debut, qsizetype n = -1) const { return texte().mid(debut, n); }
    template <typename T>
    bool contains(const T& partie, Qt::CaseSensitivity casse = Qt::CaseSensitive) const
    {
        return texte().contains(partie, casse);
    }
    template <typename T>
    bool startsWith(const T& partie, Qt::CaseSensitivity casse = Qt::CaseSensitive) const
    {
        return texte().startsWith(partie, casse);
    }
    template <typename T>
    bool endsWith(const T& partie, Qt::CaseSensitivity casse = Qt::CaseSensitive) const
    {
        return texte().endsWith(partie, casse);
    }
    std::string toStdString() const { return std::string(utf8()); }
    QByteArray toUtf8() const { return QByteArray(utf8().data(), static_cast<qsizetype>(utf8().size())); }
    template <typename T>
    TexteCompact& operator+=(const T& suite)
    {
        QString t = texte();
        t += suite;
        return *this = t;
    }
    // Whether two hold the very same copy (not only equal texts).
    bool partageAvec(const TexteCompact& autre) const { return d_ == autre.d_; }

    friend bool operator==(const TexteCompact& a, const TexteCompact& b)
    {
        return a.d_ == b.d_ || a.utf8() == b.utf8();
    }
    friend bool operator==(const TexteCompact& a, const QString& b) { return a.texte() == b; }
    friend bool operator==(const QString& a, const TexteCompact& b) { return a == b.texte(); }
    friend bool operator==(const TexteCompact& a, QLatin1StringView b) { return a.texte() == b; }
    friend bool operator==(const TexteCompact& a, const char* b) { return a.utf8() == std::string_view(b); }
    friend QString operator+(const TexteCompact& a, const QString& b) { return a.texte() + b; }
    friend QString operator+(const QString& a, const TexteCompact& b) { return a + b.texte(); }
    friend QString operator+(const TexteCompact& a, const char* b) { return a.texte() + QString::fromUtf8(b); }
    friend QString operator+(const char* a, const TexteCompact& b) { return QString::fromUtf8(a) + b.texte(); }
    friend QString operator+(const TexteCompact& a, QChar b) { return a.texte() + b; }
    friend QString operator+(QChar a, const TexteCompact& b) { return a + b.texte(); }
    friend QString operator+(const TexteCompact& a, QLatin1StringView b) { return a.texte() + b; }
    friend QString operator+(QLatin1StringView a, const TexteCompact& b) { return a + b.texte(); }

private:
    // The count of holders and the length, then the bytes: eight bytes
    // ahead of the text, where a QString has sixteen and two per character.
    struct Bloc {
        QBasicAtomicInt nb;
        int taille;
        const char* octets() const { return reinterpret_cast<const char*>(this + 1); }
        char* octets() { return reinterpret_cast<char*>(this + 1); }
    };
    static Bloc* nouveau(std::string_view utf8);
    static void prendre(Bloc* b)
    {
        if (b)
            b->nb.ref();
    }
    static void lacher(Bloc* b)
    {
        if (b && !b->nb.deref())
            liberer(b);
    }
    static void liberer(Bloc* b);
    Bloc* d_ = nullptr;
};
