#include "Ordenes.h"

#include "General.h"

#include "binding/CED.h"
#include "checks/Descuadres.h"
#include "context/CopiaUnica.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "data/AccesoBD.h"
#include "data/CopiaBD.h"
#include "data/FichIni.h"
#include "data/FicherosPropios.h"
#include "data/clsConexion.h"
#include "controls/ctlElemsExp.h"
#include "documents/Listados.h"
#include "checks/frmInfoDescuadres.h"
#include "interchange/HerramIU.h"
#include "shell/IU.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTreeWidgetItem>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace Ordenes {

namespace {

const QString kOrdenInstalar = QStringLiteral("instalar-convocatoria");
const QString kOrdenMinisterio = QStringLiteral("fichero-ministerio");
const QString kOrdenPdf = QStringLiteral("anexos-pdf");
const QString kOrdenComprobar = QStringLiteral("comprobar");
const QString kOrdenCopia = QStringLiteral("copia-seguridad");

bool esAyuda(const QString& a)
{
    return a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("--ayuda")
           || a == QLatin1String("ayuda");
}

// Texts as lines of the terminal: CR LF as LF.
QString aTerminal(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

void escribe(FILE* f, const QString& s)
{
    const QByteArray b = aTerminal(s).toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), f);
    if (!b.endsWith('\n'))
        std::fputc('\n', f);
    std::fflush(f);
}

void sale(const QString& s) { escribe(stdout, s); }
void error(const QString& s) { escribe(stderr, s); }

// The message boxes of a run without windows. They are kept in order until the sub-command
// ends: when it has done its work, the information messages (its outcome) go to standard
// output and the others to standard error; when it was refused or failed, all of them go to
// standard error. A question takes its default button: nobody is there to answer.
class PresentadorConsola : public Mensajes::Presentador {
public:
    int MsgBox(const QString& texto, int iBotones, const QString&) override
    {
        mensajes_.append({(iBotones & 0x70) == Mensajes::Information, texto});
        return Mensajes::BotonPorOmision(iBotones);
    }
    QString AbrirFichero(const Mensajes::PeticionFichero&) override { return QString(); }
    QString GuardarFichero(const Mensajes::PeticionFichero&) override { return QString(); }

    void Vacia(bool bHecho)
    {
        for (const auto& [informa, texto] : mensajes_)
            escribe(bHecho && informa ? stdout : stderr, texto);
        mensajes_.clear();
    }

private:
    QList<QPair<bool, QString>> mensajes_;
};

PresentadorConsola*& presentador()
{
    static PresentadorConsola* p = nullptr;
    return p;
}

QString uso(const QString& orden)
{
    if (orden == kOrdenInstalar)
        return QStringLiteral("Uso: quelmira instalar-convocatoria FICHERO");
    if (orden == kOrdenMinisterio)
        return QStringLiteral("Uso: quelmira fichero-ministerio CODEXP FICHERO");
    if (orden == kOrdenPdf)
        return QStringLiteral("Uso: quelmira anexos-pdf CODEXP CARPETA");
    if (orden == kOrdenComprobar)
        return QStringLiteral("Uso: quelmira comprobar CODEXP");
    return QStringLiteral("Uso: quelmira copia-seguridad DESTINO");
}

int argumentos(const QString& orden)
{
    if (orden == kOrdenComprobar || orden == kOrdenInstalar || orden == kOrdenCopia)
        return 1;
    return 2;
}

// What a run knows about this computer: whether the program is open here on the same
// database (then this machine's lock rows are that program's, and alive).
struct Sesion {
    bool programaAbiertoAqui = false;
};

// The database of the settings file, opened shared as the program opens it, with the start-up
// maintenance; false (told) when it cannot be opened.
bool abreBase(bool bMantenimiento)
{
    gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    if (!gConexion->IntentaAbrir(APERT_COMPARTIDA)) {
        gConexion.reset();
        return false;
    }
    if (bMantenimiento)
        General::MantenimientoInicial();
    return true;
}

void cierraBase()
{
    if (gConexion && gConexion->Abierta())
        gConexion->Cerrar();
    gConexion.reset();
}

// Takes this computer's copy lock; without the program open here, lock rows left by this
// machine are stale (an abnormal end) and are cleared as the program's start clears them.
Sesion abreSesion()
{
    Sesion s;
    const QString mdb = FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"));
    s.programaAbiertoAqui = !CopiaUnica::Toma(mdb, DatSolic().NomMaquina());
    if (!s.programaAbiertoAqui)
        DatSolic().EliminaBloqueosMaquina();
    return s;
}

