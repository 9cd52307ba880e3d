#pragma once
// Shared fixture of the engine's tests: a temporary folder with a new database file.

#include "data/motor/Motor.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace PruebasMotor {

inline const QString kClave = QStringLiteral("clave de prueba");

// The number of the ErrorEjecucion f throws, or 0 when it throws nothing.
inline int NumeroError(const std::function<void()>& f, QString* descripcion = nullptr)
{
    try {
        f();
    } catch (const ErrorEjecucion& e) {
        if (descripcion)
            *descripcion = e.descripcion();
        return e.numero();
    }
    return 0;
}

class ConBaseDatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ruta_ = dir_.filePath(QStringLiteral("prueba.db"));
        bd_ = Motor::BaseDatos::Crear(ruta_, kClave);
    }
    void TearDown() override
    {
        bd_.reset();
        // No test may leave a workspace level behind for the next one.
        while (Motor::Workspace::Nivel() > 0)
            Motor::Workspace::Rollback();
    }
    void Reabre(bool exclusiva = false)
    {
        bd_.reset();
        bd_ = Motor::BaseDatos::Abrir(ruta_, exclusiva, kClave);
    }
    // The first column of every row of a query, as text.
    QStringList Columna(const QString& sql, const QString& campo = QString())
    {
        QStringList r;
        auto rs = bd_->OpenRecordset(sql);
        for (; !rs->EOF_(); rs->MoveNext())
            r.append(campo.isEmpty() ? rs->Valor(0).aTexto() : rs->Valor(campo).aTexto());
        return r;
    }

    QTemporaryDir dir_;
    QString ruta_;
    std::unique_ptr<Motor::BaseDatos> bd_;
};

} // namespace PruebasMotor
