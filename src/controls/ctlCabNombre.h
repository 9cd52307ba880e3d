#pragma once
// What the programme header (ctlCabProgr) and the project header (ctlCabProy) share: a frame
// with the element's number, read-only, and its name, editable, mandatory and copied to the
// application context at every change, so that the name can be typed on any of the element's
// windows. Both take part in the form engine's validation and change tracking (Cabecera).

#include "binding/ControlDatos.h"
#include "controls/Traducible.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;

class ctlCabNombre : public QWidget, public ControlDatos, public Traducible {
    Q_OBJECT
    Q_PROPERTY(QString MsjErr READ MsjErr WRITE setMsjErr)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)

public:
    ClaseControlDatos Clase() const override { return ClaseControlDatos::Cabecera; }

    QString Num() const;
    QString Nom() const { return nom_; }
    void setNom(const QString& s);

    bool DatOK() override;
    QString MsjErr() const override { return msjErr_; }
    void setMsjErr(const QString& s) { msjErr_ = s; }
    bool Cambiado() const override { return nom_ != nomOrig_; }
    void ActContOrig() override;
    bool Locked() const override { return locked_; }
    void setLocked(bool b) override;
    QString NomCualif() const override;
    void Traduce() override;

protected:
    ctlCabNombre(QWidget* parent, const QString& sNombre, const QString& sCaption, const QString& sCaptionNum,
                 const QString& sMsjErr, int iAncho, int iAlto);
    // The element's code and name in the context.
    virtual QString codContexto() const = 0;
    virtual QString nomContexto() const = 0;
    virtual void nomAContexto(const QString& s) = 0;
    // Whether the name field accepts typing now.
    virtual bool editable() const { return !locked_; }
    // The caption before the call-type terminology.
    virtual QString captionDisenio() const;
    // The header and its two fields are named after the caption shown.
    void nombraCampos(const QString& sCaption);
    // Number, name and reference name from the context.
    void cargaDeContexto();
    void actualizaAspecto();

    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    QGroupBox* marco_;
    QLineEdit* tbbNum_;
    QLineEdit* tbaNom_;
    QString captionNorm_;
    QString captionNum_;

private:
    QString nom_;
    QString nomOrig_;
    QString msjErr_;
    bool locked_ = false;
};

// "2. Denominación del programa": number, name (locked unless a programme is the open level)
// and the display-only box "Programa plurianual", ticked for a multi-year programme.
class ctlCabProgr : public ctlCabNombre {
    Q_OBJECT
public:
    explicit ctlCabProgr(QWidget* parent = nullptr);
    void Traduce() override;

protected:
    // "2. Denominación del programa"; in a window that also holds the project header (Annex
    // IV, where section 2 is the executing entity) "3. Programa en el que se integra el proyecto".
    QString captionDisenio() const override;
    QString codContexto() const override;
    QString nomContexto() const override;
    void nomAContexto(const QString& s) override;
    bool editable() const override;

private:
    QCheckBox* chkPlurianual_;
};

// "4. Denominación del proyecto": number ("Núm.:", as the programme's) and name.
class ctlCabProy : public ctlCabNombre {
    Q_OBJECT
public:
    explicit ctlCabProy(QWidget* parent = nullptr);

protected:
    QString codContexto() const override;
    QString nomContexto() const override;
    void nomAContexto(const QString& s) override;
};
