#include "shell/VentanasShell.h"

#include "context/clsDatSolic.h"
#include "controls/RegistroVentanas.h"
#include "annexes/frmDatFirma.h"
#include "documents/Listados.h"
#include "interchange/HerramIU.h"
#include "shell/DescriptoresVentanas.h"
#include "shell/General.h"
#include "shell/IU.h"
#include "shell/frmList.h"

#include <QCoreApplication>

void RegistraVentanasShell()
{
    // Every window opened by name, from its descriptor.
    DescriptoresVentanas::Registra();

    // Printing: the documents read the annex windows and show themselves in the document
    // window; the print commands and the page set-up are theirs.
    Listados::ganchos().cargaVentana = [](const QString& s) { return IU::CargaVentana(s); };
    Listados::ganchos().ocultaMenus = [] { IU::OcultaMenus(); };
    Listados::ganchos().muestraFichero = [](const QString& f) { frmList::Abre(f); };
    Listados::ganchos().cargaNivelSoloLectura = [](int iNivel, const QString& sTexto, qint16 iProgreso) {
        if (iNivel == 0)
            IU::CargaNivelExp(sTexto, MODO_SOLO_LECTURA, true, iProgreso);
        else if (iNivel == 1)
            IU::CargaNivelProgr(sTexto, MODO_SOLO_LECTURA, true, iProgreso);
        else
            IU::CargaNivelProy(sTexto, MODO_SOLO_LECTURA, true, iProgreso);
    };
    Listados::ganchos().muestraAviso = [](const QString& sTexto, qint16 iProgreso) { IU::MuestraAviso(sTexto, iProgreso); };
    Listados::ganchos().ocultaAviso = [] { IU::OcultaAviso(); };
    Listados::ganchos().pideFirma = [](std::function<void()> fContinua) {
        if (auto* firma = qobject_cast<frmDatFirma*>(IU::MuestraVentana(RegistroVentanas::NombreVentana<frmDatFirma>())))
            QObject::connect(firma, &frmDatFirma::FirmaAceptada, firma, [fContinua] {
                QCoreApplication::processEvents();
                fContinua();
            });
    };
    General::Operaciones().imprimeAnexo = [] { Listados::ImprimirAnexo(DatSolic().TipoImpreso()); };
    General::Impresion().configPagImpresion = [] { Listados::ConfigPagImpresion(); };
    General::Impresion().restaurarConfigPag = [] { Listados::RestaurarConfigPag(); };
    // "Carga de expedientes y programas en entidad ejecutante" loads the chosen file.
    General::Operaciones().cargaFicheroEE = [](const QString& f) { Herram::CargarFicES2EE(f); };
}
