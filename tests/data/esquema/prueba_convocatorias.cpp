// The call files of resources/convocatorias: exchange files of operation "CONV", written line
// by line in the exchange layout, whose rows fit the tables they are loaded into. The file of
// the installed call carries exactly the rows a new database holds.

#include "data/esquema/PruebaBD.h"

#include "util/Cp1252.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const QString kDirConvocatorias = QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/convocatorias");

// One TBL of a call file: its name and rows, each row as (column, value) pairs in file order.
struct TablaFichero {
    QString nombre;
    QList<QList<QPair<QString, QString>>> filas;
};

struct FicheroConv {
    QString error;              // the first departure from the layout, "" when none
    QString version, codComprob, codOper;
    QList<TablaFichero> tablas;
};

// Reads a call file checking the exchange layout line by line: declaration, DATA with its two
// attributes, CODOPER, TBL/FIL/column lines with one, two and three TABs, "</DATA>"; every line
// ends in CR LF.
FicheroConv LeeFicheroConv(const QString& ruta)
{
    FicheroConv r;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("no se puede abrir");
        return r;
    }
    const QByteArray bytes = f.readAll();
    if (!bytes.endsWith("\r\n")) {
        r.error = QStringLiteral("la última línea no acaba en CR LF");
        return r;
    }
    QList<QByteArray> lineas = bytes.left(bytes.size() - 2).split('\n');
    for (qsizetype i = 0; i + 1 < lineas.size(); ++i) {
        if (!lineas[i].endsWith('\r')) {
            r.error = QStringLiteral("línea %1 sin CR").arg(i + 1);
            return r;
        }
        lineas[i].chop(1);
    }
    QStringList l;
    for (const QByteArray& b : lineas) {
        if (b.contains('\r')) {
            r.error = QStringLiteral("CR suelto");
            return r;
        }
        l.append(Cp1252::Decodifica(b));
    }

    static const QRegularExpression reData(QStringLiteral(R"re(^<DATA VERSION="([0-9]+\.[0-9]+\.[0-9]+)" CODCOMPROB="([0-9a-f]{1,8})">$)re"));
    static const QRegularExpression reOper(QStringLiteral("^\t<CODOPER>([^<]*)</CODOPER>$"));
    static const QRegularExpression reTbl(QStringLiteral("^\t<TBL NOM=\"([A-Z_0-9]+)\">$"));
    static const QRegularExpression reCol(QStringLiteral("^\t\t\t<([A-Z_0-9]+)>([^<]*)</([A-Z_0-9]+)>$"));
    if (l.size() < 4 || l[0] != QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>")) {
        r.error = QStringLiteral("declaración");
        return r;
    }
    const auto mData = reData.match(l[1]);
    const auto mOper = reOper.match(l[2]);
    if (!mData.hasMatch() || !mOper.hasMatch() || l.last() != QStringLiteral("</DATA>")) {
        r.error = QStringLiteral("DATA o CODOPER");
        return r;
    }
    r.version = mData.captured(1);
    r.codComprob = mData.captured(2);
    r.codOper = mOper.captured(1);
    for (qsizetype i = 3; i < l.size() - 1; ++i) {
        const auto mTbl = reTbl.match(l[i]);
        if (mTbl.hasMatch()) {
            r.tablas.append({mTbl.captured(1), {}});
        } else if (l[i] == u"\t\t<FIL>" && !r.tablas.isEmpty()) {
            r.tablas.last().filas.append(QList<QPair<QString, QString>>());
        } else if (const auto mCol = reCol.match(l[i]); mCol.hasMatch() && !r.tablas.isEmpty()
                                                         && !r.tablas.last().filas.isEmpty()
                                                         && mCol.captured(1) == mCol.captured(3)) {
            r.tablas.last().filas.last().append({mCol.captured(1), mCol.captured(2)});
        } else if (l[i] != u"\t\t</FIL>" && l[i] != u"\t</TBL>") {
            r.error = QStringLiteral("línea %1: %2").arg(i + 1).arg(l[i]);
            return r;
        }
    }
    return r;
}

