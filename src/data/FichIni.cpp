#include "FichIni.h"

#include "util/Errores.h"
#include "util/Rutas.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace FichIni {

namespace {

// What a profile read returns at most: a 250-character buffer with its terminator.
constexpr int MaxLectura = 249;

struct Contenido {
    QStringList lineas;
    QString finLinea = QStringLiteral("\n");
    bool existe = false;
};

Contenido analiza(QByteArray bytes)
{
    Contenido c;
    c.existe = true;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString texto = QString::fromUtf8(bytes);
    if (texto.contains(QStringLiteral("\r\n")))
        c.finLinea = QStringLiteral("\r\n");
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    c.lineas = texto.split(QLatin1Char('\n'));
    // The text after the last line end is an empty "line" that is not part of the file.
    if (!c.lineas.isEmpty() && c.lineas.last().isEmpty())
        c.lineas.removeLast();
    return c;
}

Contenido lee(const QString& fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return Contenido();
    return analiza(f.readAll());
}

// The last file read, kept while its identity, size and times stay the same: cursors and
// statements read the default connection name on every creation. Every write of this
// module makes a new file (a new inode); another program's rewrite changes the times.
// The file read stays open, and its times are looked up through it, which is much cheaper
// than through its path: the path is followed again only when the file changed or was
// renamed, replaced or removed (each of which changes its link count or its times).
struct Cache {
    QString ruta;
    struct stat marca {};
    int fd = -1;
    Contenido contenido;
    bool valida = false;
    // Answers already given from this content, by section and key as asked.
    struct Respuesta {
        QString valor;
        bool encontrado = false;
    };
    QHash<QString, Respuesta> respuestas;

    void Suelta()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        valida = false;
    }
    ~Cache() { Suelta(); }
};

Cache& cache()
{
    static Cache c;
    return c;
}

