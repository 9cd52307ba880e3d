#pragma once
// Test fixture for suites that read a new database: one program folder for the whole suite
// (made once, not set as the program folder) and its database opened shared for each test.
//
//     class MiSuite : public Pruebas::PruebaBD {};
//     TEST_F(MiSuite, ...) { auto rs = bd_->OpenRecordset(...); }

#include "data/esquema/CarpetaPrograma.h"
#include "data/motor/Motor.h"

#include <gtest/gtest.h>

#include <memory>

namespace Pruebas {

class PruebaBD : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        carpeta_ = new CarpetaPrograma(false);
        ASSERT_TRUE(carpeta_->Valida()) << carpeta_->Error().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete carpeta_;
        carpeta_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_ && carpeta_->Valida());
        bd_ = Motor::BaseDatos::Abrir(carpeta_->RutaBD(), false, CarpetaPrograma::Clave());
    }
    void TearDown() override
    {
        if (bd_)
            bd_->Close();
    }

    static inline CarpetaPrograma* carpeta_ = nullptr;
    std::unique_ptr<Motor::BaseDatos> bd_;
};

} // namespace Pruebas
