#include "controls/ctlSelExp.h"

#include "controls/AmbConv.h"
#include "data/clsCursor.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QStyle>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

enum Icono { IMG_DISCO, IMG_CARPETA, IMG_DOCUMENTO };

// The three images of the tree, made once.
const QIcon& icono(int i)
{
    static const QIcon iconos[] = {QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon),
                                   QApplication::style()->standardIcon(QStyle::SP_DirIcon),
                                   QApplication::style()->standardIcon(QStyle::SP_FileIcon)};
    return iconos[i];
}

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

namespace {

// A node of the tree. Its text, key, image and tag are kept as plain members and answered by
// data(), so that building and deleting a thousand nodes costs no variant per role.
class NodoArbol : public QTreeWidgetItem {
public:
    // Root, year and entity nodes.
    NodoArbol(const QString& clave, const QString& texto, int imagen)
        : QTreeWidgetItem(UserType), texto_(texto), clave_(clave), imagen_(imagen)
    {
    }
    // Dossier nodes: the key is the parent's plus the dossier code.
    NodoArbol(const QString& texto, const QString& fec, const QString& codConv, const QString& nif)
        : QTreeWidgetItem(UserType), texto_(texto), fec_(fec), codConv_(codConv), nif_(nif), imagen_(IMG_DOCUMENTO),
          esExp_(true)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0) {
            switch (role) {
            case Qt::DisplayRole:
                return texto_;
            case Qt::DecorationRole:
                return icono(imagen_);
            case ctlSelExp::ROL_CLAVE:
                return clave();
            case ctlSelExp::ROL_TAG:
                return esExp_ ? QVariant(QStringList{fec_, codConv_, nif_}) : QVariant();
            default:
                break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

    const QString& fec() const { return fec_; }
    const QString& codConv() const { return codConv_; }

    QString clave() const
    {
        if (!esExp_)
            return clave_;
        const auto* p = static_cast<const NodoArbol*>(parent());
        return (p ? p->clave_ : QString()) + codConv_ + nif_ + fec_;
    }

private:
    QString texto_;
    QString clave_;
    QString fec_, codConv_, nif_;
    int imagen_;
    bool esExp_ = false;
};

// A dossier node's text: the call description and the BOE date as dd/mm/yyyy (the date as
// Fechas::AMD2DMA writes it), made in one string.
QString textoExp(const QString& desc, const QString& fec)
{
    QString t;
    t.reserve(desc.size() + 17);
    t += desc;
    t += u" (BOE ";
    if (!QStringView(fec).trimmed().isEmpty()) {
        const QStringView f(fec);
        t += f.right(2);
        t += u'/';
        t += f.mid(4, 2);
        t += u'/';
        t += f.left(4);
    }
    t += u')';
    return t;
}

} // namespace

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
    indiceHecho_ = false;
    nodos_.clear();
    expedientes_.clear();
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
    const QString K = QStringLiteral("K");

    // The whole tree is built detached (no node costs the view a signal or a layout) and
    // enters the view in one call. The rows arrive ordered by year, so a year key cannot
    // repeat. Keys can repeat only when one NIF has two names: an entity key, when the names
    // part the NIF's rows within the year; a dossier key, when two of its rows differ only by
    // the name. So the entity keys are kept per year, and a dossier is compared with its
    // entity's others only when its row's name is not the entity's first.
    QTreeWidgetItem* raiz = new NodoArbol(QStringLiteral("RAIZ"), QStringLiteral("Expedientes"), IMG_DISCO);
    QList<QTreeWidgetItem*> anios, entidades, exps;
    QSet<QString> nifsAnio;
    QString anioAct, nifAct, nomAct, claveAnio, claveEnt;
    auto cierraEntidad = [&] {
        if (!entidades.isEmpty())
            entidades.constLast()->addChildren(exps);
        exps.clear();
    };
    auto cierraAnio = [&] {
        cierraEntidad();
        if (!anios.isEmpty())
            anios.constLast()->addChildren(entidades);
        entidades.clear();
        nifsAnio.clear();
    };
    auto claveRepetida = [&] {
        c.Cerrar();
        cierraAnio();
        raiz->addChildren(anios);
        delete raiz;
        terminaCarga(QStringLiteral("No se pudo cargar la lista de expedientes (E-1)"), Mensajes::Exclamation);
    };
    while (!c.EOF_()) {
        const QString fec = c.Campo(0).aTexto();
        const QString nif = c.Campo(1).aTexto();
        const QString nom = c.Campo(2).aTexto();
        const QString codConv = c.Campo(3).aTexto();
        const QString anio = c.Campo(4).aTexto();
        if (anios.isEmpty() || anio != anioAct) {
            cierraAnio();
            claveAnio = K + anio;
            anios << new NodoArbol(claveAnio, QStringLiteral("Año ") + anio, IMG_CARPETA);
            anioAct = anio;
        }
        if (entidades.isEmpty() || nif != nifAct) {
            cierraEntidad();
            if (nifsAnio.contains(nif))
                claveRepetida();
            nifsAnio.insert(nif);
            claveEnt = claveAnio + nif;
            entidades << new NodoArbol(claveEnt, nom, IMG_CARPETA);
            nifAct = nif;
            nomAct = nom;
        } else if (nom != nomAct) {
            for (const QTreeWidgetItem* e : std::as_const(exps)) {
                const auto* n = static_cast<const NodoArbol*>(e);
                if (n->fec() == fec && n->codConv() == codConv)
                    claveRepetida();
            }
        }
        exps << new NodoArbol(textoExp(descripcion(codConv), fec), fec, codConv, nif);
        c.MoverSiguiente();
    }
    c.Cerrar();
    cierraAnio();
    raiz->addChildren(anios);

    arbol_->addTopLevelItem(raiz);
    arbol_->expandAll();
    arbol_->setCurrentItem(raiz);
    return 0;
}

void ctlSelExp::indexa() const
{
    if (indiceHecho_)
        return;
    nodos_.clear();
    expedientes_.clear();
    for (QTreeWidgetItemIterator it(arbol_); *it; ++it) {
        nodos_.insert((*it)->data(0, ROL_CLAVE).toString(), *it);
        const QStringList t = (*it)->data(0, ROL_TAG).toStringList();
        if (t.size() == 3)
            expedientes_.insert(t.at(1) + t.at(2) + t.at(0), *it);
    }
    indiceHecho_ = true;
}

QTreeWidgetItem* ctlSelExp::Nodo(const QString& sClave) const
{
    indexa();
    return nodos_.value(sClave, nullptr);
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
    indexa();
    QTreeWidgetItem* it = expedientes_.value(sCodExp, nullptr);
    if (!it)
        return false;
    arbol_->setCurrentItem(it);
    return true;
}
