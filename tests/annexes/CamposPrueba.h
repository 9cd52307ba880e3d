#pragma once
// Typing into the project's field controls as a user does: into the edit box inside the field,
// over what it shows, key by key.

#include "shell/Raton.h"

#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxFec.h"
#include "controls/ctlTextBoxNum.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace CamposPrueba {

// The edit box inside a field (or the widget itself when it is one).
inline QWidget* CajaDe(QWidget* w)
{
    if (auto* n = qobject_cast<ctlTextBoxNum*>(w))
        return n->Caja();
    if (auto* a = qobject_cast<ctlTextBoxAlfaNum*>(w))
        return a->Caja();
    if (auto* f = qobject_cast<ctlTextBoxFec*>(w))
        return f->Caja();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return w;
    if (auto* e = w->findChild<QLineEdit*>())
        return e;
    return w;
}

// Types texto over what the field's box shows.
inline void EscribeSobre(QWidget* campo, const QString& texto)
{
    QWidget* caja = CajaDe(campo);
    caja->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(caja))
        e->selectAll();
    Raton::Teclea(caja, texto);
}

} // namespace CamposPrueba
