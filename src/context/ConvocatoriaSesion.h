#pragma once
// The call data of the session, read from the database when asked: from the installed call
// (table CONV) while no saved dossier is open, from the open dossier's row (EXP) otherwise.

#include "context/SeleccionSesion.h"

#include <QString>

class ConvocatoriaSesion {
public:
    explicit ConvocatoriaSesion(const SeleccionSesion& sel) : sel_(sel) {}

    QString CodConv();
    QString FecBOEConv();          // dd/mm/yyyy
    int Anio();                    // year of FecBOEConv
    QString AnioConvInst();        // year of the installed call, as text
    // The execution years: the dossier's for a saved dossier and for its programmes and
    // projects, the installed call's for a new dossier. A stored 0 or Null answers the last
    // non-zero value read; with none, a report.
    int NumAniosEjec();
    QString DescConv();
    QString NomUnidad();
    QString DescLargaConv();
    QString CentDirectConv();

    // Forgets what was remembered between calls (the database may have changed).
    void Restablece();

private:
    [[noreturn]] void casoNoPrevisto(const QString& sPropiedad);

    const SeleccionSesion& sel_;
    QString codConv_;              // last computed CodConv
    int ultNumAniosEjec_ = 0;      // last non-zero NumAniosEjec read
};
