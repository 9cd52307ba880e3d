/*
 * Decides whether the current call is special and sends every user message through the translated
 * text object and the common message box. The marker files beside the program are checked on each
 * call, before the session's call code, so either file forces one vocabulary even with no open
 * connection.
 */
#include "binding/AmbConvTexto.h"

#include "binding/CED.h"
#include "data/clsConexion.h"
#include "util/Errores.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QFileInfo>

namespace AmbConv {

const QStringList& CodigosConvEsp()
{
    static const QStringList c = {QStringLiteral("241"), QStringLiteral("242"), QStringLiteral("243"),
                                  QStringLiteral("902"), QStringLiteral("905")};
    return c;
}

QString MarcaConvEsp() { return QStringLiteral("ES_CONV_ESP"); }
QString MarcaConvNorm() { return QStringLiteral("ES_CONV_NORM"); }

bool EsConvEsp()
{
    if (QFileInfo::exists(Rutas::EnPrograma(MarcaConvEsp())))
        return true;
    if (QFileInfo::exists(Rutas::EnPrograma(MarcaConvNorm())))
        return false;
    // With no open connection, the session's call code is not consulted and the call counts as
    // normal.
    if (!gConexion || !gConexion->Abierta())
        return false;
    // The code is compared as text, so "241" matches but "0241" does not.
    return CodigosConvEsp().contains(CED::Variables().CodConv());
}

clsTxtAmb TxtAmb(const QString& sTxtNorm) { return clsTxtAmb(sTxtNorm); }
clsTxtAmb TxtAmb(const QString& sTxtNorm, const QStringList& cCambios) { return clsTxtAmb(sTxtNorm, cCambios); }

int MsgBoxAmb(const clsTxtAmb& oTxt, int iBotones)
{
    return Mensajes::MsgBox(oTxt.TxtSalida(), iBotones, Mensajes::TituloAplicacion());
}

void InstalaEnInformeErrores()
{
    // The error reporter's messages get the same translation and title as MsgBoxAmb.
    Errores::ganchos().muestraMensaje = [](const QString& sTxt, int iBotones) {
        return MsgBoxAmb(TxtAmb(sTxt), iBotones);
    };
}

} // namespace AmbConv
