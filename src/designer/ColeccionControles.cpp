/*
 * Builds one PluginControl per entry of FichasControles(), each a QObject child of this
 * collection.
 */
#include "designer/ColeccionControles.h"

#include "designer/PluginControl.h"

ColeccionControles::ColeccionControles(QObject* parent) : QObject(parent)
{
    for (const FichaControl& f : FichasControles())
        controles_.append(new PluginControl(f, this));
}
