/*
 * Shows trace messages only while a marker file exists in the user's root folder. The file is
 * checked on each call, so creating or deleting it takes effect at once. The message goes through
 * the muestraMensaje hook of Errores when one is set, otherwise through Mensajes::MsgBox.
 */
#include "Debug_.h"

#include "Errores.h"
#include "Mensajes.h"
#include "Rutas.h"

#include <QDir>
#include <QFileInfo>

namespace Debug_ {

namespace {
bool hayMarca() { return QFileInfo(FicheroMarca()).isFile(); }

void muestra(const QString& txt)
{
    const int flags = Mensajes::Information | Mensajes::OKOnly;
    if (Errores::ganchos().muestraMensaje)
        Errores::ganchos().muestraMensaje(txt, flags);
    else
        Mensajes::MsgBox(txt, flags);
}
} // namespace

QString FicheroMarca() { return QDir(Rutas::DirRaizUsuario()).filePath(QStringLiteral("debug_quelmira")); }

QString TextoTraza(const QString& sTxt, int eEstApp, int eTipOper)
{
    static const char* const estados[] = {"EST_INI", "EST_ENT", "EST_EXP", "EST_PROGR", "EST_PROY"};
    static const char* const operaciones[] = {"OPER_ALTA", "OPER_MODIF"};
    // Out-of-range values give an empty name: TextoTraza("x", 7, 1) ends with "EstApp = " followed
    // by "\r\nTipOper = OPER_MODIF".
    const QString estado = (eEstApp >= 0 && eEstApp <= 4) ? QString::fromLatin1(estados[eEstApp]) : QString();
    const QString oper = (eTipOper >= 0 && eTipOper <= 1) ? QString::fromLatin1(operaciones[eTipOper]) : QString();
    return sTxt + QStringLiteral("\r\n\r\nEstApp = ") + estado + QStringLiteral("\r\nTipOper = ") + oper;
}

void MuestraTraza(const QString& sTxt)
{
    if (hayMarca())
        muestra(sTxt);
}

void MuestraTraza(const QString& sTxt, int eEstApp, int eTipOper)
{
    if (hayMarca())
        muestra(TextoTraza(sTxt, eEstApp, eTipOper));
}

} // namespace Debug_
