#pragma once
// Date field dd/mm/yyyy: a masked box with "_" as the placeholder ("__/__/____" when empty)
// in which only the digit positions can be typed. Every change is judged by parts (day, month,
// year, each read as its leading digits) and a refused one puts back the last accepted text and
// caret: 30/02 can never be completed and 29/02 only with a leap year.

#include "controls/ctlCampo.h"

#include <QVariant>

class QLineEdit;

class ctlTextBoxFec : public ctlCampo {
    Q_OBJECT
    Q_PROPERTY(QVariant Text READ Text WRITE setText)
    Q_PROPERTY(QString ValCEDOmision READ ValCEDOmision WRITE setValCEDOmision)

public:
    explicit ctlTextBoxFec(QWidget* parent = nullptr);

    // The empty box's text.
    static QString MascaraVacia() { return QStringLiteral("__/__/____"); }

    // "" for the empty mask, the box's text otherwise (it may be partly filled: 12/0_/____).
    QVariant Text() const;
    // Null or blank shows the empty mask; any other value is put in the mask unchanged and
    // becomes the last accepted text.
    void setText(const QVariant& v);
    // yyyymmdd.
    QString ValCEDOmision() const { return valCEDOmision_; }
    void setValCEDOmision(const QString& s) { valCEDOmision_ = s; }

    // yyyymmdd, "" when empty.
    QString TextAMD() const;
    // No digit entered.
    bool Vacio() const override;
    // All 8 digits entered.
    bool Lleno() const;
    // Whether a text dd/mm/yyyy (with placeholders) can stand as typed so far.
    static bool TextoAceptable(const QString& sTexto);

    // --- CampoDatos ---------------------------------------------------------------------------
    TipoCampo TipoDeCampo() const override { return TipoCampo::Fecha; }
    QString Texto() const override { return Text().toString(); }
    QString ValCEDOmisionTexto() const override { return valCEDOmision_; }
    // Disabled: true. Mandatory: no placeholder left. Optional: none left or all 8 left.
    bool DatOK() override;
    bool Cambiado() const override;
    void ActContOrig() override;

    QLineEdit* Caja() const { return caja_; }
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void cargaValor(const Variante& v) override;
    void cargaOmision() override;
    void alFijarObligatorio() override;
    void alFijarLocked() override;

private:
    void alCambiarTexto();
    void ponCaja(const QString& s);
    void pintaOblig();
    int digitos() const;

    QLineEdit* caja_;
    QString valCEDOmision_;
    QString ref_;
    QString aceptado_;
    int cursorAceptado_ = 0;
    bool suspendido_ = false;
};
