#include "CED.h"

#include "interchange/DocumentoXML.h"
#include "interchange/XML.h"
#include "util/Errores.h"
#include "util/Rutas.h"

#include <QFileInfo>

#include <functional>
#include <memory>

namespace CED {

namespace {

// The source used until the context installs its own: nothing selected, a normal call.
class SinSeleccion : public FuenteVariables {
public:
    QString NIF() const override { return QString(); }
    QString CodExp() const override { return QString(); }
    QString CodProgr() const override { return QString(); }
    QString CodProy() const override { return QString(); }
    QString NomProy() const override { return QString(); }
    QString CodConv() const override { return QString(); }
    QString NomProgr() const override { return QString(); }
    int CodEstPA() const override { return 0; }
    int NumAniosEjec() const override { return 0; }
    bool EsConvEsp() const override { return false; }
};

FuenteVariables*& fuente()
{
    static FuenteVariables* f = nullptr;
    return f;
}

// One statement of the catalogue, as the file holds it.
struct Sentencia {
    QString grp;
    QString cod;
    QString sent;
    std::optional<QString> amb;
};

// The loaded catalogue: the document stays in memory for the whole run.
struct Catalogo {
    DocumentoXML doc;
    QList<Sentencia> sentencias;
};

std::unique_ptr<Catalogo>& catalogo()
{
    static std::unique_ptr<Catalogo> c;
    return c;
}

QString conCRLF(QString s)
{
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

const Catalogo& cargado()
{
    if (catalogo())
        return *catalogo();
    const QString ruta = RutaCatalogo();
    if (!QFileInfo(ruta).isFile())
        Errores::InformaError({QStringLiteral("No existe el fichero de sentencias."), ruta});
    auto c = std::make_unique<Catalogo>();
    if (!c->doc.load(ruta))
        Errores::InformaError({QStringLiteral("No se pueden cargar sentencias SQL"), XML::TxtErrorXML(c->doc.parseError())});
    const NodoXML raiz = c->doc.documentElement();
    if (raiz.nodeName() == QLatin1String("DATA")) {
        for (const NodoXML& tbl : raiz.hijosElemento()) {
            if (tbl.nodeName() != QLatin1String("TBL") || tbl.atributo(QStringLiteral("NOM")) != QStringLiteral("SENTSQL"))
                continue;
            for (const NodoXML& fil : tbl.hijosElemento()) {
                if (fil.nodeName() != QLatin1String("FIL"))
                    continue;
                Sentencia s;
                s.grp = fil.hijo(QStringLiteral("GRP")).text();
                s.cod = conCRLF(fil.hijo(QStringLiteral("COD")).text());
                s.sent = conCRLF(fil.hijo(QStringLiteral("SENT")).text());
                s.amb = fil.atributo(QStringLiteral("amb"));
                c->sentencias.append(s);
            }
        }
    }
    catalogo() = std::move(c);
    return *catalogo();
}

} // namespace

void FijaFuenteVariables(FuenteVariables* f)
{
    fuente() = f;
    InstalaEnInformeErrores();
}

FuenteVariables& Variables()
{
    static SinSeleccion sinSeleccion;
    return fuente() ? *fuente() : sinSeleccion;
}

QString RutaCatalogo()
{
    return Rutas::EnPrograma(QStringLiteral("sent.dat"));
}

QString SentPorCodigo(const QString& sCod)
{
    // A code may have one statement per scope: the one for the current call is taken.
    for (const Sentencia& s : cargado().sentencias)
        if (s.cod == sCod && HayQueUsarSent(s.amb))
            return s.sent;
    return QString();
}

QStringList SentsDeGrupo(const QString& sGrp)
{
    QStringList l;
    for (const Sentencia& s : cargado().sentencias)
        if (s.grp == sGrp)
            l << s.sent;
    return l;
}

QList<SentCod> SentsDeGrupoAmb(const QString& sGrp)
{
    QList<SentCod> l;
    for (const Sentencia& s : cargado().sentencias)
        if (s.grp == sGrp && HayQueUsarSent(s.amb))
            l.append({s.cod, s.sent});
    return l;
}

bool HayQueUsarSent(const std::optional<QString>& amb)
{
    if (!amb)
        return true;
    if (*amb == QLatin1String("norm"))
        return !Variables().EsConvEsp();
    if (*amb == QLatin1String("esp"))
        return Variables().EsConvEsp();
    Errores::InformaError({QStringLiteral("[CED.HayQueUsarSent]"),
                           QStringLiteral("Ámbito de una sentencia no válido: ") + *amb});
}

QString SustituyeVars(const QString& sSent)
{
    const FuenteVariables& v = Variables();
    auto literal = [](const QString& s) {
        QString t = s;
        t.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    };
    // Each value is read from the context only when the statement names its variable: a value
    // that does not apply to the current state (the execution years of an entity) is never
    // asked for.
    const std::pair<QString, std::function<QString()>> vars[] = {
        {QStringLiteral("$NIF"), [&] { return literal(v.NIF()); }},
        {QStringLiteral("$CODEXP"), [&] { return literal(v.CodExp()); }},
        {QStringLiteral("$CODPROGR"), [&] { return literal(v.CodProgr()); }},
        {QStringLiteral("$CODPROY"), [&] { return literal(v.CodProy()); }},
        {QStringLiteral("$NOMPROY"), [&] { return literal(v.NomProy()); }},
        {QStringLiteral("$CODCONV"), [&] { return literal(v.CodConv()); }},
        {QStringLiteral("$NOMPROGR"), [&] { return literal(v.NomProgr()); }},
        {QStringLiteral("$CODESTPA"), [&] { return QString::number(v.CodEstPA()); }},
        {QStringLiteral("$NUMANIOSEJEC"), [&] { return QString::number(v.NumAniosEjec()); }},
        {QStringLiteral("$FECSOLIC"), [] { return QStringLiteral("''"); }},
    };
    // Pieces of the statement, each either its own text (searched for variables) or an
    // inserted value (never searched again, so that a name holding "$CODCONV" or a quote
    // cannot change the statement).
    struct Trozo {
        QString texto;
        bool valor;
    };
    QList<Trozo> trozos{{sSent, false}};
    for (const auto& [nombre, valor] : vars) {
        for (qsizetype i = 0; i < trozos.size(); ++i) {
            if (trozos[i].valor)
                continue;
            const qsizetype p = trozos[i].texto.indexOf(nombre);
            if (p < 0)
                continue;
            const QString antes = trozos[i].texto.left(p);
            const QString despues = trozos[i].texto.mid(p + nombre.size());
            trozos[i].texto = antes;
            trozos.insert(i + 1, {valor(), true});
            trozos.insert(i + 2, {despues, false});
            break;
        }
    }
    QString r;
    for (const Trozo& t : trozos)
        r += t.texto;
    return r;
}

QString VersionSent()
{
    try {
        DocumentoXML doc;
        if (!doc.load(RutaCatalogo()))
            return QString();
        const NodoXML raiz = doc.documentElement();
        if (raiz.nodeName() != QLatin1String("DATA"))
            return QString();
        return raiz.atributo(QStringLiteral("VERSION")).value_or(QString());
    } catch (...) {
        return QString();
    }
}

void InstalaEnInformeErrores()
{
    Errores::ganchos().versionSent = [] { return VersionSent(); };
}

void DescartaCatalogo()
{
    catalogo().reset();
}

} // namespace CED
