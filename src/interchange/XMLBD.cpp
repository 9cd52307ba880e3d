#include "XML.h"

#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"
#include "data/clsQuery.h"
#include "util/Cp1252.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

// The parts of the exchange format that reach the database: the writer and the loader.

namespace XML {

namespace {

// Appends the Windows-1252 bytes of a text. A character the code page cannot hold goes in as
// a numeric character reference, so that no text is lost on the way to the file.
void anexaCp1252(QByteArray& out, const QString& s)
{
    const QChar* p = s.constData();
    const qsizetype n = s.size();
    qsizetype j = out.size();
    out.resize(j + n);
    char* d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        const int b = c < 0x80 ? int(c) : Cp1252::Byte(c);
        if (b >= 0) {
            d[j++] = char(b);
            continue;
        }
        QByteArray ref;
        if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate()) {
            ref = "&#" + QByteArray::number(QChar::surrogateToUcs4(c, p[i + 1].unicode())) + ';';
            ++i;
        } else if (QChar::isSurrogate(c)) {
            ref = "?";
        } else {
            ref = "&#" + QByteArray::number(uint(c)) + ';';
        }
        out.resize(j);
        out.append(ref);
        j = out.size();
        out.resize(j + (n - i - 1));
        d = out.data();
    }
    out.resize(j);
}

// A name from a file, cut short for a message.
QString nombreEnMensaje(const QString& s)
{
    return s.size() > 80 ? s.left(80) + QStringLiteral("...") : s;
}

void aviso(const QString& texto)
{
    Mensajes::MsgBox(texto, Mensajes::Exclamation | Mensajes::OKOnly);
}

// The text of an element as the loader reads it: the parser has already decoded the entity
// references, so only the line ends get their CR back.
QString textoDeValor(QString s)
{
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

const QRegularExpression& reNumero()
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return re;
}

} // namespace

// ---------------------------------------------------------------- writer

