/*
 * Provides a DOM-like XML document over pugixml, with XPath queries. load checks the file's size
 * and reads it, then decodes the bytes to text using the byte order mark or the declared encoding.
 * parsea re-encodes that text to UTF-8 for pugixml, then checks that there is one root and that
 * nesting stays within the depth limit. Any failure goes through fallo, which clears the tree and
 * fills error_ with a code, a reason and, when a position is known, its line and column. NodoXML
 * is a light handle holding raw pugixml pointers; a non-null atributo_ makes it stand for an
 * attribute of nodo_, and element operations then answer empty. The size and depth limits are
 * process-wide, shared by all documents.
 */
#include "DocumentoXML.h"

#include "util/Cp1252.h"
#include "util/ErrorEjecucion.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace {

// The default limits are 256 MiB, counted in UTF-8 bytes of the text, and 256 levels of nesting.
// They are read at each load and changed only through the Fija methods.
qint64 gTamanoMaximo = qint64(256) * 1024 * 1024;
int gProfundidadMaxima = 256;

// Number of the run-time error raised for a pattern the XPath engine does not accept.
constexpr int ErrPatronXPath = 5;

// pugixml is used here with char strings, so every name, value, pattern and variable crosses into
// it as UTF-8.
std::string utf8(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

QString deUtf8(const char* s)
{
    return QString::fromUtf8(s);
}

pugi::xml_node nodo(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// Character data of a subtree in document order, without recursion.
QString textoDe(pugi::xml_node n)
{
    // A text or CDATA node answers its own value. Otherwise a depth-first walk concatenates the
    // text and CDATA of all descendants, skipping comments. For example, <a>x<b>y</b>z</a> gives
    // "xyz".
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
        return deUtf8(n.value());
    std::string acum;
    pugi::xml_node raiz = n;
    pugi::xml_node cur = n.first_child();
    while (cur) {
        if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata)
            acum += cur.value();
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        // The climb stops at the start node, so siblings of the node itself are never visited.
        while (cur && cur != raiz && !cur.next_sibling())
            cur = cur.parent();
        if (!cur || cur == raiz)
            break;
        cur = cur.next_sibling();
    }
    return QString::fromUtf8(acum.data(), qsizetype(acum.size()));
}

QString razonDe(pugi::xml_parse_status s)
{
    // Any status not listed, such as a file or I/O status, gets the generic internal-error
    // message.
    switch (s) {
    case pugi::status_out_of_memory: return QStringLiteral("No hay memoria suficiente para cargar el documento.");
    case pugi::status_unrecognized_tag: return QStringLiteral("Se encontró un carácter no válido al comienzo de una etiqueta.");
    case pugi::status_bad_pi: return QStringLiteral("Declaración o instrucción de proceso mal formada.");
    case pugi::status_bad_comment: return QStringLiteral("Comentario mal formado.");
    case pugi::status_bad_cdata: return QStringLiteral("Sección CDATA mal formada.");
    case pugi::status_bad_doctype: return QStringLiteral("Declaración de tipo de documento mal formada.");
    case pugi::status_bad_pcdata: return QStringLiteral("Texto mal formado.");
    case pugi::status_bad_start_element: return QStringLiteral("Etiqueta de inicio mal formada.");
    case pugi::status_bad_attribute: return QStringLiteral("Atributo mal formado.");
    case pugi::status_bad_end_element: return QStringLiteral("Etiqueta de cierre mal formada.");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("La etiqueta de cierre no corresponde a la de inicio, o falta alguna etiqueta de cierre.");
    case pugi::status_no_document_element: return QStringLiteral("Falta el elemento raíz del documento.");
    default: return QStringLiteral("Error interno del analizador XML.");
    }
}

pugi::xpath_variable_set conjuntoVariables(const VariablesXPath& vars)
{
    // Every variable is bound as a string, so a comparison of a number with $v is made against
    // text.
    pugi::xpath_variable_set set;
    for (const auto& v : vars)
        set.set(utf8(v.first).c_str(), utf8(v.second).c_str());
    return set;
}

pugi::xpath_node_set selecciona(pugi::xml_node contexto, const QString& patron, const VariablesXPath& vars)
{
    try {
        pugi::xpath_variable_set set = conjuntoVariables(vars);
        // The variable set is handed over only when the caller gave variables.
        pugi::xpath_query q(utf8(patron).c_str(), vars.isEmpty() ? nullptr : &set);
        return q.evaluate_node_set(contexto);
    } catch (const pugi::xpath_exception& e) {
        throw ErrorEjecucion(ErrPatronXPath, QStringLiteral("Expresión XPath no válida: %1 (%2)")
                                                 .arg(patron, QString::fromUtf8(e.what())));
    }
}

// Trimming and lower-casing let "UTF-8 " match "utf-8".
QString nombreLatin(const QByteArray& b) { return QString::fromLatin1(b).trimmed().toLower(); }

} // namespace

