#include "XML.h"

#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "data/TransaccionBD.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"
#include "data/clsQuery.h"
#include "util/Cp1252.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QHash>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QSet>

#include <cmath>
#include <cstring>

// The parts of the exchange format that reach the database: the writer and the loader.

namespace XML {

namespace {

// A character the code page cannot hold goes in as a numeric character reference, so that no
// text is lost on the way to the file; a lone surrogate as "?". Returns how many UTF-16 units
// were used.
inline qsizetype anexaReferencia(QByteArray& out, const QChar* p, qsizetype i, qsizetype n)
{
    const char16_t c = p[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate()) {
        out += "&#" + QByteArray::number(QChar::surrogateToUcs4(c, p[i + 1].unicode())) + ';';
        return 2;
    }
    if (QChar::isSurrogate(c))
        out += '?';
    else
        out += "&#" + QByteArray::number(uint(c)) + ';';
    return 1;
}

// Appends the Windows-1252 bytes of a text; with bEscapa, escaped as CodifXML does, in the
// same pass.
void anexaCp1252(QByteArray& out, QStringView s, bool bEscapa = false)
{
    const QChar* p = s.data();
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        // A run of characters that go as one byte each, copied at once.
        qsizetype j = out.size();
        out.resize(j + (n - i));
        char* d = out.data();
        for (; i < n; ++i) {
            const char16_t c = p[i].unicode();
            if (c < 0x80) {
                if (bEscapa && (c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\r'))
                    break;
                d[j++] = char(c);
                continue;
            }
            const int b = Cp1252::Byte(c);
            if (b < 0)
                break;
            d[j++] = char(b);
        }
        out.resize(j);
        if (i == n)
            break;
        switch (p[i].unicode()) {
        case u'&': out += "&amp;"; ++i; break;
        case u'<': out += "&lt;"; ++i; break;
        case u'>': out += "&gt;"; ++i; break;
        case u'"': out += "&quot;"; ++i; break;
        case u'\r':
            if (i + 1 < n && p[i + 1] == u'\n') {
                out += "&#10;";
                i += 2;
            } else {
                out += '\r';
                ++i;
            }
            break;
        default: i += anexaReferencia(out, p, i, n); break;
        }
    }
}

// Appends the Windows-1252 bytes of a text given in UTF-8, escaped as anexaCp1252 escapes,
// read straight from its bytes. A character the code page lacks, or bytes that are not
// well-formed UTF-8, send the whole text through its Qt text instead: the same bytes as
// anexaCp1252 writes for the text as Qt decodes it.
void anexaUtf8Cp1252(QByteArray& out, QByteArrayView u)
{
    const qsizetype inicio = out.size();
    const auto* p = reinterpret_cast<const uchar*>(u.data());
    const qsizetype n = u.size();
    // No byte of the text becomes more than six ("&quot;").
    out.resize(inicio + 6 * n);
    char* const d0 = out.data() + inicio;
    char* d = d0;
    auto pon = [&d](const char* s, size_t largo) {
        std::memcpy(d, s, largo);
        d += largo;
    };
    auto continua = [](uchar b) { return (b & 0xC0) == 0x80; };
    for (qsizetype k = 0; k < n;) {
        const uchar c = p[k];
        if (c < 0x80) {
            switch (c) {
            case '&': pon("&amp;", 5); break;
            case '<': pon("&lt;", 4); break;
            case '>': pon("&gt;", 4); break;
            case '"': pon("&quot;", 6); break;
            case '\r':
                if (k + 1 < n && p[k + 1] == '\n') {
                    pon("&#10;", 5);
                    ++k;
                } else {
                    *d++ = '\r';
                }
                break;
            default: *d++ = char(c); break;
            }
            ++k;
            continue;
        }
        char16_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF && k + 1 < n && continua(p[k + 1])) {
            cp = char16_t((c & 0x1F) << 6 | (p[k + 1] & 0x3F));
            k += 2;
        } else if (c >= 0xE0 && c <= 0xEF && k + 2 < n && continua(p[k + 1]) && continua(p[k + 2])) {
            cp = char16_t((c & 0x0F) << 12 | (p[k + 1] & 0x3F) << 6 | (p[k + 2] & 0x3F));
            k += 3;
            if (cp < 0x800 || QChar::isSurrogate(cp))
                cp = 0;   // overlong, or a surrogate: not UTF-8
        }
        const int b = cp ? Cp1252::Byte(cp) : -1;
        if (b < 0) {
            out.resize(inicio);
            anexaCp1252(out, QString::fromUtf8(u.data(), n), true);
            return;
        }
        *d++ = char(b);
    }
    out.resize(inicio + (d - d0));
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

QString MotivoNoEscrito(const QString& sFichero, const QString& sErrorSistema, bool bDiscoLleno)
{
    const QFileInfo fi(sFichero);
    const QFileInfo dir(fi.absolutePath());
    if (fi.isDir())
        return QStringLiteral("es una carpeta, no un fichero");
    if (!dir.exists())
        return QStringLiteral("la carpeta ") + dir.absoluteFilePath() + QStringLiteral(" no existe");
    if (!dir.isWritable())
        return QStringLiteral("no se puede escribir en la carpeta ") + dir.absoluteFilePath();
    if (fi.exists() && !fi.isWritable())
        return QStringLiteral("el fichero existente es de solo lectura");
    if (bDiscoLleno)
        return QStringLiteral("el disco está lleno");
    return QStringLiteral("error del sistema: ") + sErrorSistema;
}

int GenFicXML(const QString& sFichero, const QString& sCodOper, const QStringList& aSentencias)
{
    return GenFicXML(sFichero, sCodOper, aSentencias, CodComprobActual());
}

int GenFicXML(const QString& sFichero, const QString& sCodOper, const QStringList& aSentencias,
              const QString& sCodComprob)
{
    QSaveFile f(sFichero);
    bool fallo = false;
    qint64 generados = 0;   // bytes of the file made so far
    // A full disk as the system reports it, or a disk that (the temporary file gone) has less
    // room than the part of the file already made.
    auto discoLleno = [&]() {
        if (f.error() == QFileDevice::ResourceError)
            return true;
        const QStorageInfo disco(QFileInfo(sFichero).absolutePath());
        return disco.isValid() && disco.bytesAvailable() >= 0 && disco.bytesAvailable() < generados;
    };
    // A file that cannot be written is a condition of the machine: the user is told once, the
    // temporary file goes and the destination stays as it was.
    auto falloEscritura = [&]() {
        if (fallo)
            return;
        fallo = true;
        f.cancelWriting();
        const QString motivo = MotivoNoEscrito(sFichero, f.errorString(), discoLleno());
        aviso(QStringLiteral("No se ha podido escribir el fichero ") + sFichero + QStringLiteral(": ") + motivo
              + QStringLiteral(".") + QStringLiteral("\r\nNo se ha creado ni cambiado ningún fichero."));
    };
    if (!f.open(QIODevice::WriteOnly)) {
        falloEscritura();
        return 1;
    }

    QByteArray buf;
    buf.reserve(1 << 20);
    auto vuelca = [&]() {
        generados += buf.size();
        if (!fallo && f.write(buf) != buf.size())
            falloEscritura();
        buf.clear();
    };
    auto linea = [&](const QString& s) {
        anexaCp1252(buf, s);
        buf.append("\r\n");
        if (buf.size() >= (1 << 20))
            vuelca();
    };

    linea(QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
    linea(QStringLiteral("<DATA VERSION=\"") + VersionAplicacion() + QStringLiteral("\" CODCOMPROB=\"") + CodifXML(sCodComprob)
          + QStringLiteral("\">"));
    linea(QStringLiteral("\t<CODOPER>") + CodifXML(sCodOper) + QStringLiteral("</CODOPER>"));

    for (const QString& sent : aSentencias) {
        if (fallo)
            break;
        linea(QStringLiteral("\t<TBL NOM=\"") + CodifXML(AccesoBD::TablaDeSQL(sent).toUpper()) + QStringLiteral("\">"));
        // The rows are read as they are written, never all at once.
        clsCursor c;
        c.SQL = sent;
        c.SoloAvance = true;
        c.Abrir();
        const int n = c.NumColumnas();
        // The tags of each column, already in the file's bytes (names are not escaped).
        QList<QByteArray> abre, cierra;
        for (int i = 0; i < n; ++i) {
            const QString nom = c.NomCampo(i + 1).aTexto().toUpper();
            QByteArray a("\t\t\t<"), z("</");
            anexaCp1252(a, nom);
            anexaCp1252(z, nom);
            abre << a + '>';
            cierra << z + ">\r\n";
        }
        Motor::Recordset* rs = c.CursorDAO();
        while (!rs->EOF_() && !fallo) {
            buf += "\t\t<FIL>\r\n";
            for (int i = 0; i < n; ++i) {
                buf += abre[i];
                // The stored value itself: a text from its stored bytes; a Null text column is
                // written "Null", not "".
                try {
                    QByteArrayView texto;
                    if (rs->TextoUtf8(i, &texto))
                        anexaUtf8Cp1252(buf, texto);
                    else
                        anexaCp1252(buf, TextoValorXML(rs->Valor(i)), true);
                } catch (const ErrorEjecucion& e) {
                    f.cancelWriting();
                    Errores::InformaError({QStringLiteral("[XML.GenFicXML]"), QStringLiteral("SQL: ") + c.SQL}, e);
                }
                buf += cierra[i];
            }
            buf += "\t\t</FIL>\r\n";
            if (buf.size() >= (1 << 20))
                vuelca();
            // A failure reading the next row leaves no file behind and is told as the cursor
            // tells one met opening.
            try {
                rs->MoveNext();
            } catch (const ErrorEjecucion& e) {
                f.cancelWriting();
                c.InformaFalloLectura(e);
            }
        }
        c.Cerrar();
        linea(QStringLiteral("\t</TBL>"));
    }
    if (fallo)
        return 1;
    linea(QStringLiteral("</DATA>"));
    vuelca();
    if (fallo)
        return 1;
    if (!f.commit()) {
        // commit() has already removed the temporary file.
        fallo = false;
        const QString motivo = MotivoNoEscrito(sFichero, f.errorString(), discoLleno());
        aviso(QStringLiteral("No se ha podido escribir el fichero ") + sFichero + QStringLiteral(": ") + motivo
              + QStringLiteral(".") + QStringLiteral("\r\nNo se ha creado ni cambiado ningún fichero."));
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- loader

namespace {

// The file's elements and attributes where the format has a place for them; anything else in
// those places is refused by name, so that nothing of a file is silently left out.
bool EstructuraConocida(const NodoXML& raiz)
{
    auto rechaza = [](const QString& que) {
        aviso(QStringLiteral("No se pueden cargar los datos: el fichero tiene ") + que
              + QStringLiteral(", que no es del formato de intercambio."));
        return false;
    };
    auto atributosConocidos = [&](const NodoXML& n, const QStringList& conocidos) {
        for (const QString& a : n.atributos())
            if (!conocidos.contains(a))
                return rechaza(QStringLiteral("el atributo ") + nombreEnMensaje(a) + QStringLiteral(" en <")
                               + nombreEnMensaje(n.nodeName()) + QLatin1Char('>'));
        return true;
    };
    if (raiz.esNulo() || raiz.nodeName() != QLatin1String("DATA"))
        return rechaza(QStringLiteral("el elemento raíz <") + nombreEnMensaje(raiz.esNulo() ? QString() : raiz.nodeName())
                       + QStringLiteral("> en lugar de <DATA>"));
    if (!atributosConocidos(raiz, {QStringLiteral("VERSION"), QStringLiteral("CODCOMPROB")}))
        return false;
    for (const NodoXML& hijo : raiz.hijosElemento()) {
        const QString nom = hijo.nodeName();
        if (nom == QLatin1String("CODOPER")) {
            if (!atributosConocidos(hijo, {}))
                return false;
            continue;
        }
        if (nom != QLatin1String("TBL"))
            return rechaza(QStringLiteral("el elemento <") + nombreEnMensaje(nom) + QStringLiteral("> dentro de <DATA>"));
        if (!atributosConocidos(hijo, {QStringLiteral("NOM")}))
            return false;
        if (!hijo.atributo(QStringLiteral("NOM")))
            return rechaza(QStringLiteral("un elemento <TBL> sin el atributo NOM"));
        for (const NodoXML& fil : hijo.hijosElemento()) {
            if (fil.nodeName() != QLatin1String("FIL"))
                return rechaza(QStringLiteral("el elemento <") + nombreEnMensaje(fil.nodeName())
                               + QStringLiteral("> dentro de <TBL>"));
            if (!atributosConocidos(fil, {}))
                return false;
            for (const NodoXML& cmp : fil.hijosElemento()) {
                if (!atributosConocidos(cmp, {}))
                    return false;
                if (!cmp.hijosElemento().isEmpty())
                    return rechaza(QStringLiteral("el elemento <") + nombreEnMensaje(cmp.hijosElemento().first().nodeName())
                                   + QStringLiteral("> dentro de la columna <") + nombreEnMensaje(cmp.nodeName()) + QLatin1Char('>'));
            }
        }
    }
    return true;
}

// A key value as the stored key compares it: texts ignoring the case of ASCII letters
// (NOCASE), numbers by value.
QString TextoDeClave(const Variante& v)
{
    if (v.esTexto()) {
        QString t = v.texto();
        for (QChar& c : t)
            if (c.unicode() >= u'a' && c.unicode() <= u'z')
                c = QChar(c.unicode() - (u'a' - u'A'));
        return QLatin1Char('T') + t;
    }
    if (v.esNulo())
        return QStringLiteral("U");
    return QLatin1Char('N') + QString::number(v.aDoble(), 'g', 17);
}

} // namespace

int CargarXML(const QString& sOrigen, bool bSaltarEnt, int iModo)
{
    DocumentoXML doc;
    const bool ok = iModo == 0 ? doc.load(sOrigen) : doc.loadXML(sOrigen);
    if (!ok) {
        aviso(TxtErrorXML(doc.parseError()));
        return 1;
    }
    if (!EstructuraConocida(doc.documentElement()))
        return 1;

    // The tables of the local schema: names from the file are only ever used through them.
    clsQuery consulta;
    clsConexion* conex = AccesoBD::BuscaConexion(consulta.NomConexDatos);
    if (!conex || !conex->ConexDB())
        Errores::InformaError({QStringLiteral("[XML.CargarXML]"),
                               QStringLiteral("No existe la conexión ") + consulta.NomConexDatos});
    Motor::BaseDatos* db = conex->ConexDB();
    const QStringList tablasBD = conex->Tablas().claves();
    QHash<QString, QString> tablaPorNombre;
    for (const QString& t : tablasBD)
        tablaPorNombre.insert(t.toUpper(), t);

    struct Insercion {
        QString sql;
        ListaVariantes valores;
    };
    QList<Insercion> inserciones;
    // Keys already stored and those of the file's rows, per table (upper-case name).
    QHash<QString, QSet<QString>> claves;

    auto rechaza = [](const QString& texto) {
        aviso(QStringLiteral("No se pueden cargar los datos: ") + texto);
        return 1;
    };

    // Everything is checked before the first row goes in: names, values against their
    // column's type and width, and keys against each other and the stored rows.
    for (const NodoXML& tbl : doc.documentElement().hijosElemento()) {
        if (tbl.nodeName() != QLatin1String("TBL"))
            continue;
        const QString nom = tbl.atributo(QStringLiteral("NOM")).value_or(QString());
        if (bSaltarEnt && nom.compare(QLatin1String("ENT"), Qt::CaseInsensitive) == 0)
            continue;
        const auto itTabla = tablaPorNombre.constFind(nom.toUpper());
        if (itTabla == tablaPorNombre.constEnd())
            return rechaza(QStringLiteral("la tabla ") + nombreEnMensaje(nom)
                           + QStringLiteral(" del fichero no existe en la base de datos."));
        const QString tabla = *itTabla;
        Motor::DefTabla def;
        try {
            def = db->TableDef(tabla);
        } catch (const ErrorEjecucion& e) {
            Errores::InformaError({QStringLiteral("[XML.CargarXML]"), tabla}, e);
        }
        QHash<QString, int> columnas;   // upper-case name -> index in def.campos
        for (int i = 0; i < def.campos.size(); ++i)
            columnas.insert(def.campos[i].nombre.toUpper(), i);
        QList<int> clave;
        for (const QString& k : def.clavePrimaria)
            clave.append(columnas.value(k.toUpper(), -1));
        QSet<QString>& clavesTabla = claves[tabla.toUpper()];
        if (!clave.isEmpty() && clavesTabla.isEmpty() && !clave.contains(-1)) {
            QStringList nombres;
            for (const int k : clave)
                nombres << QLatin1Char('[') + def.campos[k].nombre + QLatin1Char(']');
            try {
                for (auto rs = db->OpenRecordset(QStringLiteral("SELECT ") + nombres.join(QStringLiteral(", "))
                                                 + QStringLiteral(" FROM [") + tabla + QLatin1Char(']'));
                     !rs->EOF_(); rs->MoveNext()) {
                    QString k;
                    for (int i = 0; i < clave.size(); ++i)
                        k += TextoDeClave(rs->Valor(i)) + QChar(0);
                    clavesTabla.insert(k);
                }
            } catch (const ErrorEjecucion& e) {
                Errores::InformaError({QStringLiteral("[XML.CargarXML]"), tabla}, e);
            }
        }

        for (const NodoXML& fil : tbl.hijosElemento()) {
            QStringList cols;
            QStringList marcas;
            ListaVariantes valores;
            QHash<int, Variante> porColumna;
            for (const NodoXML& cmp : fil.hijosElemento()) {
                const QString nomCmp = cmp.nodeName();
                const auto itCol = columnas.constFind(nomCmp.toUpper());
                if (itCol == columnas.constEnd())
                    return rechaza(QStringLiteral("la columna ") + nombreEnMensaje(nomCmp) + QStringLiteral(" de la tabla ")
                                   + tabla + QStringLiteral(" del fichero no existe en la base de datos."));
                const Motor::DefCampo& campo = def.campos[*itCol];
                if (porColumna.contains(*itCol))
                    return rechaza(QStringLiteral("una fila de la tabla ") + tabla + QStringLiteral(" del fichero repite la columna ")
                                   + campo.nombre + QLatin1Char('.'));
                const bool esTexto = campo.tipo == Motor::dbText || campo.tipo == Motor::dbMemo || campo.tipo == Motor::dbChar;
                const QString texto = cmp.text();
                const QString donde = QStringLiteral(" de la columna ") + campo.nombre + QStringLiteral(" de la tabla ") + tabla
                                      + QStringLiteral(" del fichero");
                Variante v;
                if (texto == QLatin1String("Null")) {
                    v = Variante::Nulo();
                    if (campo.requerido)
                        return rechaza(QStringLiteral("falta el valor") + donde + QStringLiteral(", que es obligatoria."));
                } else if (esTexto) {
                    v = Variante(textoDeValor(texto));
                    if (campo.tipo != Motor::dbMemo && v.texto().size() > campo.tam)
                        return rechaza(QStringLiteral("el valor \"") + nombreEnMensaje(v.texto()) + QStringLiteral("\"") + donde
                                       + QStringLiteral(" tiene %1 caracteres y la columna admite %2.")
                                             .arg(v.texto().size())
                                             .arg(campo.tam));
                } else {
                    QString num = texto;
                    num.replace(QLatin1Char(','), QLatin1Char('.'));
                    bool esNum = reNumero().match(num).hasMatch();
                    double d = esNum ? num.toDouble(&esNum) : 0.0;
                    if (!esNum || !std::isfinite(d))
                        return rechaza(QStringLiteral("el valor \"") + nombreEnMensaje(texto) + QStringLiteral("\"") + donde
                                       + QStringLiteral(" no es un número."));
                    if (campo.tipo == Motor::dbInteger || campo.tipo == Motor::dbLong) {
                        // A fraction becomes the integer the dialect's conversion gives
                        // (halves to even); the result must fit the column.
                        d = std::nearbyint(d);
                        const double max = campo.tipo == Motor::dbInteger ? 32767.0 : 2147483647.0;
                        if (d < -max - 1 || d > max)
                            return rechaza(QStringLiteral("el valor ") + nombreEnMensaje(texto) + donde
                                           + QStringLiteral(" no cabe en la columna (desbordamiento)."));
                    }
                    v = Variante(d);
                }
                porColumna.insert(*itCol, v);
                cols << QLatin1Char('[') + campo.nombre + QLatin1Char(']');
                marcas << QStringLiteral("?");
                valores << v;
            }
            if (cols.isEmpty())
                return rechaza(QStringLiteral("una fila de la tabla ") + tabla + QStringLiteral(" del fichero no tiene columnas."));
            if (!clave.isEmpty() && !clave.contains(-1)) {
                QString k;
                QStringList mostrada;
                for (const int c : clave) {
                    const Variante v = porColumna.value(c, Variante::Nulo());
                    if (v.esNulo())
                        return rechaza(QStringLiteral("una fila de la tabla ") + tabla
                                       + QStringLiteral(" del fichero no tiene valor en la columna de clave ") + def.campos[c].nombre
                                       + QLatin1Char('.'));
                    k += TextoDeClave(v) + QChar(0);
                    mostrada << v.aTexto();
                }
                if (clavesTabla.contains(k))
                    return rechaza(QStringLiteral("la clave (") + nombreEnMensaje(mostrada.join(QStringLiteral(", ")))
                                   + QStringLiteral(") de la tabla ") + tabla
                                   + QStringLiteral(" está repetida en el fichero o ya existe en la base de datos."));
                clavesTabla.insert(k);
            }
            inserciones.append({QStringLiteral("INSERT INTO [") + tabla + QStringLiteral("] (")
                                    + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                    + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                valores});
        }
    }
    if (inserciones.isEmpty())
        return rechaza(QStringLiteral("el fichero no tiene ninguna fila que cargar."));

    // All rows or none: a level of its own inside the caller's transaction. What the database
    // still refuses is a message, and the program goes on.
    TransaccionBD t(*conex);
    try {
        for (const Insercion& ins : inserciones)
            db->Execute(ins.sql, ins.valores);
    } catch (const ErrorEjecucion& e) {
        t.Deshace();
        return rechaza(e.descripcion());
    }
    // A commit that a condition of the machine stops is rolled back and told here.
    return ErroresBD::Protege([&] { return t.Confirma(); }, false) ? 0 : 1;
}

} // namespace XML
