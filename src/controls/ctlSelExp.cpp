/*
 * Loads the list of dossiers with their year, entity and call into a tree, and reports which
 * dossier is selected. Cargar reads the rows ordered by year, entity name, NIF and call, and
 * NodosSelExp::Agrega packs them into three flat vectors (years, entities, dossiers), where each
 * parent holds the index of its first child and a child count. ModeloSelExp serves these vectors
 * as a four-level tree under one root; each node's internal id packs its level and its vector
 * index, so index, parent and rowCount are computed by arithmetic without a per-node object.
 * Lookups by node key or dossier code fill two hashes on first use, and each Pon discards them.
 * ctlSelExp shows the model in a QTreeView and reads the selected dossier's date, call and NIF
 * from the model's tag.
 */
#include "controls/ctlSelExp.h"

#include "controls/AmbConv.h"
#include "data/clsCursor.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QApplication>
#include <QDate>
#include <QIcon>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

enum Icono { IMG_DISCO, IMG_CARPETA, IMG_DOCUMENTO };

// The three images of the tree, made once.
const QIcon& icono(int i)
{
    // Built from the application style on the first call and shared after that; the index is an
    // Icono value.
    static const QIcon iconos[] = {QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon),
                                   QApplication::style()->standardIcon(QStyle::SP_DirIcon),
                                   QApplication::style()->standardIcon(QStyle::SP_FileIcon)};
    return iconos[i];
}

// The warning, then the end of the application.
[[noreturn]] void terminaCarga(const QString& sMensaje, int iIcono)
{
    // The message is translated before it is shown; then the end-of-application hook runs if one
    // is set, and the process exits with code 1.
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(sMensaje), iIcono);
    if (Errores::ganchos().finAplicacion)
        Errores::ganchos().finAplicacion();
    Errores::TerminaProceso(1);
}

// A dossier node's text: the call description and the BOE date as dd/mm/yyyy (the date as
// Fechas::AMD2DMA writes it), made in one string.
QString textoExp(const QString& desc, const QString& fec)
{
    QString t;
    // 17 = " (BOE " (6) + dd/mm/yyyy (10) + ")" (1). For a yyyymmdd date, right(2) is the day,
    // mid(4,2) the month and left(4) the year; a blank date leaves "desc (BOE )".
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

// Every key except the root's starts with this prefix.
const QString K = QStringLiteral("K");

} // namespace

// --- The nodes of a load ------------------------------------------------------------------------

// The rows arrive ordered by year, so a year key cannot repeat. Keys can repeat only when one
// NIF has two names: an entity key, when the names part the NIF's rows within the year; a
// dossier key, when two of its rows differ only by the name. So the entity keys are kept per
// year, and a dossier is compared with its entity's others only when its row's name is not the
// entity's first.
bool NodosSelExp::Agrega(const QString& sAnio, const QString& sNIF, const QString& sNom, const QString& sCodConv,
                         const QString& sFecBOE, const QString& sDescConv)
{
    // While anios_ is not empty, ents_ is not empty either, because each new year also adds an
    // entity; so ents_.back() is valid whenever the year is not new.
    const bool anioNuevo = anios_.empty() || anios_.back().anio != sAnio;
    if (anioNuevo || ents_.back().nif != sNIF) {
        // Within the same year, a NIF that already appeared earlier, but is not the last entity,
        // means its rows were split by another name; the row is rejected, and Cargar ends the
        // application.
        if (!anioNuevo && nifsAnio_.contains(sNIF))
            return false;
        if (anioNuevo) {
            // The year records the index of its first entity, with a count of 0; the entity count
            // grows as entities are added.
            anios_.push_back({sAnio, int(ents_.size()), 0});
            nifsAnio_.clear();
        }
        nifsAnio_.insert(sNIF);
        // The entity records its year's index and the index its dossiers will start at.
        ents_.push_back({sNIF, sNom, int(anios_.size()) - 1, int(exps_.size()), 0});
        ++anios_.back().nEnt;
    } else if (sNom != ents_.back().nom) {
        const Entidad& e = ents_.back();
        for (int i = e.exp0; i < e.exp0 + e.nExp; ++i)
            if (exps_[size_t(i)].fec == sFecBOE && exps_[size_t(i)].codConv == sCodConv)
                return false;
    }
    // The dossier is always added to the last entity, which keeps each entity's dossiers
    // contiguous from exp0.
    exps_.push_back({sFecBOE, sCodConv, sDescConv, int(ents_.size()) - 1});
    ++ents_.back().nExp;
    return true;
}

