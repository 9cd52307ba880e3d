#pragma once
// Test fixture: a temporary program folder holding what the program finds beside itself on
// a fresh installation: "quelmira.db" built from the base data (schema, territorial and
// classification lookups, the installed call), the settings file "quelmira.ini" pointing at
// it (sections "ConexOmision" and "ConexQUELMIRA" with MDB, Audit=0 and PWD), and
// "sent.dat" when resources/ has one.
//
// Link the target quelmira_pruebas_bd and include "data/esquema/CarpetaPrograma.h".
//
//     Pruebas::CarpetaPrograma carpeta;          // made, filled, and set as the program folder
//     ASSERT_TRUE(carpeta.Valida());
//     gConexion->Abrir(APERT_COMPARTIDA);       // finds quelmira.ini through Rutas
//
// The first folder of a test process builds the database (well under a second); later ones
// copy that file. Every folder is independent and removed when its object goes.

#include <QString>

#include <memory>

class QTemporaryDir;

namespace Pruebas {

class CarpetaPrograma {
public:
    // Makes the folder and fills it. With bFijarComoPrograma (the default) it also becomes
    // the program folder (Rutas::FijaDirPrograma) and the program name is set to "quelmira"
    // (Rutas::FijaNombrePrograma), so that Rutas::FicheroIni() is its settings file.
    explicit CarpetaPrograma(bool bFijarComoPrograma = true);
    // Removes the folder, and gives the program folder and name back their earlier values when
    // this folder is still the program folder. Whatever still has its database open must be
    // closed first.
    ~CarpetaPrograma();
    CarpetaPrograma(const CarpetaPrograma&) = delete;
    CarpetaPrograma& operator=(const CarpetaPrograma&) = delete;

    // False when the folder could not be made or filled; Error() says why.
    bool Valida() const;
    QString Error() const;

    QString Dir() const;
    QString RutaBD() const;    // Dir() + "/quelmira.db"
    QString RutaIni() const;   // Dir() + "/quelmira.ini"

    // The database password of the fixtures: the build's setting, the one written as PWD.
    static QString Clave();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString error_;
    bool fijada_ = false;
    QString dirAnterior_, nombreAnterior_;
};

// Fills an existing folder the same way (quelmira.db, quelmira.ini, sent.dat when present),
// replacing what is there. Throws ErrorEjecucion when the build fails.
void CreaCarpetaPrograma(const QString& sDir);

} // namespace Pruebas
