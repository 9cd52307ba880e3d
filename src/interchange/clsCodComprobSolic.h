#pragma once
// The verification code of a dossier: CRC32Hex of the dossier code followed by its counter
// of saved modifications, kept in table CONFIG under "NUM_MODIF_" + dossier code. Every
// generated file and every printed annex carries it; each save changes it.
//
// One instance, owned by the application context and created at its first use in a run:
// creating it gives the then current dossier its counter row ("0") when it has none.

#include <QString>

#include <functional>

class clsCodComprobSolic {
public:
    // fCodExp gives the context's current dossier code whenever it is asked.
    explicit clsCodComprobSolic(std::function<QString()> fCodExp);

    // The verification code of the current dossier. A dossier without a counter row has an
    // empty counter: its code is the CRC of its dossier code alone.
    QString Valor() const;
    // The verification code of any dossier, by its code, read the same way (nothing is
    // created): what a file of that dossier carries, whichever dossier is current.
    static QString ValorDe(const QString& sCodExp);

    // Increments the current dossier's counter, inside the caller's transaction, creating it
    // ("0", then incremented) when the dossier has none. Returns 0 when the counter changed, 1
    // otherwise (the caller rolls back).
    int GuardaBD();

    // The CONFIG key of a dossier's counter.
    static QString ClaveContador(const QString& sCodExp) { return QStringLiteral("NUM_MODIF_") + sCodExp; }

private:
    std::function<QString()> codExp_;
};