// ---------------------------------------------------------------- decoding

bool DecodificaFicheroXML(const QByteArray& bytes, QString* texto, QString* razon)
{
    // The stateless decoder flags any invalid sequence, and the whole file is then refused instead
    // of getting replacement characters. The out-parameters are written only on success.
    auto utf8Estricto = [&](const char* datos, qsizetype n) {
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = dec.decode(QByteArrayView(datos, n));
        if (dec.hasError()) {
            *razon = QStringLiteral("El fichero no está en la codificación que declara (UTF-8).");
            return false;
        }
        *texto = s;
        return true;
    };

    // This three-byte mark settles the encoding as UTF-8 whatever the declaration says, and is
    // itself dropped from the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return utf8Estricto(bytes.constData() + 3, bytes.size() - 3);
    // A two-byte mark selects UTF-16 and, by which byte comes first, its byte order; the
    // declaration is not read.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool le = bytes.startsWith("\xFF\xFE");
        QStringDecoder dec(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        QString s = dec.decode(QByteArrayView(bytes.constData() + 2, bytes.size() - 2));
        if (dec.hasError()) {
            *razon = QStringLiteral("El fichero no está en la codificación que declara (UTF-16).");
            return false;
        }
        *texto = s;
        return true;
    }

    // The declaration, if any, is ASCII at the very start.
    QByteArray codif;
    {
        // Only the first 1024 bytes are searched, after leading blanks. Without "?>" the
        // declaration runs to the end of those bytes. The pattern takes either quote:
        // encoding='ISO-8859-1' yields "iso-8859-1", which is in latinas.
        const QByteArray cabeza = bytes.left(1024);
        qsizetype i = 0;
        while (i < cabeza.size() && (cabeza[i] == ' ' || cabeza[i] == '\t' || cabeza[i] == '\r' || cabeza[i] == '\n'))
            ++i;
        if (cabeza.mid(i, 5) == "<?xml") {
            const qsizetype fin = cabeza.indexOf("?>", i);
            const QByteArray decl = cabeza.mid(i, fin < 0 ? -1 : fin - i);
            static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
            const auto m = re.match(QString::fromLatin1(decl));
            if (m.hasMatch())
                codif = m.captured(1).toLatin1();
        }
    }
    const QString nombre = nombreLatin(codif);
    // No declaration, or one without an encoding, means UTF-8.
    if (nombre.isEmpty() || nombre == QLatin1String("utf-8") || nombre == QLatin1String("utf8"))
        return utf8Estricto(bytes.constData(), bytes.size());
    static const QStringList latinas = {
        QStringLiteral("iso-8859-1"), QStringLiteral("iso8859-1"), QStringLiteral("iso_8859-1"),
        QStringLiteral("latin1"), QStringLiteral("latin-1"), QStringLiteral("l1"),
        QStringLiteral("windows-1252"), QStringLiteral("cp1252"), QStringLiteral("us-ascii"), QStringLiteral("ascii"),
    };
    // ASCII, Latin-1 and Windows-1252 names are all read with the Windows-1252 decoder, and this
    // branch has no failure path.
    if (latinas.contains(nombre)) {
        *texto = Cp1252::Decodifica(bytes);
        return true;
    }
    *razon = QStringLiteral("Codificación no admitida: ") + QString::fromLatin1(codif);
    return false;
}

// ---------------------------------------------------------------- NodoXML

bool NodoXML::esElemento() const
{
    // An attribute handle never counts as an element, even though nodo_ holds its owner element.
    return !atributo_ && nodo_ && nodo(nodo_).type() == pugi::node_element;
}