// --- The model ----------------------------------------------------------------------------------

void ModeloSelExp::Pon(NodosSelExp nodos)
{
    beginResetModel();
    n_ = std::move(nodos);
    // The NIF set is only needed while loading; the lookup hashes are rebuilt on the next lookup.
    n_.nifsAnio_.clear();
    indiceHecho_ = false;
    nodos_.clear();
    expedientes_.clear();
    endResetModel();
}

QModelIndex ModeloSelExp::indiceAnio(int a) const { return createIndex(a, 0, Id(ANIO, a)); }

QModelIndex ModeloSelExp::indiceEntidad(int e) const
{
    // A row is counted from the first child of the node's parent. Example: a year with ent0 5 and
    // entity 7 gives row 2.
    return createIndex(e - n_.anios_[size_t(n_.ents_[size_t(e)].anio)].ent0, 0, Id(ENTIDAD, e));
}

QModelIndex ModeloSelExp::indiceExp(int x) const
{
    return createIndex(x - n_.ents_[size_t(n_.exps_[size_t(x)].ent)].exp0, 0, Id(EXPEDIENTE, x));
}

QModelIndex ModeloSelExp::index(int row, int column, const QModelIndex& parent) const
{
    // Rows outside rowCount and any column other than 0 give an invalid index; the only top-level
    // row is the root, at row 0.
    if (row < 0 || column != 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, Id(RAIZ, 0));
    const int i = IndiceDe(parent);
    switch (NivelDe(parent)) {
    case RAIZ:
        return createIndex(row, 0, Id(ANIO, row));
    case ANIO:
        // The child's vector index is the parent's first child plus the row.
        return createIndex(row, 0, Id(ENTIDAD, n_.anios_[size_t(i)].ent0 + row));
    case ENTIDAD:
        return createIndex(row, 0, Id(EXPEDIENTE, n_.ents_[size_t(i)].exp0 + row));
    case EXPEDIENTE:
        break;
    }
    return {};
}

QModelIndex ModeloSelExp::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const int i = IndiceDe(child);
    switch (NivelDe(child)) {
    case RAIZ:
        return {};
    case ANIO:
        // Every year hangs from the single root, at row 0.
        return createIndex(0, 0, Id(RAIZ, 0));
    case ENTIDAD:
        return indiceAnio(n_.ents_[size_t(i)].anio);
    case EXPEDIENTE:
        return indiceEntidad(n_.exps_[size_t(i)].ent);
    }
    return {};
}

int ModeloSelExp::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return n_.exps_.empty() ? 0 : 1;
    if (parent.column() != 0)
        return 0;
    const int i = IndiceDe(parent);
    switch (NivelDe(parent)) {
    case RAIZ:
        return int(n_.anios_.size());
    case ANIO:
        return n_.anios_[size_t(i)].nEnt;
    case ENTIDAD:
        return n_.ents_[size_t(i)].nExp;
    case EXPEDIENTE:
        break;
    }
    return 0;
}

int ModeloSelExp::columnCount(const QModelIndex&) const { return 1; }

// Every node above a dossier has children: a year has its entities, an entity its dossiers.
bool ModeloSelExp::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !n_.exps_.empty();
    // Dossiers are the only leaves; tagSel uses this to tell a dossier from the other nodes.
    return parent.column() == 0 && NivelDe(parent) != EXPEDIENTE;
}

Qt::ItemFlags ModeloSelExp::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString ModeloSelExp::clave(const QModelIndex& ix) const
{
    const int i = IndiceDe(ix);
    switch (NivelDe(ix)) {
    case RAIZ:
        return QStringLiteral("RAIZ");
    case ANIO:
        // Example keys: a year "Y" gives "KY"; an entity gives "K" + year + NIF; a dossier gives
        // "K" + year + NIF + call + NIF + date, with the NIF appearing twice.
        return K + n_.anios_[size_t(i)].anio;
    case ENTIDAD: {
        const NodosSelExp::Entidad& e = n_.ents_[size_t(i)];
        return K + n_.anios_[size_t(e.anio)].anio + e.nif;
    }
    case EXPEDIENTE: {
        const NodosSelExp::Expediente& x = n_.exps_[size_t(i)];
        const NodosSelExp::Entidad& e = n_.ents_[size_t(x.ent)];
        return K + n_.anios_[size_t(e.anio)].anio + e.nif + x.codConv + e.nif + x.fec;
    }
    }
    return {};
}