// The machines that have the dossier (or one of its programmes or projects) open, as the
// lock table says; this machine counts only while the program is open here.
QStringList maquinasConExp(const QString& sCodExp, const Sesion& s)
{
    QStringList r;
    const QString yo = DatSolic().NomMaquina();
    for (const Variante& v : AccesoBD::ListaSQL(
             QStringLiteral("SELECT DISTINCT NOMMAQUINA FROM BLOQUEOS WHERE CODEXP=? ORDER BY NOMMAQUINA"), {sCodExp})) {
        const QString m = v.aTexto();
        if (m != yo || s.programaAbiertoAqui)
            r << (m == yo ? m + QStringLiteral(" (este equipo)") : m);
    }
    return r;
}

// A dossier code as the user typed it: call code, tax identifier and date, letters and digits.
bool codExpValido(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-Za-z]{12,30}$"));
    return re.match(s).hasMatch();
}

// The dossier's entity, or "" (told) when the dossier does not exist or is held elsewhere.
QString compruebaExp(const QString& sCodExp, const Sesion& s, const QString& sAccion)
{
    if (!codExpValido(sCodExp)) {
        error(QStringLiteral("El código de expediente ") + sCodExp + QStringLiteral(" no es válido."));
        return QString();
    }
    const QString nif = AccesoBD::ValorSQL(QStringLiteral("SELECT NIFENT FROM EXP WHERE CODEXP=?"), {sCodExp}).aTexto();
    if (nif.trimmed().isEmpty()) {
        error(QStringLiteral("No existe el expediente ") + sCodExp + QStringLiteral("."));
        return QString();
    }
    const QStringList maquinas = maquinasConExp(sCodExp, s);
    if (!maquinas.isEmpty()) {
        error(QStringLiteral("No se puede ") + sAccion + QStringLiteral(" porque el expediente ") + sCodExp
              + QStringLiteral(" está abierto en el equipo ") + maquinas.join(QStringLiteral(", "))
              + QStringLiteral(". Ciérrelo allí y vuelva a intentarlo."));
        return QString();
    }
    return nif;
}

// The mismatches of the last check, one per line.
QStringList lineasDescuadres()
{
    QStringList r;
    const QString txt = AmbConv::TxtAmb(Descuadres::TxtDescuadres()).TxtSalida();
    for (QString frase : txt.split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts)) {
        frase.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        frase = frase.trimmed();
        if (!frase.isEmpty())
            r << frase;
    }
    return r;
}

int ordenInstalar(const QString& sFichero)
{
    if (!abreBase(true))
        return SALIDA_FALLO;
    const Sesion s = abreSesion();
    if (s.programaAbiertoAqui) {
        error(QStringLiteral("No se puede instalar la convocatoria porque el programa está abierto en este equipo con la "
                             "misma base de datos. Ciérrelo y vuelva a intentarlo."));
        return SALIDA_FALLO;
    }
    return Herram::InstalarConv(QFileInfo(sFichero).absoluteFilePath()) == 0 ? SALIDA_BIEN : SALIDA_FALLO;
}

int ordenMinisterio(const QString& sCodExp, const QString& sFichero)
{
    if (!abreBase(true))
        return SALIDA_FALLO;
    const Sesion s = abreSesion();
    const QString nif = compruebaExp(sCodExp, s, QStringLiteral("generar el fichero para el Ministerio"));
    if (nif.isEmpty())
        return SALIDA_FALLO;
    // The dossiers the window offers: those of the current year.
    const QString anio = QString::number(QDate::currentDate().year());
    const QString fec = AccesoBD::ValorSQL(QStringLiteral("SELECT FECBOECONV FROM EXP WHERE CODEXP=?"), {sCodExp}).aTexto();
    if (!fec.startsWith(anio)) {
        error(QStringLiteral("No se puede generar el disco para el Ministerio porque el expediente ") + sCodExp
              + QStringLiteral(" no es del año actual (") + anio + QStringLiteral(")."));
        return SALIDA_FALLO;
    }
    if (Descuadres::HayDescuadres(sCodExp, true)) {
        error(AmbConv::TxtAmb(Herram::LeadDescuadresMinisterio()).TxtSalida());
        for (const QString& l : lineasDescuadres())
            error(l);
        return SALIDA_FALLO;
    }
    return Herram::GenFicMinisterio(nif, sCodExp, QFileInfo(sFichero).absoluteFilePath()) ? SALIDA_BIEN : SALIDA_FALLO;
}

