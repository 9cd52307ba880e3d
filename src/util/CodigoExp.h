#pragma once
// The code of a dossier (CODEXP): the call's code (3 characters), the entity's tax identifier
// and the call's official publication date as yyyymmdd, written one after the other
// ("101" + "G12345678" + "20250301"). Composed and split here only.

#include <QString>

class CodigoExp {
public:
    CodigoExp() = default;
    CodigoExp(const QString& sCodConv, const QString& sNIF, const QString& sFecBOE)
        : codConv_(sCodConv), nif_(sNIF), fecBOE_(sFecBOE)
    {
    }

    // The parts of a stored code: the first 3 characters, the last 8 and what lies between.
    // A text of fewer than 11 characters has no date: its first 3 characters are the call and
    // the rest the identifier.
    static CodigoExp Lee(const QString& sCodExp);

    const QString& CodConv() const { return codConv_; }
    const QString& NIF() const { return nif_; }
    const QString& FecBOE() const { return fecBOE_; }
    // The year of the publication date; 0 when it does not begin with 4 digits.
    int Anio() const;

    // The same call code and entity under another publication date (a dossier carried over to
    // the installed call).
    CodigoExp ConFecBOE(const QString& sFecBOE) const { return CodigoExp(codConv_, nif_, sFecBOE); }

    QString Texto() const { return codConv_ + nif_ + fecBOE_; }
    bool operator==(const CodigoExp&) const = default;

private:
    QString codConv_, nif_, fecBOE_;
};
