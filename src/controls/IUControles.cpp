#include "controls/IUControles.h"

#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "util/Errores.h"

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

void ReubicarControles(const QList<QWidget*>& aCtls)
{
    if (!AmbConv::EsConvEsp())
        return;
    const int n = int(aCtls.size());
    if (n < 2)
        Errores::InformaError({QStringLiteral("[IU.ReubicarControles]"),
                               QStringLiteral("Se han recibido sólo ") + QString::number(n) + QStringLiteral(" controles.")});
    for (int i = 1; i < n; ++i) {
        QWidget* ant = aCtls.at(i - 1);
        QWidget* w = aCtls.at(i);
        if (!ant || !w)
            continue;
        w->move(w->x(), ant->y() + ant->height() + qRound(40 / 15.0));
    }
}

} // namespace IUControles
