/*
 * Loads the SQL statement catalogue on first use and answers lookups by code or by group,
 * filtering by each statement's scope against the current call. Variable values come from the
 * installed FuenteVariables, or from a built-in source with no selection. SustituyeVars walks a
 * statement with the Jet tokenizer and turns placeholders and catalogue variables into bound
 * values. The parsed catalogue stays in a function-local static until DescartaCatalogo resets it,
 * while VersionSent parses the file again on each call.
 */
#include "CED.h"

#include "data/jet/LexicoJet.h"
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

// Returned by reference so FijaFuenteVariables can replace it; nullptr selects the built-in
// source.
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
    // nullopt when the FIL has no "amb" attribute, which means the statement applies to every
    // call.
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

// Codes and statements get each line feed turned into CR LF, so a code passed to SentPorCodigo
// must use the same line ends.
QString conCRLF(QString s)
{
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

const Catalogo& cargado()
{
    // Later lookups reuse the parsed catalogue without touching the file.
    if (catalogo())
        return *catalogo();
    const QString ruta = RutaCatalogo();
    if (!QFileInfo(ruta).isFile())
        Errores::InformaError({QStringLiteral("No existe el fichero de sentencias."), ruta});
    auto c = std::make_unique<Catalogo>();
    if (!c->doc.load(ruta))
        Errores::InformaError({QStringLiteral("No se pueden cargar sentencias SQL"), XML::TxtErrorXML(c->doc.parseError())});
    const NodoXML raiz = c->doc.documentElement();
    // Only a DATA root and TBL elements with NOM="SENTSQL" are read. Any other root leaves an
    // empty catalogue, which is still cached, so every lookup finds nothing until
    // DescartaCatalogo.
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
    // The catalogue is installed only once it is fully built.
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
    // With no source installed, the static SinSeleccion answers: empty texts, zeros and a normal
    // call.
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
    // No scope filter here: both the "norm" and "esp" versions of a statement are included.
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
    // An unknown scope has no return value after the report.
    Errores::InformaError({QStringLiteral("[CED.HayQueUsarSent]"),
                           QStringLiteral("Ámbito de una sentencia no válido: ") + *amb});
}

std::optional<Variante> ValorVariable(QStringView sNombre)
{
    using V = const FuenteVariables&;
    // Each value is read from the context only when the statement names its variable: a value
    // that does not apply to the current state (the execution years of an entity) is never
    // asked for.
    static const struct {
        QLatin1StringView nombre;
        Variante (*valor)(V);
    } variables[] = {
        {QLatin1StringView("$NIF"), [](V v) { return Variante(v.NIF()); }},
        {QLatin1StringView("$CODEXP"), [](V v) { return Variante(v.CodExp()); }},
        {QLatin1StringView("$CODPROGR"), [](V v) { return Variante(v.CodProgr()); }},
        {QLatin1StringView("$CODPROY"), [](V v) { return Variante(v.CodProy()); }},
        {QLatin1StringView("$NOMPROY"), [](V v) { return Variante(v.NomProy()); }},
        {QLatin1StringView("$CODCONV"), [](V v) { return Variante(v.CodConv()); }},
        {QLatin1StringView("$NOMPROGR"), [](V v) { return Variante(v.NomProgr()); }},
        {QLatin1StringView("$CODESTPA"), [](V v) { return Variante(qint32(v.CodEstPA())); }},
        {QLatin1StringView("$NUMANIOSEJEC"), [](V v) { return Variante(qint32(v.NumAniosEjec())); }},
        {QLatin1StringView("$FECSOLIC"), [](V) { return Variante(QString()); }},
    };
    // Names are matched exactly and case-sensitively, and the context is asked only for the
    // matching entry.
    for (const auto& var : variables)
        if (sNombre == var.nombre)
            return var.valor(Variables());
    return std::nullopt;
}

// Take "a=$CODEXP AND b=? AND c=$CODEXP" with parametros {5}. The first $CODEXP becomes ? bound to
// CodExp(), the ? takes 5, and the second $CODEXP is already used, so it stays as written. The
// result is "a=? AND b=? AND c=$CODEXP" with values [CodExp(), 5].
SentenciaConValores SustituyeVars(const QString& sSent, const ListaVariantes& parametros, const OtrasVariables& otras)
{
    using TraductorJet::TipoToken;
    SentenciaConValores r;
    r.sql.reserve(sSent.size());
    qsizetype ini = 0;   // start of the text not yet copied
    qsizetype siguiente = 0;
    QList<QStringView> usadas;
    TraductorJet::Explorador e(sSent);
    for (TraductorJet::Pieza p = e.Siguiente(); p.tipo != TipoToken::Fin; p = e.Siguiente()) {
        const QStringView texto = QStringView(sSent).mid(p.inicio, p.fin - p.inicio);
        std::optional<Variante> valor;
        if (p.tipo == TipoToken::Simbolo && texto == u'?') {
            // A surplus ? is left in the text with no value, so the count mismatch surfaces when
            // the statement runs.
            if (siguiente >= parametros.size())
                continue;
            valor = parametros[siguiente++];
        } else if (p.tipo == TipoToken::Variable) {
            // Variables supplied by otras are bound at every occurrence and take priority over
            // catalogue names.
            if (otras)
                valor = otras(texto);
            if (!valor) {
                // A catalogue variable is bound at its first occurrence only.
                if (usadas.contains(texto))
                    continue;
                valor = ValorVariable(texto);
                if (valor)
                    usadas.append(texto);
            }
            if (!valor)
                continue;
        } else {
            continue;
        }
        // The text between the previous replacement and this token is copied unchanged, then the
        // token itself becomes ?.
        r.sql += QStringView(sSent).mid(ini, p.inicio - ini);
        r.sql += QLatin1Char('?');
        r.valores.append(std::move(*valor));
        ini = p.fin;
    }
    // The tail after the last replaced token is copied as is.
    r.sql += QStringView(sSent).mid(ini);
    return r;
}

QString VersionSent()
{
    // Any exception is swallowed, so the error reporter can call it without re-entering itself.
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
    // The hook reads the file on each report, so it also works before the catalogue has been
    // loaded.
    Errores::ganchos().versionSent = [] { return VersionSent(); };
}

void DescartaCatalogo()
{
    // The next lookup through cargado() parses the file again.
    catalogo().reset();
}

} // namespace CED
