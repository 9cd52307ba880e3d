#include "annexes/frmAnx27.h"
#include "ui_frmAnx27.h"

#include "binding/CEDFormularios.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "binding/clsTxtAmb.h"

namespace {
// The menu item's caption and its special-call change (the item's Tag).
const char* const CAPTION_MENU = "7 Representatividad / 8 Especialización";
const char* const TAG_MENU = "\\Representatividad \\/ 8 |";
} // namespace

frmAnx27::frmAnx27(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx27)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo II. ") + QString::fromUtf8(CAPTION_MENU));
    Campos::NombraCajasDe(this);
}

frmAnx27::~frmAnx27() = default;

void frmAnx27::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    if (AmbConv::EsConvEsp()) {
        // Section 7 exists in normal calls only: hidden now rather than when first shown, so
        // that the layout puts section 8 right under the header from the start.
        ui->fraRepresentNORM->hide();
        FijaSufijoTitulo(QStringLiteral("Anexo II. ")
                         + AmbConv::TxtAmb(QString::fromUtf8(CAPTION_MENU), clsTxtAmb::CambiosDeTag(QString::fromUtf8(TAG_MENU)))
                               .TxtSalida());
    }
    CED::BD2Frm(this);
}
