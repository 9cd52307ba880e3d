/*
 * Builds the grid's Designer task menu. Registra installs a factory with the extension manager,
 * and createExtension makes one TareasGrd for each ctlGrd that is asked for a task menu. TareasGrd
 * holds one QAction per property page. Triggering an action creates its page, loads it from the
 * grid and runs it modally; if the page is accepted, each reported change is written back to the
 * grid.
 */
#include "designer/TareasGrd.h"

#include "controls/ctlGrd.h"
#include "controls/pagGrd.h"

#include <QAction>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QExtensionManager>

#include <functional>
#include <memory>

TareasGrd::TareasGrd(ctlGrd* grd, QObject* padre) : QObject(padre), grd_(grd)
{
    struct Pagina {
        QString texto;
        std::function<pagGrd*()> crea;
    };
    const Pagina paginas[] = {
        {QStringLiteral("Configuración de columnas"), [] { return new pagConfigColumnas; }},
        {QStringLiteral("Menú emergente"), [] { return new pagMenuEmerg; }},
        {QStringLiteral("Configuración &jerárquica"), [] { return new pagConfigXML(pagConfigXML::JERARQ); }},
        {QStringLiteral("Configuración de chec&ks"), [] { return new pagConfigXML(pagConfigXML::CHK); }},
    };
    for (const Pagina& p : paginas) {
        auto* a = new QAction(p.texto, this);
        const auto crea = p.crea;
        // The lambda copies the page factory because the paginas array is local and is gone once
        // the constructor returns.
        connect(a, &QAction::triggered, this, [this, crea] { abre(crea()); });
        acciones_ << a;
    }
}

// Designer opens this first action, the columns page, as the default edit. The constructor always
// appends four actions, so first() never sees an empty list.
QAction* TareasGrd::preferredEditAction() const { return acciones_.first(); }

QList<QAction*> TareasGrd::taskActions() const { return acciones_; }

void TareasGrd::abre(pagGrd* pag)
{
    // Taking ownership deletes the page on every return path, including a cancelled dialog.
    std::unique_ptr<pagGrd> p(pag);
    p->Carga(*grd_);
    if (p->exec() != QDialog::Accepted)
        return;
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(grd_);
    for (const pagGrd::Cambio& c : p->Cambios()) {
        // When the grid is not inside a form window, findFormWindow returns null and the property
        // is set directly on the widget. Designer then records no undo entry and does not mark the
        // form changed.
        if (form)
            form->cursor()->setWidgetProperty(grd_, c.first, c.second);
        else
            grd_->setProperty(c.first.toLatin1().constData(), c.second);
    }
}

FabricaTareasGrd::FabricaTareasGrd(QExtensionManager* padre) : QExtensionFactory(padre) {}

void FabricaTareasGrd::Registra(QExtensionManager* mgr)
{
    mgr->registerExtensions(new FabricaTareasGrd(mgr), Q_TYPEID(QDesignerTaskMenuExtension));
}

QObject* FabricaTareasGrd::createExtension(QObject* objeto, const QString& iid, QObject* padre) const
{
    // Returning null for any other interface leaves those requests to other factories.
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension))
        return nullptr;
    if (auto* g = qobject_cast<ctlGrd*>(objeto))
        return new TareasGrd(g, padre);
    return nullptr;
}
