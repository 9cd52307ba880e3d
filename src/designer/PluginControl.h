#pragma once
// One of our controls as Designer sees it, built from its FichaControl.

#include "designer/FichaControl.h"

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class PluginControl : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    PluginControl(const FichaControl& ficha, QObject* parent);

    QString name() const override { return ficha_.clase; }
    QString group() const override { return GrupoControles(); }
    QString toolTip() const override { return ficha_.ayuda; }
    QString whatsThis() const override { return ficha_.ayuda; }
    QString includeFile() const override { return ficha_.cabecera; }
    QIcon icon() const override;
    bool isContainer() const override { return ficha_.contenedor; }
    QWidget* createWidget(QWidget* parent) override { return ficha_.crea(parent); }
    bool isInitialized() const override { return iniciado_; }
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    const FichaControl& ficha_;
    bool iniciado_ = false;
    // The extensions go to the first form editor that has an extension manager.
    bool extensionesRegistradas_ = false;
};
