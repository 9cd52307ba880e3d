#pragma once
// One text to be shown, written in the normal-call vocabulary, and its form for the current
// kind of call.
//
// The special form applies first the manual changes (pattern, replacement, pattern,
// replacement, ...: regular expressions in the ECMAScript syntax, matched without regard to
// case, replaced by literal text, every match), then the built-in table of pairs in order,
// each replacing every occurrence of its normal text, with regard to case, by its special
// text.

#include <QString>
#include <QStringList>

class clsTxtAmb {
public:
    clsTxtAmb() = default;
    explicit clsTxtAmb(const QString& sTxtNorm) : txtNorm_(sTxtNorm) {}
    clsTxtAmb(const QString& sTxtNorm, const QStringList& cCambios) : txtNorm_(sTxtNorm), cambios_(cCambios) {}

    // Write-only in use; the getters are for diagnostics.
    void TxtNorm(const QString& sNuevoTxtNorm) { txtNorm_ = sNuevoTxtNorm; }
    void Cambios(const QStringList& cNuevosCambios) { cambios_ = cNuevosCambios; }
    const QString& txtNorm() const { return txtNorm_; }
    const QStringList& cambios() const { return cambios_; }

    // The text for the current call: TxtEsp in a special call (AmbConv::EsConvEsp), TxtNorm
    // unchanged otherwise (the manual changes are then not applied either).
    QString TxtSalida() const;
    // The special form, whatever the current call. An odd number of manual changes reports
    // "[AmbConv.TxtSalida]"; an invalid pattern or any other failure "[clsTxtAmb.TxtSalida]"
    // (both fatal, through Errores::InformaError).
    QString TxtEsp() const;

    // The built-in (normal, special) pairs, in the order they are applied.
    struct Par {
        const char16_t* norm;
        const char16_t* esp;
    };
    static const QList<Par>& ParesFijos();

    // The manual changes of a control or window from its tag: the tag split at every "|".
    // An empty tag gives no changes; a trailing "|" gives an empty replacement.
    static QStringList CambiosDeTag(const QString& sTag);

private:
    QString txtNorm_;
    QStringList cambios_;
};