class FicherosConvocatoria : public Pruebas::PruebaBD {};

TEST_F(FicherosConvocatoria, DisposicionYFilasQueCabenEnSusTablas)
{
    const struct {
        const char* fichero;
        const char* codConv;
        const char* anios;
    } casos[] = {
        {"conv101.xml", "101", "1"},   // the normal call installed in a new database
        {"conv241.xml", "241", "1"},   // a special call
        {"conv901.xml", "901", "2"},   // a normal call of two execution years
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        const FicheroConv f = LeeFicheroConv(kDirConvocatorias + u'/' + QString::fromLatin1(c.fichero));
        ASSERT_EQ(f.error.toStdString(), "");
        EXPECT_EQ(f.codOper, QStringLiteral("CONV"));
        ASSERT_EQ(f.tablas.size(), 3);
        EXPECT_EQ(f.tablas[0].nombre, QStringLiteral("CONV"));
        EXPECT_EQ(f.tablas[1].nombre, QStringLiteral("COLECT"));
        EXPECT_EQ(f.tablas[2].nombre, QStringLiteral("TIPPROGR"));

        // Every row carries every column of its table, in table order, and its values fit.
        for (const TablaFichero& t : f.tablas) {
            const Motor::DefTabla def = bd_->TableDef(t.nombre);
            EXPECT_FALSE(t.filas.isEmpty()) << t.nombre.toStdString();
            for (const auto& fila : t.filas) {
                ASSERT_EQ(fila.size(), def.campos.size()) << t.nombre.toStdString();
                for (qsizetype i = 0; i < fila.size(); ++i) {
                    EXPECT_EQ(fila[i].first, def.campos[i].nombre.toUpper());
                    if (def.campos[i].tipo == Motor::dbText) {
                        EXPECT_LE(fila[i].second.size(), def.campos[i].tam) << fila[i].first.toStdString();
                    }
                    if (fila[i].first == u"CODCONV") {
                        EXPECT_EQ(fila[i].second, QString::fromLatin1(c.codConv));
                    }
                }
            }
        }
        const auto& conv = f.tablas[0].filas;
        ASSERT_EQ(conv.size(), 1);
        for (const auto& [col, valor] : conv[0]) {
            if (col == u"NUMANIOSEJEC") {
                EXPECT_EQ(valor, QString::fromLatin1(c.anios));
            }
            if (col == u"FECBOE") {
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^2026[01][0-9][0-3][0-9]$")).match(valor).hasMatch());
            }
        }
        // Priorities hang from collectives of the file.
        QStringList colectivos;
        for (const auto& fila : f.tablas[1].filas)
            colectivos.append(fila[1].second);
        for (const auto& fila : f.tablas[2].filas)
            EXPECT_TRUE(colectivos.contains(fila[1].second)) << fila[1].second.toStdString();
    }
}

TEST_F(FicherosConvocatoria, LaConvocatoriaInstaladaEsLaDelFichero101)
{
    const FicheroConv f = LeeFicheroConv(kDirConvocatorias + QStringLiteral("/conv101.xml"));
    ASSERT_EQ(f.error.toStdString(), "");
    for (const TablaFichero& t : f.tablas) {
        SCOPED_TRACE(t.nombre.toStdString());
        QList<QStringList> enFichero, enBD;
        for (const auto& fila : t.filas) {
            QStringList v;
            for (const auto& par : fila)
                v.append(par.second);
            enFichero.append(v);
        }
        auto rs = bd_->OpenRecordset(QStringLiteral("SELECT * FROM ") + t.nombre);
        while (!rs->EOF_()) {
            QStringList v;
            for (int i = 0; i < rs->NumCampos(); ++i)
                v.append(rs->Valor(i).aTexto());
            enBD.append(v);
            rs->MoveNext();
        }
        rs->Close();
        // Accented texts come out of the file's code page the same as they are in the database.
        EXPECT_EQ(enFichero, enBD);
    }
}

} // namespace
