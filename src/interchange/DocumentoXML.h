#pragma once
// The XML document of the program: load a file or a text, select nodes with XPath 1.0
// location paths, read and change their text, remove nodes and write the document back as
// text. Exchange files are Windows-1252 on disk and declare "iso-8859-1"; they are decoded
// with the program's one codec before parsing.
//
// Nodes point into their document: a NodoXML is valid while its DocumentoXML lives and the
// node has not been removed.

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

namespace pugi {
class xml_document;
struct xml_node_struct;
struct xml_attribute_struct;
class xpath_node;
}

// Why a load failed, with the fields TxtErrorXML prints.
struct ErrorParseoXML {
    int errorCode = 0;        // 0: no error
    qint64 filepos = 0;       // character offset of the error in the decoded text
    int line = 0;             // 1-based line of the error
    int linepos = 0;          // 1-based character position in that line
    QString reason;           // what went wrong
    QString srcText;          // the source line of the error (without its line end)
    QString url;              // the file loaded; "" for a text
};

// String values for the "$name" variables of an XPath expression: the safe way to compare
// with a value that comes from a file or a user, since a value never becomes part of the path.
using VariablesXPath = QList<QPair<QString, QString>>;

class NodoXML {
public:
    NodoXML() = default;

    bool esNulo() const { return nodo_ == nullptr && atributo_ == nullptr; }
    bool esAtributo() const { return atributo_ != nullptr; }
    bool esElemento() const;

    // The name of the element or attribute; "#text" for character data.
    QString nodeName() const;
    // The character data of the node and of all its descendants, in document order, entity
    // references decoded; the value of an attribute.
    QString text() const;
    QString nodeTypedValue() const { return text(); }
    // Replaces the node's content by one piece of character data; an attribute's value.
    void setText(const QString& texto);

    // Child nodes in order (elements and character data), and child elements only.
    QList<NodoXML> childNodes() const;
    QList<NodoXML> hijosElemento() const;
    // The first child element of that name, or a null node.
    NodoXML hijo(const QString& nombre) const;
    NodoXML parentNode() const;
    // Removes a child node (and its subtree); false when it is not a child of this node.
    bool removeChild(const NodoXML& hijo);
    // The value of an attribute, or nullopt when the element has no attribute of that name.
    std::optional<QString> atributo(const QString& nombre) const;
    // The names of the element's attributes, in document order.
    QStringList atributos() const;

    QList<NodoXML> selectNodes(const QString& patron, const VariablesXPath& vars = {}) const;
    NodoXML selectSingleNode(const QString& patron, const VariablesXPath& vars = {}) const;

    bool operator==(const NodoXML& o) const { return nodo_ == o.nodo_ && atributo_ == o.atributo_; }

private:
    friend class DocumentoXML;
    NodoXML(pugi::xml_node_struct* n, pugi::xml_attribute_struct* a) : nodo_(n), atributo_(a) {}
    static NodoXML de(const pugi::xpath_node& x);
    pugi::xml_node_struct* nodo_ = nullptr;       // the element, or the attribute's owner
    pugi::xml_attribute_struct* atributo_ = nullptr;
};

class DocumentoXML {
public:
    DocumentoXML();
    ~DocumentoXML();
    DocumentoXML(const DocumentoXML&) = delete;
    DocumentoXML& operator=(const DocumentoXML&) = delete;

    // Load a file or a text; false on failure, with parseError() telling why. A failed load
    // leaves the document empty.
    bool load(const QString& ruta);
    bool loadXML(const QString& texto);
    const ErrorParseoXML& parseError() const { return error_; }

    // The document as text (without declaration), edits included.
    QString xml() const;

    NodoXML documentElement() const;
    QList<NodoXML> selectNodes(const QString& patron, const VariablesXPath& vars = {}) const;
    NodoXML selectSingleNode(const QString& patron, const VariablesXPath& vars = {}) const;

    // Limits on what a load accepts: a larger file or a deeper nesting of elements fails
    // with its own reason. The defaults are far beyond any file of the program.
    static qint64 TamanoMaximo();
    static void FijaTamanoMaximo(qint64 bytes);
    static int ProfundidadMaxima();
    static void FijaProfundidadMaxima(int niveles);

    // Error codes of our own, besides the parser's.
    enum : int {
        ErrFicheroNoEncontrado = 1001,
        ErrLectura = 1002,
        ErrDemasiadoGrande = 1003,
        ErrCodificacion = 1004,
        ErrAnidamiento = 1005,
    };

private:
    bool parsea(const QString& texto, const QString& url);
    void fallo(int codigo, const QString& razon, const QString& texto, qsizetype pos, const QString& url);

    std::unique_ptr<pugi::xml_document> doc_;
    ErrorParseoXML error_;
};

// Decodes the bytes of an XML file by its declaration: "iso-8859-1", "windows-1252" and
// other Latin-1 names as Windows-1252; "utf-8" or no declaration as UTF-8; a UTF-16 byte
// order mark as UTF-16. False with a reason for any other encoding or invalid UTF-8.
bool DecodificaFicheroXML(const QByteArray& bytes, QString* texto, QString* razon);
