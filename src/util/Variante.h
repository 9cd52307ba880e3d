#pragma once
// The value type of the data layer: what a column, a parameter or a control value holds.
// Empty (never assigned) and Null (no value in the database) are distinct states.

#include <QString>
#include <QtGlobal>

class Variante {
public:
    enum class Tipo { Empty, Null, Booleano, Entero, Largo, Doble, Texto };

    Variante() = default;                       // Empty
    Variante(bool b) : tipo_(Tipo::Booleano), n_(b ? -1 : 0) {}
    Variante(qint16 i) : tipo_(Tipo::Entero), n_(i) {}
    Variante(qint32 i) : tipo_(Tipo::Largo), n_(i) {}
    Variante(qint64 i) : tipo_(Tipo::Doble), d_(double(i)) {}
    Variante(double d) : tipo_(Tipo::Doble), d_(d) {}
    Variante(const QString& s) : tipo_(Tipo::Texto), s_(s) {}
    Variante(QString&& s) noexcept : tipo_(Tipo::Texto), s_(std::move(s)) {}
    Variante(const char* s) : tipo_(Tipo::Texto), s_(QString::fromUtf8(s)) {}
    Variante(const QChar* s) = delete;

    static Variante Nulo() { Variante v; v.tipo_ = Tipo::Null; return v; }

    Tipo tipo() const { return tipo_; }
    bool esEmpty() const { return tipo_ == Tipo::Empty; }
    bool esNulo() const { return tipo_ == Tipo::Null; }
    bool esTexto() const { return tipo_ == Tipo::Texto; }
    bool esBooleano() const { return tipo_ == Tipo::Booleano; }
    // 16- or 32-bit integer or double.
    bool esNumero() const { return tipo_ == Tipo::Entero || tipo_ == Tipo::Largo || tipo_ == Tipo::Doble; }

    // Text form: texts as they are; numbers in the regional form (decimal comma, no grouping,
    // at most 15 significant digits); booleans -1 / 0; Empty and Null give "".
    QString aTexto() const;
    // Numeric value: numbers as they are, booleans -1 / 0, texts read in the regional form
    // ("1234,5", "1.234,5", "-3"); Empty, Null and unreadable text give 0 (ok = false for the last two).
    double aDoble(bool* ok = nullptr) const;
    // Rounded to the nearest integer, halves to even, as the platform's integer conversion.
    qint32 aLargo(bool* ok = nullptr) const;
    // Numbers: non-zero; texts: a non-zero number or "True"/"Verdadero"/"-1".
    bool aBooleano() const;

    // Raw accessors, valid for their own type only.
    const QString& texto() const { return s_; }

    // Same type and same value (texts compared exactly). Empty == Empty, Null == Null.
    bool operator==(const Variante& o) const;
    bool operator!=(const Variante& o) const { return !(*this == o); }

    // For diagnostics: type name as the platform would give it ("Empty", "Null", "Boolean",
    // "Integer", "Long", "Double", "String").
    QString nombreTipo() const;

private:
    Tipo tipo_ = Tipo::Empty;
    qint32 n_ = 0;
    double d_ = 0.0;
    QString s_;
};

using ListaVariantes = QList<Variante>;
