#pragma once
// Read-only computed field: totals, header values, paths. Its box is locked and always has
// the 3D-light background; Enter moves the focus on when IntroAvanza is set. It has no
// database binding: the form engine never loads or stores it.

#include "binding/ControlDatos.h"

#include <QVariant>
#include <QWidget>

class QPlainTextEdit;

class ctlTextBoxBloq : public QWidget, public ControlDatos {
    Q_OBJECT
    Q_PROPERTY(QVariant Text READ Text WRITE setText)
    Q_PROPERTY(int NumDec READ NumDec WRITE setNumDec)
    Q_PROPERTY(bool MostrarPuntos READ MostrarPuntos WRITE setMostrarPuntos)
    Q_PROPERTY(bool IntroAvanza READ IntroAvanza WRITE setIntroAvanza)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled STORED false)
    Q_PROPERTY(QString NomGrdSum READ NomGrdSum WRITE setNomGrdSum)
    Q_PROPERTY(int NumColGrdSum READ NumColGrdSum WRITE setNumColGrdSum)
    Q_PROPERTY(QString NomTextBoxsSum READ NomTextBoxsSum WRITE setNomTextBoxsSum)
    Q_PROPERTY(QString NomTextBoxsRest READ NomTextBoxsRest WRITE setNomTextBoxsRest)
    Q_PROPERTY(QString NomCtlAsoc READ NomCtlAsoc WRITE setNomCtlAsoc)

public:
    explicit ctlTextBoxBloq(QWidget* parent = nullptr);

    // The box's text unchanged.
    QVariant Text() const;
    // Null, "" and "," show as 0; then formatted by NumDec and MostrarPuntos; then mirrored
    // to NomCtlAsoc. Only Vaciar leaves the box empty.
    void setText(const QVariant& v);
    int NumDec() const { return numDec_; }
    void setNumDec(int i) { numDec_ = qint16(i); }
    bool MostrarPuntos() const { return mostrarPuntos_; }
    void setMostrarPuntos(bool b) { mostrarPuntos_ = b; }
    bool IntroAvanza() const { return introAvanza_; }
    void setIntroAvanza(bool b) { introAvanza_ = b; }
    QString NomGrdSum() const { return nomGrdSum_; }
    void setNomGrdSum(const QString& s) { nomGrdSum_ = s; }
    int NumColGrdSum() const { return numColGrdSum_; }
    void setNumColGrdSum(int i) { numColGrdSum_ = qint16(i); }
    QString NomTextBoxsSum() const { return nomTextBoxsSum_; }
    void setNomTextBoxsSum(const QString& s) { nomTextBoxsSum_ = s; }
    QString NomTextBoxsRest() const { return nomTextBoxsRest_; }
    void setNomTextBoxsRest(const QString& s) { nomTextBoxsRest_ = s; }
    QString NomCtlAsoc() const { return nomCtlAsoc_; }
    void setNomCtlAsoc(const QString& s) { nomCtlAsoc_ = s; }

    // The box's trimmed text read as a number: "" and "," give 0.
    double ValNum() const;
    // Total of column NumColGrdSum of the grid NomGrdSum of the host window.
    double SumGrd() const;
    // With a grid total: the field's own value. Else the total of the fields named in
    // NomTextBoxsSum (numeric fields by ValNum, read-only ones by their own SumTextBoxs),
    // looked up in the budget table holding this field, else in the host window.
    double SumTextBoxs() const;
    // Empties the display.
    void Vaciar();
    void fActCtlAsoc();

    // --- ControlDatos: not bound, never changed -------------------------------------------------
    bool Cambiado() const override { return false; }
    bool EsCalculado() const override { return true; }
    QString NomCualif() const override;

    QPlainTextEdit* Caja() const { return caja_; }
    // Gives the inner box the field's accessible name (done again each time it is shown).
    void NombraCajas();
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    double sumTextBoxs(int profundidad) const;

    QPlainTextEdit* caja_;
    qint16 numDec_ = 0;
    bool mostrarPuntos_ = true;
    bool introAvanza_ = true;
    QString nomGrdSum_;
    qint16 numColGrdSum_ = 0;
    QString nomTextBoxsSum_;
    QString nomTextBoxsRest_;
    QString nomCtlAsoc_;
};