// Every element of the dossier as the mass printing's tree offers it, all ticked.
QList<clsElemExp> elementosExp(const QString& sNIF)
{
    clsDatSolic& oDat = DatSolic();
    ctlElemsExp arbol;
    arbol.Cargar(sNIF, oDat.CodConv(), oDat.FecBOEConv());
    if (QTreeWidgetItem* raiz = arbol.Nodo(QStringLiteral("ROOT")))
        raiz->setCheckState(0, Qt::Checked);
    return arbol.ElemsSel();
}

int ordenPdf(const QString& sCodExp, const QString& sCarpeta)
{
    const QFileInfo carpeta(sCarpeta);
    if (!carpeta.isDir() || !carpeta.isWritable()) {
        error(QStringLiteral("La carpeta ") + carpeta.absoluteFilePath() + QStringLiteral(" no existe o no se puede escribir en ella."));
        return SALIDA_FALLO;
    }
    if (!abreBase(true))
        return SALIDA_FALLO;
    const Sesion s = abreSesion();
    const QString nif = compruebaExp(sCodExp, s, QStringLiteral("imprimir los anexos"));
    if (nif.isEmpty())
        return SALIDA_FALLO;

    // The windows the annexes are read from, loaded without being shown.
    IU::InstalaGanchosContexto();
    General::RegistraVentanas();
    clsDatSolic& oDat = DatSolic();
    oDat.NIFEnt(nif);
    oDat.CodExp(sCodExp);
    oDat.EstApp(EST_EXP);
    oDat.TipOper(OPER_MODIF);
    if (!oDat.Bloquear()) {
        error(QStringLiteral("No se puede imprimir los anexos porque el expediente ") + sCodExp + QStringLiteral(" está abierto en el equipo ")
              + oDat.MaquinaBloq() + QStringLiteral("."));
        return SALIDA_FALLO;
    }
    // Signed by the entity's legal representative, in the entity's town, today.
    oDat.NomFirma(AccesoBD::ValorSQL(QStringLiteral("SELECT NOMREPRES FROM ENT WHERE NIF=?"), {nif}).aTexto());
    oDat.LocFirma(AccesoBD::ValorSQL(QStringLiteral("SELECT L.DESCLOC FROM ENT E, LOC L WHERE E.NIF=? AND L.CODPROV=E.CODPROV "
                                                    "AND L.CODLOC=E.CODLOC"),
                                     {nif})
                      .aTexto());
    oDat.FecFirma(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    oDat.PedidaFirma(true);
    // The mismatches that make the annexes drafts go to standard error.
    const auto anterior = Descuadres::InstalaPresentacion([](frmInfoDescuadres&) {
        error(QStringLiteral("Los anexos se imprimen en modo borrador porque existen los siguientes descuadres:"));
        for (const QString& l : lineasDescuadres())
            error(l);
    });
    Listados::DestinoImpresion destino;
    destino.pdf = QDir(carpeta.absoluteFilePath()).filePath(QStringLiteral("Anexos ") + sCodExp + QStringLiteral(".pdf"));
    const int paginas = Listados::ImpresionMasiva(elementosExp(nif), destino);
    Descuadres::InstalaPresentacion(anterior);
    if (paginas == 0)
        return SALIDA_FALLO;
    sale(QStringLiteral("Se han guardado los anexos del expediente ") + sCodExp + QStringLiteral(" en ") + destino.pdf
         + QStringLiteral(" (%1 páginas).").arg(paginas));
    return SALIDA_BIEN;
}

int ordenComprobar(const QString& sCodExp)
{
    if (!abreBase(true))
        return SALIDA_FALLO;
    const Sesion s = abreSesion();
    if (compruebaExp(sCodExp, s, QStringLiteral("comprobar el expediente")).isEmpty())
        return SALIDA_FALLO;
    if (!Descuadres::HayDescuadres(sCodExp, true))
        return SALIDA_BIEN;
    for (const QString& l : lineasDescuadres())
        sale(l);
    return SALIDA_FALLO;
}

int ordenCopia(const QString& sDestino)
{
    const QString destino = QFileInfo(sDestino).absoluteFilePath();
    if (FicherosPropios::EsPropio(destino)) {
        error(destino + QStringLiteral(" no es un nombre de fichero válido: es un fichero del propio programa."));
        return SALIDA_FALLO;
    }
    if (!abreBase(false))
        return SALIDA_FALLO;
    QString motivo;
    if (CopiaBD::Copia(*gConexion, destino, &motivo) != 0) {
        error(QStringLiteral("No se ha podido hacer la copia de seguridad en ") + destino + QStringLiteral(": ") + motivo
              + QStringLiteral("."));
        return SALIDA_FALLO;
    }
    sale(QStringLiteral("Se ha guardado la copia de seguridad en ") + destino);
    return SALIDA_BIEN;
}

int ejecutaOrden(const QStringList& args)
{
    const QString orden = args.value(0);
    if (esAyuda(orden)) {
        sale(Ayuda());
        return SALIDA_BIEN;
    }
    if (args.size() >= 2 && esAyuda(args.value(1))) {
        sale(uso(orden));
        return SALIDA_BIEN;
    }
    if (args.size() - 1 != argumentos(orden)) {
        error(uso(orden));
        return SALIDA_USO;
    }
    if (orden == kOrdenPdf)
        return ordenPdf(args.value(1), args.value(2));
    if (orden == kOrdenInstalar)
        return ordenInstalar(args.value(1));
    if (orden == kOrdenMinisterio)
        return ordenMinisterio(args.value(1), args.value(2));
    if (orden == kOrdenComprobar)
        return ordenComprobar(args.value(1));
    return ordenCopia(args.value(1));
}

const QStringList& ordenes()
{
    static const QStringList o = {kOrdenInstalar, kOrdenMinisterio, kOrdenPdf, kOrdenComprobar, kOrdenCopia};
    return o;
}

} // namespace

