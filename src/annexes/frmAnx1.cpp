#include "annexes/frmAnx1.h"
#include "ui_frmAnx1.h"

#include "context/clsDatSolic.h"
#include "controls/Campos.h"
#include "data/AccesoBD.h"

namespace {

// Calls that share one wording of the deadline and of the authorisation.
bool esGrupoGeneral(const QString& c)
{
    // The list is built once, on the first call. Membership is an exact string match, so a code
    // with surrounding spaces is not in the group.
    static const QStringList codigos = {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("241"), QStringLiteral("242"),
                                        QStringLiteral("243"), QStringLiteral("244"), QStringLiteral("871"), QStringLiteral("873"),
                                        QStringLiteral("902"), QStringLiteral("905")};
    return codigos.contains(c);
}

// The authorisation and rights notices of the form's design, kept by the calls that have no
// wording of their own.
const char* const AUTORIZACION_DISENIO =
    "La entidad solicitante autoriza al órgano gestor de la convocatoria a tratar los datos personales que figuran en "
    "esta solicitud con la única finalidad de tramitarla.";
const char* const DERECHOS_DISENIO = "";

} // namespace

frmAnx1::TextosPie frmAnx1::PiesDeConvocatoria(const QString& sCodConv)
{
    TextosPie t;
    // The branches are tried in order: first the shared group, then the calls 811 and 821, which
    // have their own wording. Every other code falls to the last branch, which keeps the design's
    // authorisation text.
    if (esGrupoGeneral(sCodConv)) {
        t.plazo = QStringLiteral("El plazo máximo para resolver y notificar esta solicitud es de seis meses, contados desde el día "
                                 "siguiente al de la publicación de la convocatoria. Transcurrido ese plazo sin resolución expresa, "
                                 "la solicitud podrá entenderse desestimada.");
        t.autorizacion = QStringLiteral("La entidad solicitante autoriza al órgano gestor a tratar los datos personales de esta "
                                        "solicitud para tramitarla y para el seguimiento de la subvención que se conceda.");
        t.derechos = QString::fromUtf8(DERECHOS_DISENIO);
    } else if (sCodConv == QLatin1String("811")) {
        // For call 811 the first notice is not a deadline at all but the identity-verification
        // authorisation.
        t.plazo = QStringLiteral("La entidad solicitante autoriza al órgano gestor a comprobar por medios electrónicos la identidad "
                                 "de su representante legal, sin tener que aportar copia de su documento de identidad.");
        t.autorizacion = QStringLiteral("Los datos personales de esta solicitud se usarán sólo para tramitar la convocatoria y para "
                                        "el seguimiento de las subvenciones concedidas, y no se cederán a terceros salvo obligación "
                                        "legal.");
        t.derechos = QStringLiteral("Las personas cuyos datos figuran en esta solicitud pueden ejercer sus derechos de acceso, "
                                    "rectificación, supresión y oposición dirigiéndose por escrito al órgano gestor de la "
                                    "convocatoria.");
    } else if (sCodConv == QLatin1String("821")) {
        t.plazo = QStringLiteral("La resolución de esta solicitud se notificará dentro del plazo que fija la convocatoria. Si en ese "
                                 "plazo no se ha notificado resolución expresa, la solicitud podrá entenderse desestimada.");
        t.autorizacion = QStringLiteral("La entidad solicitante autoriza el tratamiento de los datos personales de esta solicitud "
                                        "para su tramitación y para las comprobaciones que exija la convocatoria.");
        t.derechos = QString::fromUtf8(DERECHOS_DISENIO);
    } else {
        // Here 904 and 906 count the six months from the publication of the call resolution; any
        // other remaining code counts them from the general-regime resolutions.
        const bool convocatoria = sCodConv == QLatin1String("904") || sCodConv == QLatin1String("906");
        t.plazo = QStringLiteral("Si no se notifica resolución expresa en el plazo máximo de seis meses, la solicitud podrá "
                                 "entenderse desestimada. El plazo se cuenta desde el día siguiente al de la ")
                + (convocatoria ? QStringLiteral("publicación de la Resolución de convocatoria. ")
                                : QStringLiteral("publicación de las correspondientes Resoluciones (Régimen General). "));
        t.autorizacion = QString::fromUtf8(AUTORIZACION_DISENIO);
        t.derechos = QString::fromUtf8(DERECHOS_DISENIO);
    }
    return t;
}

frmAnx1::frmAnx1(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx1)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo I. Registro de presentación"));
    Campos::NombraCajasDe(this);
}

frmAnx1::~frmAnx1() = default;

// Looks up the child by object name and returns nullptr when no text box of that type has the
// name.
ctlTextBoxAlfaNum* frmAnx1::Campo(const char* nombre) const { return findChild<ctlTextBoxAlfaNum*>(QString::fromLatin1(nombre)); }

void frmAnx1::Carga()
{
    clsDatSolic& oDat = DatSolic();
    // The notices first: the terminology pass then translates them with the rest.
    const TextosPie pies = PiesDeConvocatoria(oDat.CodConv());
    ui->lblPie->setText(pies.plazo);
    ui->LblPie2->setText(pies.autorizacion);
    ui->LblPie3->setText(pies.derechos);
    // The rights label is hidden whenever the chosen call has no rights text, so the foot leaves
    // no blank line.
    ui->LblPie3->setVisible(!pies.derechos.isEmpty());

    AplicaMarco(false);
    CargaFormulario();

    // The call data come from the context: a new or reused dossier shows (and stores) the
    // installed call's, a stored dossier its own.
    ui->tbaCodExp->setText(oDat.CodExp());
    ui->tbaCentDirectConv->setText(oDat.CentDirectConv());
    ui->tbaDescConv->setText(oDat.DescLargaConv());
    ui->tbaFecBOEConv->setText(oDat.FecBOEConv());
    // This runs last because it reads the tax identifier that the form load put in tbaNIFEnt.
    CargaLocalidad();
}

void frmAnx1::CargaLocalidad()
{
    const QString nif = ui->tbaNIFEnt->Text().toString();
    const QString codProv = AccesoBD::ValorSQL(QStringLiteral("SELECT codprov FROM ent WHERE nif=?"), {nif}).aTexto();
    const QString codLoc = AccesoBD::ValorSQL(QStringLiteral("SELECT codloc FROM ent WHERE nif=?"), {nif}).aTexto();
    // A blank or whitespace-only locality code clears the box without running the third query.
    if (codLoc.trimmed().isEmpty()) {
        ui->tbaLocEnt->setText(QString());
        return;
    }
    // The description is matched on both the province code and the locality code read above.
    ui->tbaLocEnt->setText(
        AccesoBD::ValorSQL(QStringLiteral("SELECT descloc FROM loc WHERE codprov=? AND codloc=?"), {codProv, codLoc}).aTexto());
}
