#pragma once
// An in-memory SQLite database with the Jet functions registered, for running translated
// statements and reading back their rows.

#include "data/jet/FuncionesJet.h"
#include "data/jet/LexicoJet.h"
#include "data/jet/TraductorJet.h"

#include <QMap>
#include <QStringList>

#include <stdexcept>

class BasePrueba : public TraductorJet::Esquema {
public:
    BasePrueba()
    {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open");
        FuncionesJet::Registra(db_);
    }
    ~BasePrueba() override { sqlite3_close(db_); }
    BasePrueba(const BasePrueba&) = delete;
    BasePrueba& operator=(const BasePrueba&) = delete;

    sqlite3* db() const { return db_; }

    // Runs SQLite text as it is; throws with SQLite's message on failure.
    void Ejecuta(const QString& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string m = std::string(err ? err : "?") + " in: " + sql.toStdString();
            sqlite3_free(err);
            throw std::runtime_error(m);
        }
    }

    // Translates a Jet statement and runs it; returns the rows changed.
    int Accion(const QString& sqlJet)
    {
        Ejecuta(TraductorJet::TraduceSQL(sqlJet, *this));
        return sqlite3_changes(db_);
    }

    // Translates a Jet query and returns its rows, each as its values joined by "|"
    // (Null as "<null>", integers as written, doubles with "g" precision, texts as they are).
    QStringList Filas(const QString& sqlJet) { return FilasSQLite(TraductorJet::TraduceSQL(sqlJet, *this)); }

    QStringList FilasSQLite(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql.toStdString());
        QStringList filas;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList fila;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_NULL:
                    fila << QStringLiteral("<null>");
                    break;
                case SQLITE_INTEGER:
                    fila << QString::number(sqlite3_column_int64(st, i));
                    break;
                case SQLITE_FLOAT:
                    fila << QString::number(sqlite3_column_double(st, i), 'g', 15) + QStringLiteral("d");
                    break;
                default:
                    fila << QStringLiteral("'%1'").arg(QString::fromUtf8(
                                reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
                }
            }
            filas << fila.join(QLatin1Char('|'));
        }
        const std::string msg = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(msg + " in: " + sql.toStdString());
        return filas;
    }

    // Columns of a table, from SQLite's own description (what the engine will answer).
    QStringList Columnas(const QString& tabla) const override
    {
        QStringList r;
        sqlite3_stmt* st = nullptr;
        const QString sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString(tabla).replace('"', "\"\""));
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return r;
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        return r;
    }

private:
    sqlite3* db_ = nullptr;
};
