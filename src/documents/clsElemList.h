#pragma once
// One element of a printed document: a title, a paragraph, a bullet item, a row of cells or a
// page break. Its texts are plain data texts: the builder escapes them when it writes the
// document and adds its own markup after.

#include <QList>
#include <QString>
#include <QStringList>

class clsElemList {
public:
    // Element kinds, in the order of their numbers.
    enum : int {
        TIT1 = 0,          // first-level title
        TIT1_CENTR = 1,    // centred first-level title
        TIT2 = 2,          // second-level title
        TIT3 = 3,          // third-level title
        TXT = 4,           // justified paragraph
        TXT_DCHA = 5,      // right-aligned paragraph
        TXT_TOPO = 6,      // bullet item
        FIL_NORM = 7,      // row of cells of equal width, without borders
        FIL_RECUADR = 8,   // row of boxed cells with their widths
        FIL_RESALT = 9,    // row of emphasised cells with their widths
        SALTO_PAG = 10,    // page break
    };

    int Tipo() const { return tipo_; }
    void Tipo(int i) { tipo_ = i; }
    // The text of a title or paragraph as its only item, or the cells of a row.
    QStringList& Datos() { return datos_; }
    const QStringList& Datos() const { return datos_; }
    // Cell widths in percent of the page width (boxed and emphasised rows).
    QList<int>& Anchos() { return anchos_; }
    const QList<int>& Anchos() const { return anchos_; }

private:
    int tipo_ = TIT1;
    QStringList datos_;
    QList<int> anchos_;
};
