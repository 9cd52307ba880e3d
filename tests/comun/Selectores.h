#pragma once
// The two boxes of a code-description selector, by the names the selector gives them.

#include "comun/Hijos.h"
#include "controls/ctlCodDesc.h"

#include <QComboBox>
#include <QLineEdit>

// The box the code is typed into.
inline QLineEdit* CodDe(const ctlCodDesc* c) { return Hijo<QLineEdit>(c, QStringLiteral("txtCod")); }
// The list of descriptions.
inline QComboBox* ListaDe(const ctlCodDesc* c) { return Hijo<QComboBox>(c, QStringLiteral("cboDesc")); }
