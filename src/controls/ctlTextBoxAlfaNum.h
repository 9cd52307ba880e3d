#pragma once
// Text field: names, descriptions, tax identifiers. The box is multi-line; a field lower than
// 340 twips (one line) refuses line breaks. ForzarMay upper-cases typed letters; EsPassword
// shows every character as "*"; EsCIF checks the three layouts of a tax identifier.
// MaxLength limits typing (and pasting) only: text set by the program is never cut. The form
// engine also gives the field the width of the column it is stored in: typing stops at the
// smaller of the two, and a paste keeps what fits.

#include "controls/ctlCampo.h"

#include <QVariant>

class QLineEdit;
class QPlainTextEdit;

class ctlTextBoxAlfaNum : public ctlCampo {
    Q_OBJECT
    Q_PROPERTY(QVariant Text READ Text WRITE setText)
    Q_PROPERTY(qint32 MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(bool EsFecha READ EsFecha WRITE setEsFecha)
    Q_PROPERTY(bool EsPassword READ EsPassword WRITE setEsPassword)
    Q_PROPERTY(bool ForzarMay READ ForzarMay WRITE setForzarMay)
    Q_PROPERTY(bool EsCIF READ EsCIF WRITE setEsCIF)
    Q_PROPERTY(QString ValCEDOmision READ ValCEDOmision WRITE setValCEDOmision)

public:
    explicit ctlTextBoxAlfaNum(QWidget* parent = nullptr);

    // The text as typed.
    QVariant Text() const;
    // Null is taken as "".
    void setText(const QVariant& v);
    qint32 MaxLength() const { return maxLength_; }
    void setMaxLength(qint32 i) { maxLength_ = i; }
    bool EsFecha() const override { return esFecha_; }
    void setEsFecha(bool b) { esFecha_ = b; }
    bool EsPassword() const { return esPassword_; }
    void setEsPassword(bool b);
    bool ForzarMay() const { return forzarMay_; }
    void setForzarMay(bool b) { forzarMay_ = b; }
    // Setting it true also sets MaxLength 12, ForzarMay and the tooltip with the layout.
    bool EsCIF() const override { return esCIF_; }
    void setEsCIF(bool b);
    void FijaAnchoColumna(int iAncho) override { anchoColumna_ = iAncho; }
    // The most characters typing may reach: MaxLength and the column's width, the smaller of
    // those set (0: no limit).
    int Limite() const;
    QString ValCEDOmision() const { return valCEDOmision_; }
    void setValCEDOmision(const QString& s) { valCEDOmision_ = s; }

    // Paints the mandatory background colour.
    void PonFondoOblig();

    // --- CampoDatos ---------------------------------------------------------------------------
    TipoCampo TipoDeCampo() const override { return TipoCampo::Texto; }
    QString Texto() const override { return textoCaja(); }
    QString ValCEDOmisionTexto() const override { return valCEDOmision_; }
    // With EsCIF: the text is "[A-Z]-########-[A-Z]", "[A-Z]-########" or "########-[A-Z]",
    // mandatory or not. Otherwise: not mandatory, or a trimmed text that is not empty.
    bool DatOK() override;
    // Not locked and the text differs from the reference value.
    bool Cambiado() const override;
    void ActContOrig() override;

    // Whether the field is one line high (under 340 twips): line breaks are refused.
    bool EsDeUnaLinea() const;
    // The box being typed into: the text area, or the password line.
    QWidget* Caja() const;
    QSize sizeHint() const override;

signals:
    // After every change of the text, by the user or the program.
    void Change();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void cargaValor(const Variante& v) override;
    void cargaOmision() override;
    void alFijarObligatorio() override;
    void alFijarLocked() override;
    void alFijarEnabled() override;

private:
    QString textoCaja() const;
    void ponTextoCaja(const QString& s);
    int posCursor() const;
    void ponPosCursor(int i);
    void alCambiarTexto();
    void pintaFondo(const QColor& c);

    QPlainTextEdit* caja_;
    QLineEdit* clave_ = nullptr;
    qint32 maxLength_ = 0;
    int anchoColumna_ = 0;
    bool esFecha_ = false;
    bool esPassword_ = false;
    bool forzarMay_ = false;
    bool esCIF_ = false;
    QString valCEDOmision_;
    QString aceptado_;
    QString ref_;
    bool suspendido_ = false;
};
