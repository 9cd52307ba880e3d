#pragma once
// The builder of new database files: the schema (resources/base/esquema.sql, Jet dialect)
// and the base data (resources/base/datos/*.tsv: territorial and classification lookups,
// the table of known calls and the installed call) through the engine layer.
//
// It serves the build, which makes the program folder's default database and settings file
// with the tool construye_bd, and the tests, which make fixture databases in temporary
// folders. Failures throw ErrorEjecucion with a description that names the file and line.

#include "util/ErrorEjecucion.h"

namespace Motor { class BaseDatos; }

#include <QList>
#include <QString>
#include <QStringList>

namespace ConstructorBD {

// Names of the files of a program folder.
inline QString NombreBD() { return QStringLiteral("quelmira.db"); }
inline QString NombreIni() { return QStringLiteral("quelmira.ini"); }

// Builds the database file sRutaDestino, protected by sClave, from the resources in
// sDirRecursos (the folder holding esquema.sql and datos/). The file is built under a
// temporary name beside the destination and moved into place only when complete, so an
// existing file is either replaced whole or left as it was. The rows go in one transaction.
void CreaBaseDatos(const QString& sRutaDestino, const QString& sClave, const QString& sDirRecursos);

// Writes the settings file sRutaIni for a database: section "ConexOmision" with
// Nombre=ConexQUELMIRA, section "ConexQUELMIRA" with MDB (the absolute path of sRutaBD),
// Audit=0 and PWD. The file is readable and writable by its owner only.
void EscribeIni(const QString& sRutaIni, const QString& sRutaBD, const QString& sClave);

// Fills a program folder: NombreBD() built from sDirRecursos, NombreIni() pointing at it,
// and a copy of sRutaSentDat as "sent.dat" when that file exists. Replaces what is there.
void CreaCarpetaPrograma(const QString& sDir, const QString& sClave, const QString& sDirRecursos,
                         const QString& sRutaSentDat = QString());

// The statements of a DDL text: split at ";" outside quoted texts and bracketed names,
// with "--" comments removed and blanks trimmed; empty statements are left out.
QStringList SentenciasDDL(const QString& sTexto);

// One table of base data as read from its file.
struct DatosTabla {
    QString tabla;                 // file name without extension, in upper case
    QStringList columnas;          // first line
    QList<QStringList> filas;      // every further line, as many fields as columns
};

// The indexes on the keys the statements look up by, as Jet CREATE INDEX statements of those
// the file lacks: every table with CODEXP on the key columns it has among CODEXP, CODPROGR
// and CODPROY ("IX_" + table); ENT on NIF, EXP and JUNTA on NIFENT ("IX_" + table + "_NIF"),
// LOC on CODPROV, CODLOC. The stored index columns take the columns' collation (NOCASE); the
// translator bounds text equalities by a NOCASE range, so that these indexes serve them.
QStringList IndicesClavesQueFaltan(Motor::BaseDatos& db);
// Makes the indexes that IndicesClavesQueFaltan names; the caller gives the transaction.
// Returns how many it made.
int CreaIndicesClaves(Motor::BaseDatos& db);

// Reads a base-data file (UTF-8, TAB-separated, first line the column names). A row whose
// number of fields differs from the header's throws, naming the file and line.
DatosTabla LeeDatos(const QString& sRuta);

} // namespace ConstructorBD
