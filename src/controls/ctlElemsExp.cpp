/*
 * Builds a checkable tree of one dossier for choosing print elements and turns the ticks back into
 * clsElemExp records. Cargar clears the tree and reads the dossier description, its programmes and
 * each programme's projects through clsCursor, creating nodes whose key sits in ROL_CLAVE. Tick
 * changes arrive through itemChanged at cambioMarca, which spreads them by key kind. The flag
 * propagando_ is shared by loading and spreading so that neither triggers further spreading.
 * ElemsSel reads the same keys to tell dossier, programme and project apart.
 */
#include "controls/ctlElemsExp.h"

#include "controls/AmbConv.h"
#include "data/clsCursor.h"
#include "util/Fechas.h"

#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

QTreeWidgetItem* nodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto, const QIcon& ico)
{
    // The shown text passes through AmbConv::TxtAmb and its output form. The key goes in
    // ROL_CLAVE, which every later lookup uses. A node without a parent is left for the caller to
    // add as a top-level item.
    auto* it = new QTreeWidgetItem(QStringList{AmbConv::TxtAmb(texto).TxtSalida()});
    it->setData(0, ctlElemsExp::ROL_CLAVE, clave);
    it->setIcon(0, ico);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(0, Qt::Unchecked);
    if (padre)
        padre->addChild(it);
    return it;
}

// Opens a cursor; false when the statement cannot be opened.
bool abre(clsCursor& c) { return c.Abrir() == 0; }

} // namespace

ctlElemsExp::ctlElemsExp(QWidget* parent) : QWidget(parent), arbol_(new QTreeWidget(this))
{
    arbol_->setObjectName(QStringLiteral("tvwElems"));
    arbol_->setHeaderHidden(true);
    // qRound(100 / 15.0) is qRound(6.67), which is 7, so the indentation is 17 pixels.
    arbol_->setIndentation(qRound(100 / 15.0) + 10);
    arbol_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    arbol_->setAccessibleName(QStringLiteral("Elementos del expediente"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(arbol_);
    setFocusProxy(arbol_);
    // Every check-state change reaches cambioMarca, including changes made by code, which is why
    // propagando_ guards it.
    connect(arbol_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int) { cambioMarca(it); });
    connect(arbol_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it, int) {
        // A double-click expands the node (it never collapses one) and then emits DblClick.
        if (it)
            it->setExpanded(true);
        emit DblClick();
    });
}

void ctlElemsExp::Cargar(const QString& sNIF, const QString& sCodConv, const QString& sFecBOE)
{
    // Created nodes get an unchecked state while the flag is held, so loading does not run the
    // tick spreading.
    propagando_ = true;
    arbol_->clear();
    const QIcon disco = style()->standardIcon(QStyle::SP_DriveHDIcon);
    const QIcon carpeta = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon doc = style()->standardIcon(QStyle::SP_FileIcon);

    clsCursor d;
    d.SQL = QStringLiteral("SELECT descconv FROM descconv WHERE codconv=?");
    d.Parametros << sCodConv;
    QString desc;
    // The description stays empty when no row matches or the statement cannot be opened; the root
    // is still built.
    if (abre(d)) {
        desc = d.EOF_() ? QString() : d.Campo(0).aTexto();
        d.Cerrar();
    }
    QTreeWidgetItem* raiz = nodo(nullptr, QStringLiteral("ROOT"),
                                 QStringLiteral("Expediente: ") + desc + QStringLiteral(" (BOE ") + sFecBOE + QStringLiteral(")"),
                                 disco);
    arbol_->addTopLevelItem(raiz);
    raiz->setExpanded(true);

    // The dossier key joins convention code, NIF and the date as rewritten by Fechas::DMA2AMD.
    // Both the programme and the project queries filter on it.
    const QString codExp = sCodConv + sNIF + Fechas::DMA2AMD(sFecBOE);
    clsCursor p;
    p.SQL = QStringLiteral("SELECT * FROM progr WHERE codexp=? ORDER BY codprogr");
    p.Parametros << codExp;
    if (abre(p)) {
        while (!p.EOF_()) {
            const QString codProgr = p.Campo("CODPROGR").aTexto();
            QTreeWidgetItem* np = nodo(raiz, QStringLiteral("K") + codProgr,
                                       QStringLiteral("Programa ") + codProgr + QStringLiteral(": ") + p.Campo("NOMPROGR").aTexto(),
                                       carpeta);
            clsCursor y;
            y.SQL = QStringLiteral("SELECT * FROM proy WHERE codexp=? AND codprogr=? ORDER BY codproy");
            y.Parametros << codExp << codProgr;
            // A project statement that cannot be opened ends the programme loop. Programmes and
            // projects already added stay, and the programme cursor is still closed below.
            if (!abre(y))
                break;
            while (!y.EOF_()) {
                const QString codProy = y.Campo("CODPROY").aTexto();
                nodo(np, QStringLiteral("K") + codProgr + codProy,
                     QStringLiteral("Proyecto ") + codProy + QStringLiteral(": ") + y.Campo("NOMPROY").aTexto(), doc);
                y.MoverSiguiente();
            }
            y.Cerrar();
            p.MoverSiguiente();
        }
        p.Cerrar();
    }
    propagando_ = false;
}

QTreeWidgetItem* ctlElemsExp::Nodo(const QString& sClave) const
{
    // Walks the whole tree in order and returns the first node whose key matches.
    for (QTreeWidgetItemIterator it(arbol_); *it; ++it)
        if ((*it)->data(0, ROL_CLAVE).toString() == sClave)
            return *it;
    return nullptr;
}

void ctlElemsExp::cambioMarca(QTreeWidgetItem* it)
{
    if (propagando_ || !it)
        return;
    // Nested setCheckState calls re-enter here and return at once. Spreading is therefore one
    // level deep, and the root case walks the whole tree itself.
    propagando_ = true;
    const Qt::CheckState est = it->checkState(0);
    const QString clave = it->data(0, ROL_CLAVE).toString();
    QTreeWidgetItem* raiz = arbol_->topLevelItem(0);
    if (clave == QLatin1String("ROOT")) {
        for (QTreeWidgetItemIterator i(arbol_); *i; ++i)
            (*i)->setCheckState(0, est);
    } else if (clave.size() == 4) {
        for (int i = 0; i < it->childCount(); ++i)
            it->child(i)->setCheckState(0, est);
        if (est == Qt::Unchecked && raiz)
            raiz->setCheckState(0, Qt::Unchecked);
    } else if (est == Qt::Unchecked) {
        if (it->parent())
            it->parent()->setCheckState(0, Qt::Unchecked);
        if (raiz)
            raiz->setCheckState(0, Qt::Unchecked);
    }
    propagando_ = false;
}

QList<clsElemExp> ctlElemsExp::ElemsSel() const
{
    QList<clsElemExp> l;
    for (QTreeWidgetItemIterator i(arbol_); *i; ++i) {
        // Only fully checked nodes count; the tree never sets a partial state.
        if ((*i)->checkState(0) != Qt::Checked)
            continue;
        const QString clave = (*i)->data(0, ROL_CLAVE).toString();
        clsElemExp e;
        if (clave == QLatin1String("ROOT")) {
            e.TipoElem = clsElemExp::ELEM_EXP;
        } else if (clave.size() == 4) {
            e.TipoElem = clsElemExp::ELEM_PROGR;
            e.CodProgr = clave.mid(1);
        } else {
            e.TipoElem = clsElemExp::ELEM_PROY;
            e.CodProgr = clave.mid(1, 3);
            e.CodProy = clave.mid(4);
        }
        l << e;
    }
    return l;
}