QString NodoXML::nodeName() const
{
    if (atributo_)
        return deUtf8(pugi::xml_attribute(atributo_).name());
    if (!nodo_)
        return QString();
    // Text, CDATA, comment and document nodes answer DOM-style names. Other kinds answer pugixml's
    // own name for the node, which may be empty.
    switch (nodo(nodo_).type()) {
    case pugi::node_element: return deUtf8(nodo(nodo_).name());
    case pugi::node_pcdata: return QStringLiteral("#text");
    case pugi::node_cdata: return QStringLiteral("#cdata-section");
    case pugi::node_comment: return QStringLiteral("#comment");
    case pugi::node_document: return QStringLiteral("#document");
    default: return deUtf8(nodo(nodo_).name());
    }
}

QString NodoXML::text() const
{
    if (atributo_)
        return deUtf8(pugi::xml_attribute(atributo_).value());
    if (!nodo_)
        return QString();
    return textoDe(nodo(nodo_));
}

// An attribute or a text node has its value replaced. Any other node loses all of its children,
// elements included, and gets one text node, or none when texto is empty; so setText("") empties
// an element.
void NodoXML::setText(const QString& texto)
{
    if (atributo_) {
        pugi::xml_attribute(atributo_).set_value(utf8(texto).c_str());
        return;
    }
    if (!nodo_)
        return;
    pugi::xml_node n = nodo(nodo_);
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
        n.set_value(utf8(texto).c_str());
        return;
    }
    while (n.first_child())
        n.remove_child(n.first_child());
    if (!texto.isEmpty())
        n.append_child(pugi::node_pcdata).set_value(utf8(texto).c_str());
}

QList<NodoXML> NodoXML::childNodes() const
{
    QList<NodoXML> l;
    if (atributo_ || !nodo_)
        return l;
    // Declaration nodes are left out, so the XML declaration never appears among the document's
    // children; comments and processing instructions do appear.
    for (pugi::xml_node c = nodo(nodo_).first_child(); c; c = c.next_sibling())
        if (c.type() != pugi::node_declaration)
            l.append(NodoXML(c.internal_object(), nullptr));
    return l;
}

