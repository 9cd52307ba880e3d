#pragma once
// One element of a dossier chosen for printing.

#include <QString>

class clsElemExp {
public:
    enum Tipo : int { ELEM_EXP = 0, ELEM_PROGR = 1, ELEM_PROY = 2 };
    int TipoElem = ELEM_EXP;   // 0 the whole dossier, 1 a programme, 2 a project
    QString CodProgr;
    QString CodProy;
};
