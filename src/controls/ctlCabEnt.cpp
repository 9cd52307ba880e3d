/*
 * Builds the read-only entity header: a frame with name and NIF fields in one grid row. The fields
 * are filled from CED::Variables when the control is made and again on each Refresca; later
 * changes to the context show only after Refresca.
 */
#include "controls/ctlCabEnt.h"

#include "binding/CED.h"
#include "controls/Campos.h"
#include "controls/IUControles.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

ctlCabEnt::ctlCabEnt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlCabEnt"));
    // The white fill needs autoFillBackground, otherwise the palette's Window colour is not
    // painted.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    resize(Campos::Twips(9195), Campos::Twips(825));

    auto* marco = new QGroupBox(QStringLiteral("1. Entidad solicitante"), this);
    marco->setObjectName(QStringLiteral("fraEnt"));
    tbbEnt_ = IUControles::CampoSoloLectura(marco, QStringLiteral("tbbEnt"));
    tbbNIF_ = IUControles::CampoSoloLectura(marco, QStringLiteral("tbbNIF"));
    auto* g = new QGridLayout(marco);
    g->addWidget(IUControles::Etiqueta(marco, QStringLiteral("Nombre:"), tbbEnt_), 0, 0);
    g->addWidget(tbbEnt_, 0, 1);
    g->addWidget(IUControles::Etiqueta(marco, QStringLiteral("NIF:"), tbbNIF_), 0, 2);
    // The programme and project headers beside it have a "Nombre:" too: each says whose it is.
    tbbEnt_->setAccessibleName(QStringLiteral("Nombre: (1. Entidad solicitante)"));
    tbbNIF_->setAccessibleName(QStringLiteral("NIF: (1. Entidad solicitante)"));
    g->addWidget(tbbNIF_, 0, 3);
    // The name column takes four parts of any extra width for the NIF's one.
    g->setColumnStretch(1, 4);
    g->setColumnStretch(3, 1);
    auto* l = new QGridLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(marco);
    Refresca();
}

QString ctlCabEnt::Nom() const { return tbbEnt_->text(); }
QString ctlCabEnt::NIF() const { return tbbNIF_->text(); }

void ctlCabEnt::Refresca()
{
    tbbEnt_->setText(CED::Variables().NomEnt());
    tbbNIF_->setText(CED::Variables().NIF());
}