QList<NodoXML> NodoXML::hijosElemento() const
{
    QList<NodoXML> l;
    if (atributo_ || !nodo_)
        return l;
    for (pugi::xml_node c = nodo(nodo_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            l.append(NodoXML(c.internal_object(), nullptr));
    return l;
}

NodoXML NodoXML::hijo(const QString& nombre) const
{
    if (atributo_ || !nodo_)
        return NodoXML();
    // Only the first child element with exactly this name, compared case-sensitively, is returned;
    // if there is none the handle is empty.
    pugi::xml_node c = nodo(nodo_).child(utf8(nombre).c_str());
    return c ? NodoXML(c.internal_object(), nullptr) : NodoXML();
}

NodoXML NodoXML::parentNode() const
{
    if (atributo_ || !nodo_)
        return NodoXML();
    pugi::xml_node p = nodo(nodo_).parent();
    return p ? NodoXML(p.internal_object(), nullptr) : NodoXML();
}

// Attribute handles and nodes that are not direct children are refused with false. Once removed, h
// no longer refers to a node of the tree and must not be used.
bool NodoXML::removeChild(const NodoXML& h)
{
    if (atributo_ || !nodo_ || h.atributo_ || !h.nodo_)
        return false;
    pugi::xml_node c = nodo(h.nodo_);
    if (c.parent() != nodo(nodo_))
        return false;
    return nodo(nodo_).remove_child(c);
}

// An empty optional tells a missing attribute apart from one whose value is empty.
std::optional<QString> NodoXML::atributo(const QString& nombre) const
{
    if (atributo_ || !nodo_)
        return std::nullopt;
    pugi::xml_attribute a = nodo(nodo_).attribute(utf8(nombre).c_str());
    if (!a)
        return std::nullopt;
    return deUtf8(a.value());
}

QStringList NodoXML::atributos() const
{
    QStringList r;
    if (atributo_ || !nodo_)
        return r;
    for (pugi::xml_attribute a = nodo(nodo_).first_attribute(); a; a = a.next_attribute())
        r.append(deUtf8(a.name()));
    return r;
}

// The pattern is evaluated with this node as context, so relative paths start here. Attribute
// results come back as attribute handles.
QList<NodoXML> NodoXML::selectNodes(const QString& patron, const VariablesXPath& vars) const
{
    QList<NodoXML> l;
    if (atributo_ || !nodo_)
        return l;
    const pugi::xpath_node_set set = selecciona(nodo(nodo_), patron, vars);
    l.reserve(qsizetype(set.size()));
    for (const pugi::xpath_node& x : set)
        l.append(NodoXML::de(x));
    return l;
}

NodoXML NodoXML::selectSingleNode(const QString& patron, const VariablesXPath& vars) const
{
    if (atributo_ || !nodo_)
        return NodoXML();
    const pugi::xpath_node_set set = selecciona(nodo(nodo_), patron, vars);
    // set.first() is the first node in document order, whatever order the set itself holds.
    return set.empty() ? NodoXML() : NodoXML::de(set.first());
}

// ---------------------------------------------------------------- DocumentoXML

DocumentoXML::DocumentoXML() : doc_(std::make_unique<pugi::xml_document>()) {}
DocumentoXML::~DocumentoXML() = default;

// These limits are shared by every DocumentoXML and apply to loads made after the change.
qint64 DocumentoXML::TamanoMaximo() { return gTamanoMaximo; }
void DocumentoXML::FijaTamanoMaximo(qint64 bytes) { gTamanoMaximo = bytes; }
int DocumentoXML::ProfundidadMaxima() { return gProfundidadMaxima; }
void DocumentoXML::FijaProfundidadMaxima(int niveles) { gProfundidadMaxima = niveles; }

// The tree is cleared first, so after any failure documentElement is empty and earlier handles no
// longer point into a tree.
void DocumentoXML::fallo(int codigo, const QString& razon, const QString& texto, qsizetype pos, const QString& url)
{
    doc_->reset();
    error_ = ErrorParseoXML();
    error_.errorCode = codigo;
    error_.reason = razon;
    error_.url = url;
    // A negative pos means no position is known (file, size, encoding and depth failures), so only
    // the code, reason and url are kept.
    if (pos < 0)
        return;
    pos = qMin(pos, texto.size());
    error_.filepos = pos;
    // pos is a character index into texto. For "ab\ncd" with pos 4: the previous newline is at 2,
    // so the line starts at 3, line is 2, linepos is 2 and srcText is "cd".
    const qsizetype inicio = texto.lastIndexOf(QLatin1Char('\n'), pos - 1 < 0 ? 0 : pos - 1);
    const qsizetype iniLinea = (pos == 0 || inicio < 0) ? 0 : inicio + 1;
    error_.line = int(texto.left(iniLinea).count(QLatin1Char('\n'))) + 1;
    error_.linepos = int(pos - iniLinea) + 1;
    qsizetype finLinea = texto.indexOf(QLatin1Char('\n'), iniLinea);
    if (finLinea < 0)
        finLinea = texto.size();
    QString linea = texto.mid(iniLinea, finLinea - iniLinea);
    if (linea.endsWith(QLatin1Char('\r')))
        linea.chop(1);
    error_.srcText = linea;
}

// The checks run in order: existence, size before anything is read, opening, reading, decoding,
// parsing. Failures before parsing carry the path but no position.
bool DocumentoXML::load(const QString& ruta)
{
    QFile f(ruta);
    if (!f.exists()) {
        fallo(ErrFicheroNoEncontrado, QStringLiteral("No se encuentra el fichero especificado."), QString(), -1, ruta);
        return false;
    }
    if (f.size() > gTamanoMaximo) {
        fallo(ErrDemasiadoGrande, QStringLiteral("El fichero es demasiado grande (más de %1 bytes).").arg(gTamanoMaximo),
              QString(), -1, ruta);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        fallo(ErrLectura, QStringLiteral("No se puede leer el fichero: ") + f.errorString(), QString(), -1, ruta);
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        fallo(ErrLectura, QStringLiteral("No se puede leer el fichero: ") + f.errorString(), QString(), -1, ruta);
        return false;
    }
    QString texto, razon;
    if (!DecodificaFicheroXML(bytes, &texto, &razon)) {
        fallo(ErrCodificacion, razon, QString(), -1, ruta);
        return false;
    }
    return parsea(texto, ruta);
}

bool DocumentoXML::loadXML(const QString& texto)
{
    return parsea(texto, QString());
}

bool DocumentoXML::parsea(const QString& texto, const QString& url)
{
    // The limit is checked again on the UTF-8 form, so text from loadXML is bounded too. A Latin-1
    // file under the limit may grow past it here.
    const QByteArray u = texto.toUtf8();
    if (u.size() > gTamanoMaximo) {
        fallo(ErrDemasiadoGrande, QStringLiteral("El documento es demasiado grande (más de %1 bytes).").arg(gTamanoMaximo),
              QString(), -1, url);
        return false;
    }
    doc_->reset();
    // White space between elements is dropped; an element whose whole content is blanks keeps them.
    const unsigned opciones = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result r = doc_->load_buffer(u.constData(), size_t(u.size()), opciones, pugi::encoding_utf8);
    if (!r) {
        // r.offset is a byte offset into the UTF-8 buffer. Decoding that prefix gives the
        // character index that fallo needs; for example, 3 bytes of "é<" are 2 characters.
        // pugixml's status number becomes the error code.
        const qsizetype pos = QString::fromUtf8(u.constData(), qsizetype(qMin<qint64>(r.offset, u.size()))).size();
        fallo(int(r.status), razonDe(r.status), texto, pos, url);
        return false;
    }

    // One root element, and no deeper nesting than allowed.
    int raices = 0;
    for (pugi::xml_node c = doc_->first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            ++raices;
    // The root elements are counted here instead of relying on the parser. A failure is reported
    // with the end-element-mismatch code at the end of the text.
    if (raices != 1) {
        fallo(pugi::status_end_element_mismatch,
              QStringLiteral("Sólo se permite un elemento de nivel superior en un documento XML."), texto,
              texto.size(), url);
        return false;
    }
    const pugi::xml_node raiz = doc_->document_element();
    // The root counts as level 1; each step down to any child, text included, adds one, and each
    // climb takes one away. With a limit of 2, <a><b>x</b></a> fails, because the text x sits at
    // level 3.
    int prof = 1;
    pugi::xml_node cur = raiz;
    for (;;) {
        if (cur.first_child()) {
            cur = cur.first_child();
            if (++prof > gProfundidadMaxima) {
                fallo(ErrAnidamiento,
                      QStringLiteral("Los elementos están anidados a más de %1 niveles.").arg(gProfundidadMaxima),
                      QString(), -1, url);
                return false;
            }
            continue;
        }
        while (cur != raiz && !cur.next_sibling()) {
            cur = cur.parent();
            --prof;
        }
        if (cur == raiz)
            break;
        cur = cur.next_sibling();
    }
    // Success clears any earlier error, so error_ always describes the last load.
    error_ = ErrorParseoXML();
    return true;
}

QString DocumentoXML::xml() const
{
    struct Escritor : pugi::xml_writer {
        std::string s;
        void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
    } w;
    // The document is written without indentation and without an XML declaration, so the text
    // holds only the tree.
    doc_->save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromUtf8(w.s.data(), qsizetype(w.s.size()));
}

// If no document was loaded, or the last load failed, the handle is empty.
NodoXML DocumentoXML::documentElement() const
{
    pugi::xml_node e = doc_->document_element();
    return e ? NodoXML(e.internal_object(), nullptr) : NodoXML();
}

QList<NodoXML> DocumentoXML::selectNodes(const QString& patron, const VariablesXPath& vars) const
{
    QList<NodoXML> l;
    // Patterns are evaluated from the document node, so both absolute and relative patterns start
    // at the document.
    const pugi::xpath_node_set set = selecciona(*doc_, patron, vars);
    l.reserve(qsizetype(set.size()));
    for (const pugi::xpath_node& x : set)
        l.append(NodoXML::de(x));
    return l;
}

NodoXML DocumentoXML::selectSingleNode(const QString& patron, const VariablesXPath& vars) const
{
    const pugi::xpath_node_set set = selecciona(*doc_, patron, vars);
    return set.empty() ? NodoXML() : NodoXML::de(set.first());
}

NodoXML NodoXML::de(const pugi::xpath_node& x)
{
    // An XPath attribute result carries its owner element, which is kept as nodo_ next to the
    // attribute.
    if (x.attribute())
        return NodoXML(x.parent().internal_object(), x.attribute().internal_object());
    return NodoXML(x.node().internal_object(), nullptr);
}