void GenFicXML(const QString& sFichero, const QString& sCodOper, const QStringList& aSentencias)
{
    QSaveFile f(sFichero);
    auto falloEscritura = [&]() {
        const QString motivo = f.errorString();
        f.cancelWriting();
        Errores::InformaError({QStringLiteral("[XML.GenFicXML]"),
                               QStringLiteral("No se puede escribir el fichero ") + sFichero, motivo});
    };
    if (!f.open(QIODevice::WriteOnly))
        falloEscritura();

    QByteArray buf;
    buf.reserve(1 << 20);
    auto vuelca = [&]() {
        if (f.write(buf) != buf.size())
            falloEscritura();
        buf.clear();
    };
    auto linea = [&](const QString& s) {
        anexaCp1252(buf, s);
        buf.append("\r\n");
        if (buf.size() >= (1 << 20))
            vuelca();
    };

    const QString codComprob = CodComprobActual();
    linea(QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
    linea(QStringLiteral("<DATA VERSION=\"") + VersionAplicacion() + QStringLiteral("\" CODCOMPROB=\"") + codComprob
          + QStringLiteral("\">"));
    linea(QStringLiteral("\t<CODOPER>") + CodifXML(sCodOper) + QStringLiteral("</CODOPER>"));

    for (const QString& sent : aSentencias) {
        linea(QStringLiteral("\t<TBL NOM=\"") + CodifXML(AccesoBD::TablaDeSQL(sent).toUpper()) + QStringLiteral("\">"));
        clsCursor c;
        c.SQL = sent;
        c.Abrir();
        const int n = c.NumColumnas();
        QStringList abre, cierra;
        for (int i = 0; i < n; ++i) {
            const QString nom = c.NomCampo(i + 1).aTexto().toUpper();
            abre << QStringLiteral("\t\t\t<") + nom + QLatin1Char('>');
            cierra << QStringLiteral("</") + nom + QLatin1Char('>');
        }
        Motor::Recordset* rs = c.CursorDAO();
        while (!c.EOF_()) {
            linea(QStringLiteral("\t\t<FIL>"));
            for (int i = 0; i < n; ++i) {
                // The stored value itself: a Null text column is written "Null", not "".
                Variante v;
                try {
                    v = rs->Valor(i);
                } catch (const ErrorEjecucion& e) {
                    Errores::InformaError({QStringLiteral("[XML.GenFicXML]"), QStringLiteral("SQL: ") + c.SQL}, e);
                }
                linea(abre[i] + CodifXML(TextoValorXML(v)) + cierra[i]);
            }
            linea(QStringLiteral("\t\t</FIL>"));
            c.MoverSiguiente();
        }
        c.Cerrar();
        linea(QStringLiteral("\t</TBL>"));
    }
    linea(QStringLiteral("</DATA>"));
    vuelca();
    if (!f.commit())
        Errores::InformaError({QStringLiteral("[XML.GenFicXML]"),
                               QStringLiteral("No se puede escribir el fichero ") + sFichero, f.errorString()});
}

// ---------------------------------------------------------------- loader

int CargarXML(const QString& sOrigen, bool bSaltarEnt, int iModo)
{
    DocumentoXML doc;
    const bool ok = iModo == 0 ? doc.load(sOrigen) : doc.loadXML(sOrigen);
    if (!ok) {
        aviso(TxtErrorXML(doc.parseError()));
        return 1;
    }

    // The tables of the local schema: names from the file are only ever used through them.
    clsQuery consulta;
    clsConexion* conex = AccesoBD::BuscaConexion(consulta.NomConexDatos);
    if (!conex)
        Errores::InformaError({QStringLiteral("[XML.CargarXML]"),
                               QStringLiteral("No existe la conexión ") + consulta.NomConexDatos});
    const QStringList tablasBD = conex->Tablas().claves();
    QHash<QString, QString> tablaPorNombre;
    for (const QString& t : tablasBD)
        tablaPorNombre.insert(t.toUpper(), t);

    struct Insercion {
        QString sql;
        ListaVariantes valores;
    };
    QList<Insercion> inserciones;

    // Everything is checked before the first row goes in.
    for (const NodoXML& tbl : doc.selectNodes(QStringLiteral("/DATA/TBL"))) {
        const QString nom = tbl.atributo(QStringLiteral("NOM")).value_or(QString());
        if (bSaltarEnt && nom.compare(QLatin1String("ENT"), Qt::CaseInsensitive) == 0)
            continue;
        const auto itTabla = tablaPorNombre.constFind(nom.toUpper());
        if (itTabla == tablaPorNombre.constEnd()) {
            aviso(QStringLiteral("No se pueden cargar los datos: la tabla ") + nombreEnMensaje(nom)
                  + QStringLiteral(" del fichero no existe en la base de datos."));
            return 1;
        }
        const QString tabla = *itTabla;
        const Diccionario<QString> tipos = AccesoBD::TiposCampos(tabla);
        QHash<QString, QPair<QString, bool>> columnas;   // upper-case name -> (name, is text)
        for (const auto& par : tipos)
            columnas.insert(par.first.toUpper(), {par.first, par.second == QLatin1String("T")});

        for (const NodoXML& fil : tbl.hijosElemento()) {
            QStringList cols;
            QStringList marcas;
            ListaVariantes valores;
            QSet<QString> vistas;
            for (const NodoXML& cmp : fil.hijosElemento()) {
                const QString nomCmp = cmp.nodeName();
                const auto itCol = columnas.constFind(nomCmp.toUpper());
                if (itCol == columnas.constEnd()) {
                    aviso(QStringLiteral("No se pueden cargar los datos: la columna ") + nombreEnMensaje(nomCmp)
                          + QStringLiteral(" de la tabla ") + tabla
                          + QStringLiteral(" del fichero no existe en la base de datos."));
                    return 1;
                }
                if (vistas.contains(itCol->first.toUpper())) {
                    aviso(QStringLiteral("No se pueden cargar los datos: una fila de la tabla ") + tabla
                          + QStringLiteral(" del fichero repite la columna ") + itCol->first + QLatin1Char('.'));
                    return 1;
                }
                vistas.insert(itCol->first.toUpper());
                const QString texto = cmp.text();
                Variante v;
                if (texto == QLatin1String("Null")) {
                    v = Variante::Nulo();
                } else if (itCol->second) {
                    v = Variante(textoDeValor(texto));
                } else {
                    QString num = texto;
                    num.replace(QLatin1Char(','), QLatin1Char('.'));
                    bool esNum = reNumero().match(num).hasMatch();
                    const double d = esNum ? num.toDouble(&esNum) : 0.0;
                    if (!esNum) {
                        aviso(QStringLiteral("No se pueden cargar los datos: el valor \"") + nombreEnMensaje(texto)
                              + QStringLiteral("\" de la columna ") + itCol->first + QStringLiteral(" de la tabla ")
                              + tabla + QStringLiteral(" del fichero no es un número."));
                        return 1;
                    }
                    v = Variante(d);
                }
                cols << itCol->first;
                marcas << QStringLiteral("?");
                valores << v;
            }
            if (cols.isEmpty()) {
                aviso(QStringLiteral("No se pueden cargar los datos: una fila de la tabla ") + tabla
                      + QStringLiteral(" del fichero no tiene columnas."));
                return 1;
            }
            inserciones.append({QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (")
                                    + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                    + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                valores});
        }
    }

    for (const Insercion& ins : inserciones)
        if (AccesoBD::EjecutaSQL(ins.sql, ins.valores) != 0)
            return 1;
    return 0;
}

} // namespace XML
