/*
 * Checks that one number is formatted with dot thousands and a decimal comma.
 */
#include "util/Formatos.h"

#include <gtest/gtest.h>

TEST(Formatos, AgrupaMiles)
{
    EXPECT_EQ(Formatos::FormatoNumero(1234.5, QStringLiteral("###,###,##0.00")), QStringLiteral("1.234,50"));
}