QStringList ModeloSelExp::Tag(const QModelIndex& ix) const
{
    // Only dossier nodes of this model have a tag: date, call and NIF, in that order.
    if (!ix.isValid() || ix.model() != this || NivelDe(ix) != EXPEDIENTE)
        return {};
    const NodosSelExp::Expediente& x = n_.exps_[size_t(IndiceDe(ix))];
    return {x.fec, x.codConv, n_.ents_[size_t(x.ent)].nif};
}

QVariant ModeloSelExp::data(const QModelIndex& ix, int role) const
{
    if (!ix.isValid() || ix.column() != 0)
        return {};
    const Nivel nivel = NivelDe(ix);
    const int i = IndiceDe(ix);
    switch (role) {
    case Qt::DisplayRole:
        switch (nivel) {
        case RAIZ:
            return QStringLiteral("Expedientes");
        case ANIO:
            return QStringLiteral("Año ") + n_.anios_[size_t(i)].anio;
        case ENTIDAD:
            return n_.ents_[size_t(i)].nom;
        case EXPEDIENTE:
            return textoExp(n_.exps_[size_t(i)].desc, n_.exps_[size_t(i)].fec);
        }
        break;
    case Qt::DecorationRole:
        return icono(nivel == RAIZ ? IMG_DISCO : nivel == EXPEDIENTE ? IMG_DOCUMENTO : IMG_CARPETA);
    case ctlSelExp::ROL_CLAVE:
        return clave(ix);
    case ctlSelExp::ROL_TAG:
        return nivel == EXPEDIENTE ? QVariant(Tag(ix)) : QVariant();
    default:
        break;
    }
    return {};
}

void ModeloSelExp::indexa() const
{
    if (indiceHecho_)
        return;
    // Runs once after each Pon; the mutable hashes are filled on the first lookup, even from a
    // const method.
    nodos_.clear();
    expedientes_.clear();
    if (!n_.exps_.empty())
        nodos_.insert(QStringLiteral("RAIZ"), Id(RAIZ, 0));
    for (int a = 0; a < int(n_.anios_.size()); ++a)
        nodos_.insert(clave(indiceAnio(a)), Id(ANIO, a));
    for (int e = 0; e < int(n_.ents_.size()); ++e)
        nodos_.insert(clave(indiceEntidad(e)), Id(ENTIDAD, e));
    for (int x = 0; x < int(n_.exps_.size()); ++x) {
        const NodosSelExp::Expediente& d = n_.exps_[size_t(x)];
        nodos_.insert(clave(indiceExp(x)), Id(EXPEDIENTE, x));
        // The dossier code is call + NIF + date, the same layout ctlSelExp::CodExp builds, so a
        // code read from the selection finds its node again.
        expedientes_.insert(d.codConv + n_.ents_[size_t(d.ent)].nif + d.fec, x);
    }
    indiceHecho_ = true;
}

QModelIndex ModeloSelExp::Nodo(const QString& sClave) const
{
    indexa();
    const auto it = nodos_.constFind(sClave);
    if (it == nodos_.constEnd())
        return {};
    // The id holds the index in its low 32 bits and the level in the high 32 bits.
    const int i = int(quint32(*it));
    switch (Nivel(*it >> 32)) {
    case RAIZ:
        return createIndex(0, 0, Id(RAIZ, 0));
    case ANIO:
        return indiceAnio(i);
    case ENTIDAD:
        return indiceEntidad(i);
    case EXPEDIENTE:
        return indiceExp(i);
    }
    return {};
}

QModelIndex ModeloSelExp::NodoExp(const QString& sCodExp) const
{
    indexa();
    const auto it = expedientes_.constFind(sCodExp);
    return it == expedientes_.constEnd() ? QModelIndex() : indiceExp(*it);
}

// --- The control --------------------------------------------------------------------------------

