#pragma once
// Diagnostic trace messages, shown only while the marker file exists.

#include <QString>

namespace Debug_ {

// The marker file: "debug_quelmira" in the user's home folder (a plain file, not a folder).
QString FicheroMarca();

// Shows sTxt when the marker file exists. With the state and operation given, the text gains
// "EstApp = ..." and "TipOper = ..." lines naming them.
void MuestraTraza(const QString& sTxt);
void MuestraTraza(const QString& sTxt, int eEstApp, int eTipOper);

// The text MuestraTraza shows.
QString TextoTraza(const QString& sTxt, int eEstApp, int eTipOper);

} // namespace Debug_
