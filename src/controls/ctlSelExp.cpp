#include "controls/ctlSelExp.h"

#include "controls/AmbConv.h"
#include "data/clsCursor.h"
#include "util/Errores.h"
#include "util/Fechas.h"
#include "util/Mensajes.h"

#include <QDate>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Icono { IMG_DISCO, IMG_CARPETA, IMG_DOCUMENTO };

// The three images of the tree, made once.
const QIcon& icono(const QWidget* w, int i)
{
    static const QIcon iconos[] = {w->style()->standardIcon(QStyle::SP_DriveHDIcon),
                                   w->style()->standardIcon(QStyle::SP_DirIcon),
                                   w->style()->standardIcon(QStyle::SP_FileIcon)};
    return iconos[i];
}

// A node key already in the tree: the dossiers cannot be listed.
struct ClaveRepetida {};

// The warning, then the end of the application.
[[noreturn]] void terminaCarga(const QString& sMensaje, int iIcono)
{
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(sMensaje), iIcono);
    if (Errores::ganchos().finAplicacion)
        Errores::ganchos().finAplicacion();
    Errores::TerminaProceso(1);
}

} // namespace

ctlSelExp::ctlSelExp(QWidget* parent) : QWidget(parent), arbol_(new QTreeWidget(this))
{
    arbol_->setObjectName(QStringLiteral("tvwExp"));
    arbol_->setHeaderHidden(true);
    arbol_->setColumnCount(1);
    arbol_->setAccessibleName(QStringLiteral("Expedientes"));
    arbol_->setSelectionMode(QAbstractItemView::SingleSelection);
    arbol_->setUniformRowHeights(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(arbol_);
    setFocusProxy(arbol_);
    connect(arbol_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { emit DblClick(); });
}

QTreeWidgetItem* ctlSelExp::agrega(QTreeWidgetItem* padre, const QString& clave, const QString& texto, int iIcono)
{
    if (nodos_.contains(clave))
        throw ClaveRepetida{};
    auto* it = new QTreeWidgetItem(QStringList{texto});
    it->setData(0, ROL_CLAVE, clave);
    it->setIcon(0, icono(this, iIcono));
    if (padre)
        padre->addChild(it);
    nodos_.insert(clave, it);
    return it;
}

int ctlSelExp::Cargar(int ePeriodo)
{
    clsCursor c;
    c.SQL = QStringLiteral("SELECT DISTINCTROW exp.fecboeconv, exp.nifent, ent.nom, exp.codconv, "
                           "LEFT(exp.fecboeconv, 4) AS anio "
                           "FROM exp, ent "
                           "WHERE ent.nif = exp.nifent AND TRIM(nif)<>'' AND nif IS NOT NULL ");
    if (ePeriodo == PERIODO_ANIO_ACTUAL) {
        c.SQL += QStringLiteral(" AND LEFT(fecboeconv,4)=? ");
        c.Parametros << QString::number(QDate::currentDate().year());
    }
    c.SQL += QStringLiteral("ORDER BY LEFT(fecboeconv,4), ent.nom, nifent, codconv");
    c.Abrir();
    if (c.EOF_()) {
        c.Cerrar();
        return 1;
    }

    arbol_->clear();
    nodos_.clear();
    // The call descriptions, read once per call.
    QHash<QString, QString> descConv;
    auto descripcion = [&descConv](const QString& sCodConv) {
        auto it = descConv.constFind(sCodConv);
        if (it != descConv.constEnd())
            return *it;
        clsCursor d;
        d.SQL = QStringLiteral("SELECT descconv FROM descconv WHERE codconv=?");
        d.Parametros << sCodConv;
        d.Abrir();
        const QString s = d.EOF_() ? QString() : d.Campo(0).aTexto();
        d.Cerrar();
        descConv.insert(sCodConv, s);
        return s;
    };

    try {
        QTreeWidgetItem* raiz = agrega(nullptr, QStringLiteral("RAIZ"), QStringLiteral("Expedientes"), IMG_DISCO);
        QTreeWidgetItem* nodoAnio = nullptr;
        QTreeWidgetItem* nodoEnt = nullptr;
        QString anioAct, nifAct;
        while (!c.EOF_()) {
            const QString fec = c.Campo(0).aTexto();
            const QString nif = c.Campo(1).aTexto();
            const QString nom = c.Campo(2).aTexto();
            const QString codConv = c.Campo(3).aTexto();
            const QString anio = c.Campo(4).aTexto();
            if (!nodoAnio || anio != anioAct) {
                nodoAnio = agrega(raiz, QStringLiteral("K") + anio, QStringLiteral("Año ") + anio, IMG_CARPETA);
                anioAct = anio;
                nodoEnt = nullptr;
            }
            if (!nodoEnt || nif != nifAct) {
                nodoEnt = agrega(nodoAnio, QStringLiteral("K") + anio + nif, nom, IMG_CARPETA);
                nifAct = nif;
            }
            const QString codExp = codConv + nif + fec;
            QTreeWidgetItem* exp = agrega(nodoEnt, QStringLiteral("K") + anio + nif + codExp,
                                          descripcion(codConv) + QStringLiteral(" (BOE ") + Fechas::AMD2DMA(fec)
                                              + QStringLiteral(")"),
                                          IMG_DOCUMENTO);
            exp->setData(0, ROL_TAG, QStringList{fec, codConv, nif});
            c.MoverSiguiente();
        }
        c.Cerrar();
        // Every node is added before the tree shows any, and all open at once.
        arbol_->addTopLevelItem(raiz);
        arbol_->expandAll();
        arbol_->setCurrentItem(raiz);
    } catch (const ClaveRepetida&) {
        c.Cerrar();
        terminaCarga(QStringLiteral("No se pudo cargar la lista de expedientes (E-1)"), Mensajes::Exclamation);
    }
    return 0;
}

QStringList ctlSelExp::tagSel() const
{
    QTreeWidgetItem* it = arbol_->currentItem();
    if (!it || it->childCount() > 0)
        return {};
    return it->data(0, ROL_TAG).toStringList();
}

bool ctlSelExp::EstaSelExp() const { return tagSel().size() == 3; }

QString ctlSelExp::FecBOEConv() const { return tagSel().value(0); }
QString ctlSelExp::CodConv() const { return tagSel().value(1); }
QString ctlSelExp::NIF() const { return tagSel().value(2); }
QString ctlSelExp::AnioExpSel() const { return FecBOEConv().left(4); }

QString ctlSelExp::CodExp() const
{
    const QStringList t = tagSel();
    if (t.size() != 3)
        return QString();
    return t.at(1) + t.at(2) + t.at(0);
}

bool ctlSelExp::Vacio() const { return arbol_->topLevelItemCount() == 0; }

bool ctlSelExp::SeleccionaExp(const QString& sCodExp)
{
    for (auto it = nodos_.constBegin(); it != nodos_.constEnd(); ++it) {
        const QStringList t = it.value()->data(0, ROL_TAG).toStringList();
        if (t.size() == 3 && t.at(1) + t.at(2) + t.at(0) == sCodExp) {
            arbol_->setCurrentItem(it.value());
            return true;
        }
    }
    return false;
}
