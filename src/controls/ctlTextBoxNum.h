#pragma once
// Numeric field: amounts and counts typed and shown in the Spanish regional format.
//
// Typing lets through digits, Backspace and (with decimals) the comma, which the keypad's
// decimal key also writes; a period or a minus is refused with a message saying how to write
// the number (dropped silently they would turn 1234.56 into 123456 and -5 into 5). Every change of the
// text, typed, pasted, dropped or cut, is checked whole (digits, at most one comma, at most
// NumDec decimals, MaxLength when it grows) and a refused change puts back the last accepted
// text. Every accepted change recalculates the host window and refreshes the mirror.
// On getting the focus the thousands points go (1.234,50 is edited as 1234,50) and the whole
// text is selected; on losing it the text is formatted again.

#include "controls/ctlCampo.h"

#include <QVariant>

class QLineEdit;

class ctlTextBoxNum : public ctlCampo {
    Q_OBJECT
    Q_PROPERTY(QVariant Text READ Text WRITE setText)
    Q_PROPERTY(qint32 MaxLength READ MaxLength WRITE setMaxLength)
    // 16-bit values, declared int so that the form designer can edit them.
    Q_PROPERTY(int NumDec READ NumDec WRITE setNumDec)
    Q_PROPERTY(bool MostrarPuntos READ MostrarPuntos WRITE setMostrarPuntos)
    Q_PROPERTY(double ValNum READ ValNum STORED false DESIGNABLE false)
    Q_PROPERTY(QString NomCtlAsoc READ NomCtlAsoc WRITE setNomCtlAsoc)
    Q_PROPERTY(QString NomGrdSum READ NomGrdSum WRITE setNomGrdSum)
    Q_PROPERTY(int NumColGrdSum READ NumColGrdSum WRITE setNumColGrdSum)
    Q_PROPERTY(double ValCEDOmision READ ValCEDOmision WRITE setValCEDOmision)

public:
    explicit ctlTextBoxNum(QWidget* parent = nullptr);

    // "0" for a blank box, the box's text otherwise.
    QVariant Text() const;
    // Null gives "", then "" and "," give 0; the value is formatted by NumDec and
    // MostrarPuntos (a text that is no number is shown unchanged).
    void setText(const QVariant& v);
    // Most characters the user can type (0: no limit); text set by the program is not cut.
    qint32 MaxLength() const { return maxLength_; }
    void setMaxLength(qint32 i) { maxLength_ = i; }
    int NumDec() const { return numDec_; }
    void setNumDec(int i) { numDec_ = qint16(i); }
    bool MostrarPuntos() const { return mostrarPuntos_; }
    void setMostrarPuntos(bool b) { mostrarPuntos_ = b; }
    // The box's trimmed text read as a number: "" and "," give 0.
    double ValNum() const override;
    QString NomCtlAsoc() const { return nomCtlAsoc_; }
    void setNomCtlAsoc(const QString& s) { nomCtlAsoc_ = s; }
    QString NomGrdSum() const { return nomGrdSum_; }
    void setNomGrdSum(const QString& s) { nomGrdSum_ = s; }
    int NumColGrdSum() const { return numColGrdSum_; }
    void setNumColGrdSum(int i) { numColGrdSum_ = qint16(i); }
    double ValCEDOmision() const { return valCEDOmision_; }
    void setValCEDOmision(double d) { valCEDOmision_ = d; }

    // --- CampoDatos ---------------------------------------------------------------------------
    TipoCampo TipoDeCampo() const override { return TipoCampo::Numero; }
    QString Texto() const override { return Text().toString(); }
    QString ValCEDOmisionTexto() const override;
    // Not mandatory, or a box whose trimmed text is not empty.
    bool DatOK() override;
    // The reference value read as a number differs from ValNum.
    bool Cambiado() const override;
    void ActContOrig() override;

    // Total of column NumColGrdSum of the grid NomGrdSum of the host window.
    double SumGrd() const;
    // Copies the text to the control named by NomCtlAsoc.
    void fActCtlAsoc();

    // The inner box (tests, layout).
    QLineEdit* Caja() const { return caja_; }
    QSize sizeHint() const override;

signals:
    // At every key release inside the field, before the field's own handling of the key.
    void KeyUp();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void cargaValor(const Variante& v) override;
    void cargaOmision() override;
    void alFijarObligatorio() override;
    void alFijarLocked() override;

private:
    void alCambiarTexto(const QString& t);
    // Tells the user why a minus or a period was refused.
    void avisaRechazo(QChar c);
    void ponCaja(const QString& s);
    void pintaOblig();

    QLineEdit* caja_;
    qint32 maxLength_ = 0;
    qint16 numDec_ = 0;
    bool mostrarPuntos_ = true;
    QString nomCtlAsoc_;
    QString nomGrdSum_;
    qint16 numColGrdSum_ = 0;
    double valCEDOmision_ = 0;
    // The last text the change check accepted, and the reference value (ValNum's text).
    QString aceptado_;
    QString ref_;
    bool suspendido_ = false;
};
