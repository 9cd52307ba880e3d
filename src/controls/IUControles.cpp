#include "controls/IUControles.h"

#include <QLabel>
#include <QLineEdit>

namespace IUControles {

QLineEdit* CampoSoloLectura(QWidget* padre, const QString& sNombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(sNombre);
    e->setReadOnly(true);
    return e;
}

QLabel* Etiqueta(QWidget* padre, const QString& sTexto, QWidget* campo)
{
    auto* l = new QLabel(sTexto, padre);
    l->setBuddy(campo);
    QString nombre = sTexto;
    nombre.remove(QLatin1Char('&'));
    campo->setAccessibleName(nombre.trimmed());
    return l;
}

} // namespace IUControles
