#pragma once
// A zero-padded sequence counter: width 3 and value 7 give "007"; a value with more digits
// than the width is written in full.

#include <QString>

class clsSeq {
public:
    qint32 ValIni() const { return valor_; }
    void ValIni(qint32 i) { valor_ = i; }
    int Ancho() const { return ancho_; }
    void Ancho(int i) { ancho_ = i < 0 ? 0 : i; }

    // The current value formatted to the width.
    QString ValAct() const;
    // Adds 1 and returns ValAct.
    QString Incr();

private:
    qint32 valor_ = 0;
    int ancho_ = 3;
};
