#pragma once
// Annex I of the context's dossier written by hand from its loaded window (frmAnx1) with the
// plain writer: the same bytes as Listados::GenAnexoI writes, without its element list. The
// controls are read straight from their widgets (a text field's box, a read-only field's box,
// a label's text or a frame's title without its mnemonic "&", the grid's items); the managing
// unit is read from the database with the application's own statement, prepared once; the
// annex's fixed texts, which the call's terminology may change, are worked out once, with the
// logo's path, when the constants are made (before the runs).
//
//   AnexoICrudo::Fijos f(ventana, gConexion->ConexDB()->Handle());   // before the runs
//   QByteArray b;
//   AnexoICrudo::Escribe(b, f, ventana, HTMLCrudo::POS_SOLO, true, QString());
//
// The call is the context's (the first three characters of its dossier's code), as are the
// signatory's data. The Fijos hold a prepared statement: destroy them before the connection
// closes.
#include "ComunBench.h"
#include "HTMLCrudo.h"

#include "binding/AmbConvTexto.h"
#include "context/clsDatSolic.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "util/Rutas.h"

#include <QByteArray>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTableWidgetItem>
#include <QWidget>

#include <memory>

namespace AnexoICrudo {

// The first column of the single row of a prepared statement of one text value ("" when there is
// no row or the value is Null).
inline QString ValorUnico(const ComunBench::Preparada& p, QStringView valor)
{
    sqlite3_stmt* st = p.get();
    const QByteArray c = valor.toUtf8();
    sqlite3_bind_text(st, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    QString r;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
    sqlite3_reset(st);
    return r;
}

// The widths of the programme grid's columns, and of the emphasised total row under it.
inline constexpr int ANCHOS_PROGR[] = {5, 44, 22, 16, 13};

// What does not change between runs.
struct Fijos {
    // A fixed text of the annex for the current call.
    static QString Tx(const char* s) { return AmbConv::TxtAmb(QString::fromUtf8(s)).TxtSalida(); }

    QString rutaLogo = Rutas::EnPrograma(QStringLiteral("ico/espania.gif"));
    QString registro = Tx("Registro de presentación: ___________________ Registro de entrada: _____________________");
    QString titulo = Tx("Anexo I - Solicitud de Subvenciones");
    QString tituloBorrador = titulo + Tx(" (Borrador)");
    QString centroDirectivo = Tx("Centro Directivo"), boeFecha = Tx("BOE Fecha");
    QString denominacion = Tx("Denominación de la convocatoria");
    // The titles of the entity's rows, two by two.
    QString pares[12] = {Tx("Nombre o razón social"), Tx("Siglas"), Tx("NIF"), Tx("Domicilio"), Tx("Teléfono"), Tx("Fax"),
                         Tx("Código Postal"), Tx("Localidad"), Tx("Provincia"), Tx("Ámbito"), Tx("E-mail"), Tx("Web")};
    QString nombre = Tx("Nombre"), dni = Tx("D.N.I."), cargo = Tx("Cargo");
    QString titulosProgr[5];   // the grid's column titles
    QString importeTotal = Tx("Importe total de la subvención solicitada");
    QString don = Tx("Don/Dña ");
    QString certifica = Tx(", representante legal de la entidad solicitante, certifica la veracidad de todos los datos "
                           "obrantes en el presente Anexo.");
    QString a = Tx(", a ");
    QString firmado = Tx("Firmado: ................................") + QString(50, QLatin1Char('.'));

    // The managing unit of a call (ConvocatoriaSesion::NomUnidad's statement).
    ComunBench::Traduccion sqlUnidad;
    std::unique_ptr<ComunBench::Preparada> unidad;

    // ventana: the loaded Annex I window (its grid's design titles); h: the application's
    // database handle.
    Fijos(QWidget* ventana, sqlite3* h)
    {
        const auto* g = ventana->findChild<ctlGrd*>(QStringLiteral("grdProgr"));
        if (!g)
            qFatal("AnexoICrudo: sin grdProgr");
        const QStringList t = g->ListaTitulos();
        if (t.size() != 5)
            qFatal("AnexoICrudo: grdProgr tiene %lld títulos", (long long)t.size());
        for (int i = 0; i < 5; ++i)
            titulosProgr[i] = AmbConv::TxtAmb(t.at(i)).TxtSalida();
        sqlUnidad = ComunBench::Traducida(QStringLiteral("SELECT NOMUNIDAD FROM DESCCONV WHERE CODCONV=?"), {QStringLiteral("101")},
                                          ComunBench::ValorDeLaCapa);
        // The layer reads the value through a recordset of its single table, which has the rowid
        // after its own columns: the same statement here.
        const qsizetype desde = sqlUnidad.sql.indexOf(" FROM ");
        sqlUnidad.sql = sqlUnidad.sql.left(desde + 1) + ", _rowid_ " + sqlUnidad.sql.mid(desde + 1);
        unidad = std::make_unique<ComunBench::Preparada>(h, sqlUnidad);
    }

    // The managing unit of the call codConv ("" when it has none).
    QString Unidad(QStringView codConv) { return ValorUnico(*unidad, codConv); }
};

// --- Reading the window ---------------------------------------------------------------------

template <class T>
inline T* Control(QWidget* v, const QString& nombre)
{
    T* w = v->findChild<T*>(nombre);
    if (!w)
        qFatal("AnexoICrudo: no existe el control %s", qPrintable(nombre));
    return w;
}

// A caption as shown: the mnemonic "&" dropped, "&&" as one "&".
inline QString SinMnemonico(const QString& s)
{
    qsizetype i = s.indexOf(u'&');
    if (i < 0)
        return s;
    QString r = s.left(i);
    for (; i < s.size(); ++i) {
        if (s.at(i) == u'&') {
            if (i + 1 < s.size() && s.at(i + 1) == u'&')
                r += s.at(++i);
            continue;
        }
        r += s.at(i);
    }
    return r;
}

// A text field's text: its box's.
inline QString Campo(QWidget* v, const QString& nombre)
{
    QWidget* caja = Control<ctlTextBoxAlfaNum>(v, nombre)->Caja();
    if (auto* t = qobject_cast<QPlainTextEdit*>(caja))
        return t->toPlainText();
    return static_cast<QLineEdit*>(caja)->text();
}
// A read-only field's text: its box's.
inline QString Bloqueado(QWidget* v, const QString& nombre) { return Control<ctlTextBoxBloq>(v, nombre)->Caja()->toPlainText(); }
inline QString Etiqueta(QWidget* v, const QString& nombre)
{
    const QLabel* l = Control<QLabel>(v, nombre);
    return l->textFormat() == Qt::RichText ? l->text() : SinMnemonico(l->text());
}
inline QString Marco(QWidget* v, const QString& nombre) { return SinMnemonico(Control<QGroupBox>(v, nombre)->title()); }

// --- The annex ------------------------------------------------------------------------------

// Annex I from its loaded window ventana, at position pos of its file (clsListExt::PosAnx),
// a draft unless definitivo, with the page header cabeceraPag ("" for none).
inline void Escribe(QByteArray& b, Fijos& f, QWidget* v, int pos, bool definitivo, const QString& cabeceraPag)
{
    using namespace HTMLCrudo;
    clsDatSolic& oDat = DatSolic();
    const QStringView codConv = QStringView(oDat.CodExp()).left(3);

    if (ConCabeza(pos))
        Cabeza(b);
    Bloque(b, f.rutaLogo, Ministerio(codConv), f.Unidad(codConv), {}, cabeceraPag);

    Parrafo(b, TXT, {});
    Fila(b, FIL_NORM, {}, {f.registro});
    Parrafo(b, TIT1_CENTR, definitivo ? f.titulo : f.tituloBorrador);

    Parrafo(b, TIT2, Marco(v, QStringLiteral("fraDatConv")));
    Fila(b, FIL_RESALT, {80, 20}, {f.centroDirectivo, f.boeFecha});
    Fila(b, FIL_RECUADR, {80, 20}, {Campo(v, QStringLiteral("tbaCentDirectConv")), Campo(v, QStringLiteral("tbaFecBOEConv"))});
    Fila(b, FIL_RESALT, {100}, {f.denominacion});
    Fila(b, FIL_RECUADR, {100}, {Campo(v, QStringLiteral("tbaDescConv"))});

    Parrafo(b, TIT2, Marco(v, QStringLiteral("fraDatEnt")));
    Parrafo(b, TIT3, Etiqueta(v, QStringLiteral("lblDatEntSolic")));
    const QString campos[12] = {QStringLiteral("tbaNomEnt"), QStringLiteral("tbaSiglas"), QStringLiteral("tbaNIFEnt"),
                                QStringLiteral("tbaDomEnt"), QStringLiteral("tbaTel"),    QStringLiteral("tbaFaxEnt"),
                                QStringLiteral("tbaCPEnt"),  QStringLiteral("tbaLocEnt"), QStringLiteral("tbaProv"),
                                QStringLiteral("tbaAmb"),    QStringLiteral("tbaEmail"),  QStringLiteral("tbaWeb")};
    for (int i = 0; i < 12; i += 2) {
        Fila(b, FIL_RESALT, {50, 50}, {f.pares[i], f.pares[i + 1]});
        const QString izq = Campo(v, campos[i]);
        const QString dcha = Campo(v, campos[i + 1]);
        if (i == 4) {   // telephone and fax: followed by a no-break space, never numbers
            AbreFila(b);
            CeldaSinNumero(b, FIL_RECUADR, 50, izq);
            CeldaSinNumero(b, FIL_RECUADR, 50, dcha);
            CierraFila(b);
        } else {
            Fila(b, FIL_RECUADR, {50, 50}, {izq, dcha});
        }
    }
    Parrafo(b, TIT3, Etiqueta(v, QStringLiteral("lblDatRepres")));
    Fila(b, FIL_RESALT, {46, 17, 37}, {f.nombre, f.dni, f.cargo});
    Fila(b, FIL_RECUADR, {46, 17, 37},
         {Campo(v, QStringLiteral("tbaNomRepres")), Campo(v, QStringLiteral("tbaDNIRepres")), Campo(v, QStringLiteral("tbaCargoRepres"))});

    Parrafo(b, TIT2, Marco(v, QStringLiteral("fraSubvSolic")));
    const auto* g = Control<ctlGrd>(v, QStringLiteral("grdProgr"));
    AbreFila(b);
    for (int c = 0; c < 5; ++c)
        Celda(b, FIL_RESALT, c == 0, ANCHOS_PROGR[c], f.titulosProgr[c]);
    CierraFila(b);
    const int filas = g->rowCount();
    for (int r = 0; r < filas; ++r) {
        AbreFila(b);
        for (int c = 0; c < 5; ++c) {
            const QTableWidgetItem* it = g->item(r, c);
            Celda(b, FIL_RECUADR, c == 0, ANCHOS_PROGR[c], it ? it->text() : QString());
        }
        CierraFila(b);
    }
    Fila(b, FIL_RESALT, {5, 44, 22, 16, 13}, {{}, {}, f.importeTotal, Bloqueado(v, QStringLiteral("tbbProgr")), {}});

    Parrafo(b, TXT, Etiqueta(v, QStringLiteral("lblPie")));
    Parrafo(b, TXT, Etiqueta(v, QStringLiteral("LblPie2")));
    Parrafo(b, TXT, Etiqueta(v, QStringLiteral("LblPie3")));

    // The signature block.
    Parrafo(b, TXT, {});
    Parrafo(b, TXT, f.don + oDat.NomFirma() + f.certifica);
    Parrafo(b, TXT, oDat.LocFirma() + f.a + oDat.FecFirma());
    Parrafo(b, TXT_DCHA, f.firmado);
    if (pos == POS_PRIMERO || pos == POS_INTERMEDIO)
        Salto(b);
    if (ConCola(pos))
        Cola(b);
}

} // namespace AnexoICrudo
