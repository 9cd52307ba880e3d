#include "controls/IUControles.h"

#include <QLabel>
#include <QLineEdit>

namespace IUControles {

int Twips(int iTwips) { return qRound(iTwips / 15.0); }

QLineEdit* CampoSoloLectura(QWidget* padre, const QString& sNombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(sNombre);
    e->setReadOnly(true);
    return e;
}

QString NombreAccesible(const QString& sTexto)
{
    QString s = sTexto;
    s.remove(QLatin1Char('&'));
    s = s.trimmed();
    if (s.endsWith(QLatin1Char(':')))
        s.chop(1);
    return s.trimmed();
}

QLabel* Etiqueta(QWidget* padre, const QString& sTexto, QWidget* campo)
{
    auto* l = new QLabel(sTexto, padre);
    l->setBuddy(campo);
    campo->setAccessibleName(NombreAccesible(sTexto));
    return l;
}

QColor ColorObligatorio() { return QColor(255, 255, 192); }

} // namespace IUControles