QString Ayuda()
{
    return QStringLiteral(
        "Uso: quelmira [ORDEN ARGUMENTOS...]\n"
        "\n"
        "Sin orden, abre el programa. Con una orden, hace el trabajo sin ventanas sobre la base de datos\n"
        "indicada en el fichero de configuración y termina.\n"
        "\n"
        "Órdenes:\n"
        "  instalar-convocatoria FICHERO      instala la convocatoria del fichero (tablas CONV, COLECT y TIPPROGR)\n"
        "  fichero-ministerio CODEXP FICHERO  genera el fichero del expediente para el Ministerio\n"
        "  anexos-pdf CODEXP CARPETA          guarda todos los anexos del expediente en CARPETA/Anexos CODEXP.pdf\n"
        "  comprobar CODEXP                   comprueba los descuadres del expediente, uno por línea\n"
        "  copia-seguridad DESTINO            copia la base de datos, aunque otros equipos la estén usando\n"
        "  --help                             muestra esta ayuda\n"
        "\n"
        "Un expediente abierto en otro equipo, o en este con el programa abierto, no se toca.\n"
        "\n"
        "Estado de salida: 0 hecho; 1 rechazado o fallido (descuadres, bloqueos, fichero no válido);\n"
        "2 orden o argumentos no válidos; 3 orden todavía no disponible; 4 error inesperado.");
}

bool EsOrden(const QStringList& aArgs)
{
    if (aArgs.isEmpty())
        return false;
    const QString a = aArgs.first();
    return esAyuda(a) || ordenes().contains(a) || (!a.startsWith(QLatin1Char('-')) && !a.isEmpty());
}

int Ejecuta(int argc, char** argv)
{
    // No window is shown: without a platform asked for, the one that needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quelmira"));
    QApplication::setApplicationVersion(General::VersionPrograma());
    auto consola = std::make_unique<PresentadorConsola>();
    presentador() = consola.get();
    Mensajes::Instala(std::move(consola));

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const QString orden = args.value(0);
    if (!esAyuda(orden) && !ordenes().contains(orden)) {
        error(QStringLiteral("Orden desconocida: ") + orden + QStringLiteral("\nPruebe «quelmira --help»."));
        return SALIDA_USO;
    }

    // An unexpected failure is reported (standard error and the log) and ends with its status.
    Errores::ganchos().finAplicacion = [] {
        presentador()->Vacia(false);
        General::FinAplicacion(SALIDA_ERROR);
    };
    CED::InstalaEnInformeErrores();
    AmbConv::InstalaEnInformeErrores();

    const int r = ejecutaOrden(args);
    presentador()->Vacia(r == SALIDA_BIEN);
    DatSolic().Desbloquear();
    cierraBase();
    return r;
}

} // namespace Ordenes