bool mismaMarca(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_nlink == b.st_nlink
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

Contenido leeConCache(const QString& fichero)
{
    Cache& c = cache();
    struct stat sb {};
    if (c.valida && c.fd >= 0 && c.ruta == fichero && ::fstat(c.fd, &sb) == 0 && sb.st_nlink > 0
        && mismaMarca(c.marca, sb))
        return c.contenido;
    c.Suelta();
    c.respuestas.clear();
    const int fd = ::open(QFile::encodeName(fichero).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Contenido();
    // The mark is taken before the reading: a change in between is seen by the next read.
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        ::close(fd);
        return Contenido();
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        ::close(fd);
        return Contenido();
    }
    c.contenido = analiza(f.readAll());
    f.close();
    c.fd = fd;
    c.ruta = fichero;
    c.marca = sb;
    c.valida = true;
    return c.contenido;
}

void olvidaCache() { cache().Suelta(); }

// Whether the line opens a section, and which.
bool seccionDeLinea(const QString& linea, QString* nombre)
{
    const QString t = linea.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int fin = t.indexOf(QLatin1Char(']'));
    if (fin < 0)
        return false;
    *nombre = t.mid(1, fin - 1).trimmed();
    return true;
}

bool esSeccion(const QString& linea)
{
    QString n;
    return seccionDeLinea(linea, &n);
}

// Splits "key = value": false for lines without "=".
bool claveValor(const QString& linea, QString* clave, QString* valor)
{
    const int igual = linea.indexOf(QLatin1Char('='));
    if (igual < 0)
        return false;
    *clave = linea.left(igual).trimmed();
    QString v = linea.mid(igual + 1).trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
        && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    *valor = v;
    return true;
}

bool mismoNombre(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the first line of the section (its header), or -1.
int buscaSeccion(const Contenido& c, const QString& seccion)
{
    for (int i = 0; i < c.lineas.size(); ++i) {
        QString s;
        if (seccionDeLinea(c.lineas[i], &s) && mismoNombre(s, seccion.trimmed()))
            return i;
    }
    return -1;
}

// One past the last line of the section that starts at cabecera.
int finSeccion(const Contenido& c, int cabecera)
{
    int i = cabecera + 1;
    while (i < c.lineas.size() && !esSeccion(c.lineas[i]))
        ++i;
    return i;
}

bool guarda(const QString& fichero, const Contenido& c)
{
    olvidaCache();
    QSaveFile f(fichero);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (!c.existe) {
        // A new settings file holds the database password: its owner alone reads it.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QString texto;
    for (const QString& l : c.lineas)
        texto += l + c.finLinea;
    if (f.write(texto.toUtf8()) < 0)
        return false;
    if (!f.commit())
        return false;
    if (!c.existe)
        QFile::setPermissions(fichero, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Names and values that would break the line structure of the file are refused.
bool textoValido(const QString& s)
{
    return !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r'));
}

} // namespace

namespace {

QString buscaValor(const Contenido& c, const QString& sSeccion, const QString& sClave, bool* pEncontrado);

QString leeValor(const QString& sFichero, const QString& sSeccion, const QString& sClave, bool* pEncontrado, bool* pExiste)
{
    if (pEncontrado)
        *pEncontrado = false;
    const Contenido c = leeConCache(sFichero);
    if (pExiste)
        *pExiste = c.existe;
    // The same question on the same content has the same answer. A line break cannot be
    // part of a name that matches, so it separates section and key without ambiguity.
    Cache& memo = cache();
    const bool conMemo = c.existe && memo.valida;
    const QString pregunta = conMemo ? sSeccion + QChar(u'\n') + sClave : QString();
    if (conMemo) {
        const auto it = memo.respuestas.constFind(pregunta);
        if (it != memo.respuestas.constEnd()) {
            if (pEncontrado)
                *pEncontrado = it->encontrado;
            return it->valor;
        }
    }
    bool encontrado = false;
    const QString valor = buscaValor(c, sSeccion, sClave, &encontrado);
    if (conMemo) {
        if (memo.respuestas.size() >= 256)
            memo.respuestas.clear();
        memo.respuestas.insert(pregunta, Cache::Respuesta{valor, encontrado});
    }
    if (pEncontrado)
        *pEncontrado = encontrado;
    return valor;
}

QString buscaValor(const Contenido& c, const QString& sSeccion, const QString& sClave, bool* pEncontrado)
{
    const int cab = buscaSeccion(c, sSeccion);
    if (cab < 0)
        return QString();
    const int fin = finSeccion(c, cab);
    QString clave, valor;
    for (int i = cab + 1; i < fin; ++i) {
        if (claveValor(c.lineas[i], &clave, &valor) && mismoNombre(clave, sClave.trimmed())) {
            if (pEncontrado)
                *pEncontrado = true;
            return valor;
        }
    }
    return QString();
}

} // namespace

QString LeeValor(const QString& sFichero, const QString& sSeccion, const QString& sClave, bool* pEncontrado)
{
    return leeValor(sFichero, sSeccion, sClave, pEncontrado, nullptr);
}

int EscribeValor(const QString& sFichero, const QString& sSeccion, const QString& sClave, const QString& sValor)
{
    const QString seccion = sSeccion.trimmed();
    const QString claveNueva = sClave.trimmed();
    if (seccion.isEmpty() || claveNueva.isEmpty() || !textoValido(seccion) || !textoValido(claveNueva)
        || !textoValido(sValor) || seccion.contains(QLatin1Char(']')) || claveNueva.contains(QLatin1Char('='))
        || claveNueva.startsWith(QLatin1Char('[')))
        return 0;
    Contenido c = lee(sFichero);
    const QString linea = claveNueva + QLatin1Char('=') + sValor;
    const int cab = buscaSeccion(c, seccion);
    if (cab < 0) {
        if (!c.lineas.isEmpty() && !c.lineas.last().trimmed().isEmpty())
            c.lineas.append(QString());
        c.lineas.append(QLatin1Char('[') + seccion + QLatin1Char(']'));
        c.lineas.append(linea);
        return guarda(sFichero, c) ? 1 : 0;
    }
    const int fin = finSeccion(c, cab);
    QString clave, valor;
    for (int i = cab + 1; i < fin; ++i) {
        if (claveValor(c.lineas[i], &clave, &valor) && mismoNombre(clave, claveNueva)) {
            // The same line already there: the file is left untouched (a rewrite costs a disk
            // sync, and the start-up writes its page set-up at every start).
            if (c.lineas[i] == linea)
                return 1;
            c.lineas[i] = linea;
            return guarda(sFichero, c) ? 1 : 0;
        }
    }
    // A new key goes after the last non-blank line of its section.
    int pos = fin;
    while (pos > cab + 1 && c.lineas[pos - 1].trimmed().isEmpty())
        --pos;
    c.lineas.insert(pos, linea);
    return guarda(sFichero, c) ? 1 : 0;
}

bool ExisteSeccion(const QString& sFichero, const QString& sSeccion)
{
    return buscaSeccion(leeConCache(sFichero), sSeccion) >= 0;
}

int EliminaSeccion(const QString& sFichero, const QString& sSeccion)
{
    Contenido c = lee(sFichero);
    const int cab = buscaSeccion(c, sSeccion);
    if (cab < 0)
        return 0;
    int fin = finSeccion(c, cab);
    c.lineas.erase(c.lineas.begin() + cab, c.lineas.begin() + fin);
    // Blank lines left at the place of the section are dropped when two would touch.
    while (cab > 0 && cab < c.lineas.size() && c.lineas[cab].trimmed().isEmpty()
           && c.lineas[cab - 1].trimmed().isEmpty())
        c.lineas.removeAt(cab);
    return guarda(sFichero, c) ? 1 : 0;
}

QString LeeValorIni(const QString& sSeccion, const QString& sClave)
{
    const QString fichero = Rutas::FicheroIni();
    bool existe = false;
    const QString v = leeValor(fichero, sSeccion, sClave, nullptr, &existe);
    if (!existe)
        Errores::InformaError({QStringLiteral("INI - no existe")});
    return v.left(MaxLectura);
}

int EscribeValorIni(const QString& sSeccion, const QString& sClave, const QString& sValor)
{
    return EscribeValor(Rutas::FicheroIni(), sSeccion, sClave, sValor);
}

} // namespace FichIni
