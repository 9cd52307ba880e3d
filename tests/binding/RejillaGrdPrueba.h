#pragma once
// A grid for the grid binding's tests: design data set by the test, rows kept as texts, the
// groups of a hierarchical grid as marks on their first rows, the ticked rows of a check grid.

#include "binding/Grd.h"

#include <QList>
#include <QStringList>

namespace PruebasCED {

class RejillaGrdPrueba : public Grd::Rejilla {
public:
    QString nom = QStringLiteral("frmPrueba.grdPrueba");
    QString codSel, codIns, sql, campos, formatos, titulos, anchos, jerarq, chk;
    QList<QStringList> filas;
    QList<bool> inicios;
    QList<int> marcadas;

    QString NomCualif() const override { return nom; }
    QString CodSQLSel() const override { return codSel; }
    QString CodSQLIns() const override { return codIns; }
    QString SQL() const override { return sql; }
    QString CamposBD() const override { return campos; }
    QString Formatos() const override { return formatos; }
    QString Titulos() const override { return titulos; }
    QString Anchos() const override { return anchos; }
    QString ConfigJerarq() const override { return jerarq; }
    QString ConfigChk() const override { return chk; }

    int NumFilas() const override { return int(filas.size()); }
    QString TextXY(int f, int c) const override { return filas.value(f - 1).value(c - 1); }
    void PonTextXY(int f, int c, const QString& s) override
    {
        QStringList& fila = filas[f - 1];
        while (fila.size() < c)
            fila.append(QString());
        fila[c - 1] = s;
    }
    void AddFil() override
    {
        filas.append(QStringList());
        inicios.append(true);
    }
    QList<int> FilasChk() const override { return marcadas; }
    bool InicioGrupo(int f) const override { return inicios.value(f - 1, true); }
    void MarcaInicioGrupo(int f, bool b) override { inicios[f - 1] = b; }

    // Appends a row of texts; bInicio false puts it in the group of the row before.
    void Fila(const QStringList& celdas, bool bInicio = true)
    {
        filas.append(celdas);
        inicios.append(bInicio);
    }
    // Takes the rows as the binding read them.
    void Carga(const Grd::FilasGrd& f)
    {
        sql = f.sql;
        filas = f.celdas;
        inicios = f.inicioGrupo.isEmpty() ? QList<bool>(filas.size(), true) : f.inicioGrupo;
        marcadas.clear();
        for (qsizetype i = 0; i < f.marcadas.size(); ++i)
            if (f.marcadas[i])
                marcadas.append(int(i) + 1);
    }
};

} // namespace PruebasCED
