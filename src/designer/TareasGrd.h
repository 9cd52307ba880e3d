#pragma once
// The grid's task menu in Designer: its four property pages ("Configuración de columnas",
// "Menú emergente", "Configuración &jerárquica", "Configuración de chec&ks"). Each opens its
// page on the selected grid and applies the accepted values through the form's cursor, so
// that Designer marks the form changed and can undo them.

#include <QList>
#include <QObject>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

class QAction;
class QExtensionManager;
class ctlGrd;
class pagGrd;

class TareasGrd : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    TareasGrd(ctlGrd* grd, QObject* padre);

    QAction* preferredEditAction() const override;
    QList<QAction*> taskActions() const override;

private:
    void abre(pagGrd* pag);

    ctlGrd* grd_;
    QList<QAction*> acciones_;
};

class FabricaTareasGrd : public QExtensionFactory {
    Q_OBJECT
public:
    explicit FabricaTareasGrd(QExtensionManager* padre);

    // Registers the factory for the grid's task menu.
    static void Registra(QExtensionManager* mgr);

protected:
    QObject* createExtension(QObject* objeto, const QString& iid, QObject* padre) const override;
};
