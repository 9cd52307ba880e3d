#pragma once
// Small data controls for the form engine's tests: they keep what the engine gives them and
// answer what the test sets, with the loading and change rules of the real fields reduced to
// what the engine relies on (a mode-0 field loads its column, dates come as yyyymmdd and show
// as dd/mm/yyyy, a locked text field reports no change).

#include "binding/ControlDatos.h"
#include "data/clsCursor.h"
#include "util/Fechas.h"

#include <QString>
#include <QWidget>

namespace PruebasCED {

class CampoPrueba : public QWidget, public CampoDatos {
public:
    CampoPrueba(QWidget* padre, const QString& nombre, TipoCampo tipo, const QString& campoBD,
                const QString& sel = QString(), const QString& ins = QString())
        : QWidget(padre), tipo_(tipo), campoBD_(campoBD), sel_(sel), ins_(ins)
    {
        setObjectName(nombre);
    }

    QString texto, ref, omision, msjErr, cod;
    int modo = VALCED_BD;
    bool fecha = false, cif = false, bloqueado = false, valido = true, selector = false;
    int cargas = 0;

    ClaseControlDatos Clase() const override
    {
        return tipo_ == TipoCampo::Selector ? ClaseControlDatos::Selector : ClaseControlDatos::Campo;
    }
    QString CodSQLSel() const override { return sel_; }
    QString CodSQLIns() const override { return ins_; }
    QString CampoBD() const override { return campoBD_; }
    void BD2Ctl(clsCursor* cursor) override
    {
        // cargas counts every call, including those with no cursor or with a mode that loads
        // nothing.
        ++cargas;
        // A field is a date either by its Fecha type or by the fecha flag the test sets, while
        // EsFecha reports only the flag.
        const bool esFecha = tipo_ == TipoCampo::Fecha || fecha;
        if (tipo_ == TipoCampo::Selector) {
            // A selector loads its code from the column whatever modo says; with no cursor or at
            // end of data the code becomes empty.
            cod = cursor && !cursor->EOF_() ? cursor->Campo(campoBD_).aTexto() : QString();
        } else if (modo == VALCED_BD) {
            const QString v = cursor && !cursor->EOF_() ? cursor->Campo(campoBD_).aTexto() : QString();
            texto = esFecha ? Fechas::AMD2DMA(v) : v;
        } else if (modo == VALCED_OMISION) {
            texto = esFecha ? Fechas::AMD2DMA(omision) : omision;
        }
        // Setting ref after every load keeps Cambiado false until the test changes texto or cod.
        ref = valorActual();
    }
    bool DatOK() override { return valido; }
    QString MsjErr() const override { return msjErr; }
    bool Cambiado() const override
    {
        // Only a locked text field hides a change; a locked selector or date still compares
        // against ref.
        if (tipo_ == TipoCampo::Texto && bloqueado)
            return false;
        return valorActual() != ref;
    }
    void ActContOrig() override { ref = valorActual(); }
    bool Locked() const override { return bloqueado; }
    void setLocked(bool b) override { bloqueado = b; }
    QString NomCualif() const override
    {
        // For example, a field tbaNom inside a top-level widget frmDatEnt gives
        // "frmDatEnt.tbaNom".
        return (window() ? window()->objectName() : QString()) + QLatin1Char('.') + objectName();
    }

    TipoCampo TipoDeCampo() const override { return tipo_; }
    // Selectors always report VALCED_BD, in line with BD2Ctl loading their column regardless of
    // modo.
    int ValCED() const override { return tipo_ == TipoCampo::Selector ? VALCED_BD : modo; }
    QString Texto() const override { return texto; }
    double ValNum() const override
    {
        // Reads texto as a number with dot thousands and comma decimals, so " 1.234,5 " gives
        // 1234.5; empty text gives 0.
        QString t = texto.trimmed();
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return t.isEmpty() ? 0 : t.toDouble();
    }
    QString Cod() const override { return cod; }
    QString ValCEDOmisionTexto() const override { return omision; }
    bool EsFecha() const override { return fecha; }
    bool EsCIF() const override { return cif; }

private:
    QString valorActual() const { return tipo_ == TipoCampo::Selector ? cod : texto; }
    TipoCampo tipo_;
    QString campoBD_, sel_, ins_;
};

class RejillaPrueba : public QWidget, public RejillaDatos {
public:
    RejillaPrueba(QWidget* padre, const QString& nombre, const QString& ins = QString()) : QWidget(padre), ins_(ins)
    {
        setObjectName(nombre);
    }
    // Each Ctl2BD returns respuesta, so a test can make the grid's save report a nonzero result.
    int respuesta = 0;
    int guardados = 0, cargas = 0;
    // editor keeps the last value the engine passed to setMostrarFrmEditFil.
    bool jerarquico = false, chk = false, editor = true, cambiado = false;

    ClaseControlDatos Clase() const override { return ClaseControlDatos::Rejilla; }
    QString CodSQLIns() const override { return ins_; }
    void BD2Ctl(clsCursor*) override { ++cargas; }
    int Ctl2BD() override
    {
        ++guardados;
        return respuesta;
    }
    bool Cambiado() const override { return cambiado; }
    // ActContOrig clears cambiado, so a test must set it again to mark later edits.
    void ActContOrig() override { cambiado = false; }
    bool EsJerarquico() const override { return jerarquico; }
    bool EsChk() const override { return chk; }
    void setMostrarFrmEditFil(bool b) override { editor = b; }

private:
    QString ins_;
};

class PresupPrueba : public QWidget, public PresupuestoDatos {
public:
    PresupPrueba(QWidget* padre, const QString& nombre, int anio, const QString& sel = QString())
        : QWidget(padre), anio_(anio), sel_(sel)
    {
        setObjectName(nombre);
    }
    int guardados = 0, recalculos = 0;
    bool bloqueado = false;
    QString sqlRecibida;
    bool abiertoRecibido = true;

    ClaseControlDatos Clase() const override { return ClaseControlDatos::Presupuesto; }
    QString CodSQLSel() const override { return sel_; }
    void BD2Ctl(clsCursor* c) override
    {
        // Records the cursor the engine passed on each load: its SQL text and whether it was open;
        // a null cursor gives empty text and false.
        sqlRecibida = c ? c->SQL : QString();
        abiertoRecibido = c && c->Abierto();
    }
    int Ctl2BD() override
    {
        ++guardados;
        return 0;
    }
    // The budget never reports a change, whatever the test does to it.
    bool Cambiado() const override { return false; }
    bool Locked() const override { return bloqueado; }
    void setLocked(bool b) override { bloqueado = b; }
    int AnioEjec() const override { return anio_; }
    void ActCamposCalcCtl() override { ++recalculos; }

private:
    int anio_;
    QString sel_;
};

} // namespace PruebasCED
