#pragma once
// The grid's design-time property pages, shown by the Designer plugin from the grid's task
// menu (and usable on any ctlGrd): each loads the grid's properties, lets them be edited and,
// when accepted, answers the properties it sets (Cambios), which the caller applies (Designer
// through its form cursor, so that the change can be undone; AplicaA directly).
//
//   pagConfigColumnas  "Configuración de columnas": CamposBD, Titulos, Anchos, Formatos and
//                      MaxLengths, one item per line (joined with commas when applied)
//   pagMenuEmerg       "Menú emergente": OpcMenu as three check boxes
//   pagConfigXML       "Configuración jerárquica" (ConfigJerarq) or "Configuración de checks"
//                      (ConfigChk); a grid cannot be both

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

class ctlGrd;

namespace Ui {
class pagConfigColumnas;
class pagMenuEmerg;
class pagConfigXML;
}

class pagGrd : public QDialog {
    Q_OBJECT
public:
    using Cambio = QPair<QString, QVariant>;

    explicit pagGrd(QWidget* padre = nullptr) : QDialog(padre) {}

    // Fills the page from the grid's properties.
    virtual void Carga(const ctlGrd& g) = 0;
    // The properties the page sets, in order.
    virtual QList<Cambio> Cambios() const = 0;
    // Sets the properties of Cambios on the object.
    void AplicaA(QObject* o) const;

    // "&Aceptar": closes when the page's values can be applied; otherwise a message says why.
    void accept() override;

    // A comma-separated list shown one item per line, and back (blank lines skipped).
    static QString ComasALineas(const QString& sLista);
    static QString LineasAComas(const QString& sLineas);

protected:
    virtual bool Valida() { return true; }
};

class pagConfigColumnas : public pagGrd {
    Q_OBJECT
public:
    explicit pagConfigColumnas(QWidget* padre = nullptr);
    ~pagConfigColumnas() override;
    void Carga(const ctlGrd& g) override;
    QList<Cambio> Cambios() const override;

    // The help texts of the two help buttons.
    static QString AyudaFormatos();
    static QString AyudaMaxLengths();
    void MuestraAyudaFormatos();
    void MuestraAyudaMaxLengths();


private:
    std::unique_ptr<Ui::pagConfigColumnas> ui_;
};

class pagMenuEmerg : public pagGrd {
    Q_OBJECT
public:
    explicit pagMenuEmerg(QWidget* padre = nullptr);
    ~pagMenuEmerg() override;
    void Carga(const ctlGrd& g) override;
    QList<Cambio> Cambios() const override;


private:
    std::unique_ptr<Ui::pagMenuEmerg> ui_;
};

class pagConfigXML : public pagGrd {
    Q_OBJECT
public:
    enum Tipo { JERARQ, CHK };
    explicit pagConfigXML(Tipo eTipo, QWidget* padre = nullptr);
    ~pagConfigXML() override;
    void Carga(const ctlGrd& g) override;
    QList<Cambio> Cambios() const override;


protected:
    // Refuses a configuration of one kind on a grid that has the other.
    bool Valida() override;

private:
    std::unique_ptr<Ui::pagConfigXML> ui_;
    Tipo tipo_;
    QString otra_;
};
