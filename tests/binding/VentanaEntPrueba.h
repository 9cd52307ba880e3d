#pragma once
// The entity window's data controls as stand-ins (names, columns and statements of the real
// window), for the entity save tests and the helper process that is killed while saving.

#include "ControlesPrueba.h"

#include "binding/CED.h"
#include "context/VentanaNivel.h"
#include "util/Fechas.h"

#include <QMap>
#include <QWidget>

namespace PruebasCED {

struct CampoEnt {
    const char* nombre;
    CampoDatos::TipoCampo tipo;
    const char* columna;
};

inline const QList<CampoEnt>& CamposEnt()
{
    using TC = CampoDatos::TipoCampo;
    static const QList<CampoEnt> l = {
        {"cddTipEnt", TC::Selector, "CODTIP"},     {"tbaNIF", TC::Texto, "NIF"},
        {"tbaNom", TC::Texto, "NOM"},              {"tbaSiglas", TC::Texto, "SIGLAS"},
        {"tbaDomicilio", TC::Texto, "DOM"},        {"cddProv", TC::Selector, "CODPROV"},
        {"tbaTel", TC::Texto, "TEL"},              {"cddLoc", TC::Selector, "CODLOC"},
        {"tbaFax", TC::Texto, "FAX"},              {"cddAmb", TC::Selector, "CODAMB"},
        {"tbaCP", TC::Texto, "CP"},                {"tbaEmail", TC::Texto, "EMAIL"},
        {"tbsWeb", TC::Texto, "WEB"},              {"tbaDNIRepres", TC::Texto, "DNIREPRES"},
        {"tbaNomRepres", TC::Texto, "NOMREPRES"},  {"tbaCargoRepres", TC::Texto, "CARGOREPRES"},
        {"tbaFin", TC::Texto, "FIN"},              {"tbfFecUtil", TC::Fecha, "FECUTIL"},
        {"tbfFecConst", TC::Fecha, "FECCONST"},    {"cddAmbTerrit", TC::Selector, "CODAMBTERRIT"},
    };
    return l;
}

// A top-level widget named frmDatEnt holding the stand-ins, loaded by "S-DATENT" and stored
// by "I-ENT".
class VentanaEnt : public QWidget, public VentanaNivel {
public:
    // As frmDatEnt: the two dates and whether the tax identifier is locked; after the first
    // save of a new entity its tax identifier is locked.
    void AportaDatosNivel(DatosNivel& d) const override
    {
        d.fecUtilAMD = Fechas::DMA2AMD(Lee("FECUTIL"));
        d.fecConstAMD = Fechas::DMA2AMD(Lee("FECCONST"));
        d.nifBloqueado = (*this)["NIF"]->Locked();
    }
    void NivelGuardado(int eTipOper) override
    {
        if (CED::Variables().EstApp() == EST_ENT && eTipOper == OPER_ALTA)
            (*this)["NIF"]->setLocked(true);
    }

    VentanaEnt()
    {
        setObjectName(QStringLiteral("frmDatEnt"));
        for (const CampoEnt& c : CamposEnt())
            campos.insert(QString::fromUtf8(c.columna),
                          new CampoPrueba(this, QString::fromUtf8(c.nombre), c.tipo, QString::fromUtf8(c.columna),
                                          QStringLiteral("S-DATENT"), QStringLiteral("I-ENT")));
    }
    CampoPrueba* operator[](const char* columna) const { return campos.value(QString::fromUtf8(columna)); }
    // Sets a column's value as the user would see it (dates dd/mm/yyyy, codes for selectors).
    void Pon(const char* columna, const QString& v) const
    {
        CampoPrueba* c = (*this)[columna];
        if (c->TipoDeCampo() == CampoDatos::TipoCampo::Selector)
            c->cod = v;
        else
            c->texto = v;
    }
    QString Lee(const char* columna) const
    {
        CampoPrueba* c = (*this)[columna];
        return c->TipoDeCampo() == CampoDatos::TipoCampo::Selector ? c->cod : c->texto;
    }
    QMap<QString, CampoPrueba*> campos;
};

} // namespace PruebasCED