ctlSelExp::ctlSelExp(QWidget* parent) : QWidget(parent), arbol_(new QTreeView(this)), modelo_(new ModeloSelExp(this))
{
    arbol_->setObjectName(QStringLiteral("tvwExp"));
    arbol_->setHeaderHidden(true);
    arbol_->setAccessibleName(QStringLiteral("Expedientes"));
    arbol_->setSelectionMode(QAbstractItemView::SingleSelection);
    arbol_->setUniformRowHeights(true);
    arbol_->setModel(modelo_);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(arbol_);
    // Focus given to the control passes to the tree.
    setFocusProxy(arbol_);
    // A double click on any node, not only a dossier, emits DblClick.
    connect(arbol_, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { emit DblClick(); });
}

ctlSelExp::~ctlSelExp()
{
    // The nodes go first, in one model reset: the tree keeps a persistent index of every node it
    // shows expanded, and the model forgets them all at once on a reset, while a tree destroyed
    // over a live model gives them back one by one, and each return scans the model's
    // bookkeeping (seconds for ten thousand dossiers, growing with the square of the nodes).
    modelo_->Pon({});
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
        // Only the current year's dossiers; the year is bound as text, compared with the first
        // four characters of the date.
        c.Parametros << QString::number(QDate::currentDate().year());
    }
    // Agrega depends on this order: rows grouped by year first, then by entity name and NIF within
    // each year.
    c.SQL += QStringLiteral("ORDER BY LEFT(fecboeconv,4), ent.nom, nifent, codconv");
    c.Abrir();
    if (c.EOF_()) {
        c.Cerrar();
        return 1;
    }

    // The tree is emptied before any row is read.
    modelo_->Pon({});
    // The call descriptions, read once per call.
    QHash<QString, QString> descConv;
    // Each call's description is queried once per load; a call without a description is cached as
    // "", so it is not queried again.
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

    NodosSelExp nodos;
    while (!c.EOF_()) {
        const QString fec = c.Campo(0).aTexto();
        const QString nif = c.Campo(1).aTexto();
        const QString nom = c.Campo(2).aTexto();
        const QString codConv = c.Campo(3).aTexto();
        const QString anio = c.Campo(4).aTexto();
        // A rejected row closes the cursor and ends the application after the warning.
        if (!nodos.Agrega(anio, nif, nom, codConv, fec, descripcion(codConv))) {
            c.Cerrar();
            terminaCarga(QStringLiteral("No se pudo cargar la lista de expedientes (E-1)"), Mensajes::Exclamation);
        }
        c.MoverSiguiente();
    }
    c.Cerrar();
    Muestra(std::move(nodos));
    return 0;
}

void ctlSelExp::Muestra(NodosSelExp nodos)
{
    modelo_->Pon(std::move(nodos));
    arbol_->expandAll();
    // Every node is expanded and the root row becomes the current one.
    arbol_->setCurrentIndex(modelo_->index(0, 0));
}

QStringList ctlSelExp::tagSel() const
{
    const QModelIndex ix = arbol_->currentIndex();
    // Only a leaf, that is a dossier, has a selection; any other node gives an empty list.
    if (!ix.isValid() || modelo_->hasChildren(ix))
        return {};
    return modelo_->Tag(ix);
}

bool ctlSelExp::EstaSelExp() const { return tagSel().size() == 3; }

QString ctlSelExp::FecBOEConv() const { return tagSel().value(0); }
QString ctlSelExp::CodConv() const { return tagSel().value(1); }
QString ctlSelExp::NIF() const { return tagSel().value(2); }
// The year is the first four characters of the BOE date.
QString ctlSelExp::AnioExpSel() const { return FecBOEConv().left(4); }

QString ctlSelExp::CodExp() const
{
    const QStringList t = tagSel();
    if (t.size() != 3)
        return QString();
    // Call + NIF + date, the layout the model's dossier index uses; "" when no dossier is
    // selected.
    return t.at(1) + t.at(2) + t.at(0);
}

bool ctlSelExp::Vacio() const { return modelo_->rowCount() == 0; }

bool ctlSelExp::SeleccionaExp(const QString& sCodExp)
{
    const QModelIndex ix = modelo_->NodoExp(sCodExp);
    // An unknown code leaves the selection unchanged and returns false.
    if (!ix.isValid())
        return false;
    arbol_->setCurrentIndex(ix);
    return true;
}
