#include "designer/PluginControl.h"

#include <QIcon>
#include <QtDesigner/QDesignerFormEditorInterface>

PluginControl::PluginControl(const FichaControl& ficha, QObject* parent)
    : QObject(parent), ficha_(ficha)
{
}

QIcon PluginControl::icon() const { return QIcon(); }

void PluginControl::initialize(QDesignerFormEditorInterface* core)
{
    iniciado_ = true;
    if (extensionesRegistradas_ || !ficha_.registraExtensiones || !core || !core->extensionManager())
        return;
    extensionesRegistradas_ = true;
    ficha_.registraExtensiones(core->extensionManager());
}

QString PluginControl::domXml() const
{
    // Designer names a new control after the name given here, numbered when taken. Besides
    // the size, only the properties whose starting value differs from the constructor's are
    // set: a .ui file leaves out what equals the constructor's value.
    QString props;
    for (const auto& [nombre, valor] : ficha_.propiedadesIniciales)
        props += QStringLiteral("  <property name=\"%1\">%2</property>\n").arg(nombre, valor);
    return QStringLiteral(
               "<ui language=\"c++\">\n"
               " <widget class=\"%1\" name=\"%2\">\n"
               "  <property name=\"geometry\">\n"
               "   <rect><x>0</x><y>0</y><width>%3</width><height>%4</height></rect>\n"
               "  </property>\n"
               "%5"
               " </widget>\n"
               "</ui>\n")
        .arg(ficha_.clase, ficha_.clase)
        .arg(ficha_.ancho)
        .arg(ficha_.alto)
        .arg(props);
}
