// The schema of a new database against the reference of the tables and columns the system
// reads and writes. The expected tables are written here from that reference, not from
// resources/base/esquema.sql, so a slip in either shows up.

#include "data/esquema/PruebaBD.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

// Column kinds of the reference:
//   Tn  text declared with width n exactly        In  text at least n wide (an input limit)
//   T   text of any width                          M   memo
//   D   double                                     N   a number (amounts and counts)
//   S   16-bit integer                             E   an integer (16 or 32 bits)
//   B   boolean
// A column named "*" is one whose name the reference leaves to us (INM, PERL and PROV).
struct TablaEsperada {
    // Table name in upper case, as the test upper-cases the real names before looking this one up.
    const char* nombre;
    // When false, each named column is found by a case-insensitive search wherever it sits, and
    // "*" columns are paired with the leftover ones.
    bool posicional;        // the system inserts into it by position: the order must match
    // Split on spaces and then at the colon, so a name or kind must never contain either; "*"
    // stands for a column whose name is not checked.
    const char* columnas;   // "NAME:KIND NAME:KIND ..."
};

// The whole expected schema: every listed table must exist with exactly these columns, and any
// table in the database that is missing here fails the first test.
const TablaEsperada kTablas[] = {
    // Installed call and its reference data.
    {"CONV", false, "CODCONV:T3 CENTDIRECTCONV:T FECBOE:T8 DESCCONV:T NUMANIOSEJEC:S"},
    {"COLECT", false, "CODCONV:T3 CODCOLECT:T2 DESCCOLECT:T"},
    {"TIPPROGR", false, "CODCONV:T3 CODCOLECT:T2 CODTIPPROGR:T DESCTIPPROGR:T"},
    {"DESCCONV", true, "CODCONV:T3 DESCCONV:T255 NOMUNIDAD:T255"},
    {"ESTPROGRPA", true, "CODEST:E DESCEST:T60"},
    // Lookups.
    {"CCAA", true, "CODCCAA:T2 DESCCCAA:T"},
    {"PROV", true, "CODPROV:T2 DESCPROV:T *:T CODCA:T2"},
    {"LOC", true, "CODPROV:T2 CODLOC:T3 DESCLOC:T"},
    {"AMB", true, "CODAMB:T DESCAMB:T"},
    {"TIPENT", true, "CODTIP:T DESCTIP:T"},
    // Application tables.
    {"BLOQUEOS", true, "CODEXP:I23 CODPROGR:I3 CODPROY:I3 NOMMAQUINA:T"},
    {"CONFIG", true, "CLAVE:T50 VALOR:M"},
    // Entity level.
    {"ENT", false,
     "NIF:I12 NOM:I180 SIGLAS:I12 DOM:I40 CP:I5 CODPROV:T2 CODLOC:T3 TEL:I10 FAX:I10 EMAIL:I40 WEB:T50 "
     "CODTIP:T CODAMB:T CODAMBTERRIT:T FIN:T FECCONST:I8 FECUTIL:I8 NOMREPRES:I40 CARGOREPRES:I40 DNIREPRES:I10"},
    {"JUNTA", false, "NIFENT:I12 CARGO:I40 NOM:I40 FECNOMBRAM:I8 MODOELEC:I12"},
    // Dossier level.
    {"EXP", false,
     "CODEXP:T23 NIFENT:T12 CODCONV:T3 FECBOECONV:T8 DESCCONV:T CENTDIRECTCONV:I60 NUMANIOSEJEC:S HAYAUDIT:B "
     "SITESP:T NUMCURSVOL:N TOTVOLFORMAC:N DET:I255 INGRSOC:N INGROTROS:N GASTPERL:N GASTMANT:N GASTACTIV:N "
     "GASTOTROS:N INGRPROPIO:N SUBV:N OTROSINGR:N PREVGASTPERL:N PREVGASTMANT:N PREVGASTACTIV:N PREVOTROSGAST:N"},
    {"COLECTEXP", true, "CODEXP:T23 CODCOLECT:T2 CODCONV:T3"},
    {"ACTIVCCAA", true, "CODEXP:I23 CODCCAA:I2"},
    {"CONFEDFED", false, "CODEXP:I23 NIF:I12 NOM:I180"},
    {"FEDINTEGR", false, "CODEXP:I23 NIF:I12 NOM:I180 SIGLAS:T10 CODAMB:T FECCONST:I8"},
    {"INM", false, "CODEXP:I23 *:T DIR:I40 IMPT:N"},
    {"INV", false, "CODEXP:I23 DESCINV:I40 IMPT:N"},
    {"SUBVRECIB", false, "CODEXP:I23 DESCSUBV:I40 ORG:I40 IMPT:N"},
    {"OTRASFNT", false, "CODEXP:I23 DESCFNT:I40 PROCED:I40 IMPT:N"},
    {"PREVINV", false, "CODEXP:I23 DESCPREV:I40 IMPT:N"},
    {"PERL", false, "CODEXP:I23 *:T PTOTRAB:I40 NUMPERL:N NUMHORAS:N"},
    {"PERLVOL", false, "CODEXP:I23 CUAL:I30 ACTIV:I40 NUMVOL:N NUMHORAS:N"},
    {"NUMSOC", false, "CODEXP:I23 CODCA:T2 NUMSOC:N"},
    {"NUMVOL", false, "CODEXP:I23 CODCA:T2 NUMVOL:N"},
    {"EVALUA", false, "CODEXP:I23 EMPRESA:I100"},
    {"PROGRCOLECTANT", false,
     "CODEXP:I23 DESCPROGR:I80 KOVA:I1 ANIO:I4 CODCOLECT:I2 CODAMB:T NUMUSR:N IMPTPROGR:N"},
    // Programme level.
    {"PROGR", false,
     "CODEXP:T23 CODPROGR:T3 NOMPROGR:T CODCOLECT:T2 CODTIPPROGR:T CODESTPA:S PRESTOT:N OBJPROGR:T DESCPROGR:T "
     "NECSOC:T CRITBENEF:I250 CRITIMPTBENEF:I250 SISTCALIDAD:M COSTSUBCONTR:D DESCSUBCONTR:T DESCMEDTECN:T "
     "IMPTSUBV:N NOMORG:I30 FECFIN:I8 PROGRSIMIL:I240 GASTPREV:I240 AYD:M ACDOLAB:M"},
    {"PRESUP", false,
     "CODEXP:I23 CODPROGR:I3 ANIOEJEC:T4 PERLKOVA:N PERLOTRAS:N PERLPROP:N MANTKOVA:N MANTOTRAS:N MANTPROP:N "
     "DIETKOVA:N DIETOTRAS:N DIETPROP:N INMKOVA:N INMOTRAS:N INMPROP:N OBRASKOVA:N OBRASOTRAS:N OBRASPROP:N "
     "PROFALKOVA:N PROFALOTRAS:N PROFALPROP:N IRPFKOVA:N IRPFOTRAS:N IRPFPROP:N"},
    {"OBJ", true, "CODEXP:I23 CODPROGR:I3 OBJ:I80 INDIC:T250 RESULT:T250"},
    {"BENEFPROGR_PA", true, "CODEXP:T23 CODPROGR:T3 ANIOEJEC:T4 NUMBENEF:D IMPTBENEF:D"},
    {"DISTRIB", true,
     "CODEXP:I23 CODPROGR:I3 CODCCAA:I2 CODPROV:I2 CODLOC:I3 NIFENT:I12 DESCENT:I180 BENEF:N CODDISTRIB:T4"},
    {"DISTRIB_PA", true,
     "CODEXP:T23 CODPROGR:T3 CODCA:T2 CODPROV:T2 CODLOC:T3 NIFENT:T12 ANIOEJEC:T4 IMPTSOLIC:D CODDISTRIB:T4"},
    {"ACTIVPROGR", true, "CODEXP:I23 CODPROGR:I3 FECINI:I8 FECFIN:I8 NOMACTIV:T250 CODACTIV:T4"},
    {"ACTIVPROGR_PA", true, "CODEXP:T23 CODPROGR:T3 CODACTIV:T4 ANIOEJEC:T4 NUMBENEF:D"},
    {"PROFALPROGR", true, "CODEXP:I23 CODPROGR:I3 CATEG:I40 CODPROFAL:T4"},
    {"PROFALPROGR_PA", true,
     "CODEXP:T23 CODPROGR:T3 CODPROFAL:T4 ANIOEJEC:T4 NUM:D NUMHORAS:D RETRIB:D SS:D TOTAL:D"},
    {"VOLPROGR", true, "CODEXP:I23 CODPROGR:I3 CUALPROF:I30 CODVOL:T4"},
    {"VOLPROGR_PA", true, "CODEXP:T23 CODPROGR:T3 CODVOL:T4 ANIOEJEC:T4 NUM:D FUNC:T40 NUMHORAS:D"},
    {"SUBVANTPROGRKOVA", true, "CODEXP:I23 CODPROGR:I3 IMPTSUBV:N NOMORG:I30 FECFIN:I8"},
    {"SUBVANTPROGROTRAS", true, "CODEXP:I23 CODPROGR:I3 ANIO:I4 ORG:I40 IMPT:N"},
    // Project level.
    {"PROY", false,
     "CODEXP:T23 CODPROGR:T3 CODPROY:T3 NOMPROY:T NIFENTEJEC:I12 NOMENTEJEC:I120 OBJPROY:T DESCPROY:T NECSOC:T "
     "CRITBENEF:I250 CRITIMPTBENEF:I250 SUBCONTR:T MEDTECN:T COSTSUBCONTR:D GASTPREV:I240 OTRASAYD:M ACDOCOLAB:M"},
    {"PRESUPPROY", false,
     "CODEXP:I23 CODPROGR:I3 CODPROY:I3 ANIOEJEC:T4 PERLKOVA:N PERLOTRASSUBV:N PERLPROPIA:N MANTKOVA:N "
     "MANTOTRASSUBV:N MANTPROPIO:N DIETKOVA:N DIETOTRASSUBV:N DIETPROPIA:N INMKOVA:N INMOTRASSUBV:N INMPROPIO:N "
     "OBRASKOVA:N OBRASOTRASSUBV:N OBRASPROPIA:N EQUIPKOVA:N EQUIPOTRASSUBV:N EQUIPPROPIA:N"},
    {"LOCALIZ", true, "CODEXP:I23 CODPROGR:I3 CODPROY:I3 CODCCAA:I2 CODPROV:I2 CODLOC:I3 NUMBENEF:N"},
    {"BENEFPROY_PA", true, "CODEXP:T23 CODPROGR:T3 CODPROY:T3 ANIOEJEC:T4 NUMBENEF:D IMPTBENEF:D"},
    {"ACTIVPROY", true, "CODEXP:I23 CODPROGR:I3 CODPROY:I3 FECINI:I8 FECFIN:I8 NOMACTIV:T60 CODACTIV:T4"},
    {"ACTIVPROY_PA", true, "CODEXP:T23 CODPROGR:T3 CODPROY:T3 CODACTIV:T4 ANIOEJEC:T4 NUMBENEF:D"},
    {"PROFALPROY", true, "CODEXP:I23 CODPROGR:I3 CODPROY:I3 CATPROF:I40 CODPROFAL:T4"},
    {"PROFALPROY_PA", true,
     "CODEXP:T23 CODPROGR:T3 CODPROY:T3 CODPROFAL:T4 ANIOEJEC:T4 NUM:D NUMHORAS:D RETRIB:D SS:D TOTAL:D"},
    {"VOLPROY", true, "CODEXP:I23 CODPROGR:I3 CODPROY:I3 CUAL:I30 CODVOL:T4"},
    {"VOLPROY_PA", true, "CODEXP:T23 CODPROGR:T3 CODPROY:T3 CODVOL:T4 ANIOEJEC:T4 NUM:D FUNC:T40 NUMHORAS:D"},
    {"SUBVANTPROY", true, "CODEXP:I23 CODPROGR:I3 CODPROY:I3 ANIO:I4 ORG:I40 IMPT:N"},
};

// What is wrong with one column against its kind, or "" when nothing.
QString Diferencia(const Motor::DefCampo& c, const QString& tipo)
{
    // The kind's letter picks the rule; the test always passes a non-empty kind, as it comes from
    // a "NAME:KIND" pair.
    const QChar k = tipo[0];
    // The width after the letter, e.g. "T3" gives 3, "I23" gives 23, and a bare "T" or "M" gives
    // 0.
    const int n = tipo.size() > 1 ? tipo.mid(1).toInt() : 0;
    // The message shows the real type and size beside the expected kind, so a failing EXPECT names
    // the mismatch.
    auto describe = [&] { return QStringLiteral("tipo %1 tamaño %2, se esperaba %3").arg(c.tipo).arg(c.tam).arg(tipo); };
    // Both text kinds need a text column; they differ only in how the width is compared.
    if (k == u'T' || k == u'I') {
        if (c.tipo != Motor::dbText)
            return describe();
        // An exact width applies only when one is written: "T3" rejects a width of 4, while a bare
        // "T" goes straight to the range check.
        if (k == u'T' && n > 0 && c.tam != n)
            return describe();
        // A minimum: "I23" accepts a text column of 23 or 40 but rejects one of 20.
        if (k == u'I' && c.tam < n)
            return describe();
        // Every text column, whatever its kind, must have a declared width from 1 to 255.
        if (c.tam < 1 || c.tam > 255)
            return describe();
        return {};
    }
    // The engine types each non-text kind accepts; "N" takes any of three numeric types, "D" only
    // the double.
    const QHash<QChar, QList<int>> tipos = {
        {u'M', {Motor::dbMemo}},
        {u'D', {Motor::dbDouble}},
        {u'N', {Motor::dbDouble, Motor::dbLong, Motor::dbInteger}},
        {u'S', {Motor::dbInteger}},
        {u'E', {Motor::dbInteger, Motor::dbLong}},
        {u'B', {Motor::dbBoolean}},
    };
    // A letter missing from the table gives an empty list, so a mistyped kind in the reference is
    // reported rather than passed.
    return tipos.value(k).contains(c.tipo) ? QString() : describe();
}

// Fixture adding two query helpers over the database bd_ that PruebaBD opens.
class EsquemaBD : public Pruebas::PruebaBD {
protected:
    // Every row of a query, each column as text (Null as "<Null>").
    QList<QStringList> Filas(const QString& sql)
    {
        QList<QStringList> r;
        // Reads rows until EOF_, and every column of each row through NumCampos.
        auto rs = bd_->OpenRecordset(sql);
        while (!rs->EOF_()) {
            QStringList fila;
            for (int i = 0; i < rs->NumCampos(); ++i) {
                const Variante v = rs->Valor(i);
                // A Null turns into the marker "<Null>", so a test can tell it apart from an empty
                // text, which stays "".
                fila.append(v.esNulo() ? QStringLiteral("<Null>") : v.aTexto());
            }
            r.append(fila);
            rs->MoveNext();
        }
        // The recordset is closed before the rows are returned, once the loop has read to the end.
        rs->Close();
        return r;
    }
    QString Valor(const QString& sql)
    {
        const auto f = Filas(sql);
        // With no rows the marker text is returned, so a comparison with an expected count fails
        // with a readable value and no index is taken on an empty list.
        return f.isEmpty() ? QStringLiteral("<sin filas>") : f[0][0];
    }
};

// Checks both ways: each reference table and column exists with its kind, and nothing in the
// database lies outside the reference.
TEST_F(EsquemaBD, TablasYColumnasComoLaReferencia)
{
    // Keyed by upper-cased name so the reference matches whatever case the tables were stored in.
    QHash<QString, Motor::DefTabla> reales;
    for (const Motor::DefTabla& t : bd_->TableDefs())
        reales.insert(t.nombre.toUpper(), t);

    QSet<QString> esperadas;
    for (const TablaEsperada& te : kTablas) {
        const QString nombre = QString::fromLatin1(te.nombre);
        esperadas.insert(nombre);
        SCOPED_TRACE(te.nombre);
        // ASSERT ends the whole test at the first missing table, as the checks below need its
        // definition.
        ASSERT_TRUE(reales.contains(nombre)) << "falta la tabla";
        const Motor::DefTabla& t = reales[nombre];
        // SkipEmptyParts drops empty pieces, such as the one after the trailing space where the
        // long column strings are joined.
        const QStringList cols = QString::fromLatin1(te.columnas).split(u' ', Qt::SkipEmptyParts);
        // Counts include the "*" columns, so a missing or extra column is caught here before names
        // are compared.
        ASSERT_EQ(t.campos.size(), cols.size()) << "número de columnas";

        // usadas holds the positions of the real columns already matched by name or by position;
        // libres keeps the "*" kinds in reference order.
        QSet<int> usadas;
        QList<QString> libres;     // kinds of the columns whose name is ours to choose
        for (int i = 0; i < cols.size(); ++i) {
            const QString nom = cols[i].section(u':', 0, 0);
            const QString tipo = cols[i].section(u':', 1, 1);
            int j = -1;
            // By position, reference column i is real column i; a "*" there skips only the name
            // check, and its kind is still checked below.
            if (te.posicional) {
                j = i;
                if (nom != u"*") {
                    EXPECT_EQ(t.campos[j].nombre.toUpper().toStdString(), nom.toStdString()) << "columna " << i + 1;
                }
            } else if (nom == u"*") {
                libres.append(tipo);
                continue;
            } else {
                // A case-insensitive search over every real column; if two real columns matched,
                // the later one would win.
                for (int k = 0; k < t.campos.size(); ++k)
                    if (t.campos[k].nombre.compare(nom, Qt::CaseInsensitive) == 0)
                        j = k;
                EXPECT_GE(j, 0) << "falta la columna " << nom.toStdString();
                // A missing column has already been reported, so its kind is not checked.
                if (j < 0)
                    continue;
            }
            usadas.insert(j);
            // Diferencia returns "" when the column fits, so on a failure the EXPECT prints its
            // description.
            EXPECT_EQ(Diferencia(t.campos[j], tipo).toStdString(), "") << nom.toStdString();
        }
        // The columns named by us: whatever is left, of the expected kinds.
        int k = 0;
        // Leftover real columns, in table order, pair with the "*" kinds in reference order; for
        // INM the one unmatched column of the four must be text.
        for (int j = 0; j < t.campos.size(); ++j) {
            if (usadas.contains(j))
                continue;
            // A leftover with no "*" left to pair means an extra column, or a named one that
            // matched nothing.
            ASSERT_LT(k, libres.size()) << "columna de más: " << t.campos[j].nombre.toStdString();
            EXPECT_EQ(Diferencia(t.campos[j], libres[k]).toStdString(), "") << t.campos[j].nombre.toStdString();
            ++k;
        }
        // Every "*" in the reference must have been paired with a real column.
        EXPECT_EQ(k, libres.size());
    }
    // The reverse direction: a database table that the reference does not list fails.
    for (const QString& n : reales.keys())
        EXPECT_TRUE(esperadas.contains(n)) << "tabla de más: " << n.toStdString();
}

// CONFIG holds per-dossier values keyed by text, so its key, key name and required columns are
// checked before its behaviour.
TEST_F(EsquemaBD, ConfigConSuClaveYColumnasObligatorias)
{
    const Motor::DefTabla t = bd_->TableDef(QStringLiteral("CONFIG"));
    // The primary key is exactly the one column CLAVE.
    EXPECT_EQ(t.clavePrimaria, QStringList{QStringLiteral("CLAVE")});
    EXPECT_EQ(t.nombreClave.toUpper(), QStringLiteral("CONFIG_PK"));
    ASSERT_EQ(t.campos.size(), 2);
    // Both columns are required, so an insert that leaves either empty is rejected.
    EXPECT_TRUE(t.campos[0].requerido);
    EXPECT_TRUE(t.campos[1].requerido);

    // The verification counter of a dossier lives here: a second row with the same key fails,
    // a key of 50 characters fits. (Rolled back: the other tests read an untouched database.)
    Motor::Workspace::BeginTrans();
    bd_->Execute(QStringLiteral("INSERT INTO config VALUES ('NUM_MODIF_1', '0')"));
    // This key differs from the first only in case, so the expected error shows the key compares
    // without regard to case.
    EXPECT_THROW(bd_->Execute(QStringLiteral("INSERT INTO config VALUES ('num_modif_1', '1')")), ErrorEjecucion);
    // 10 characters of prefix plus 40 "X" give exactly 50, the declared width of CLAVE.
    const QString clave50 = QStringLiteral("NUM_MODIF_") + QString(40, u'X');
    // Execute returns the rows it affected, so 1 means the full-width key was stored.
    EXPECT_EQ(bd_->Execute(QStringLiteral("INSERT INTO config VALUES ('%1', '0')").arg(clave50)), 1);
    // Rollback discards all three inserts, the failed one included.
    Motor::Workspace::Rollback();
}

TEST_F(EsquemaBD, ComunidadesYProvincias)
{
    // 19 communities and cities with INE codes 01-19, plus the national level 61.
    QStringList codigos;
    for (const auto& f : Filas(QStringLiteral("SELECT codccaa FROM ccaa ORDER BY codccaa")))
        codigos.append(f[0]);
    QStringList esperados;
    // Zero-padded to two digits, so i = 1 gives "01" and i = 19 gives "19", matching the text
    // codes in the table.
    for (int i = 1; i <= 19; ++i)
        esperados.append(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    esperados.append(QStringLiteral("61"));
    EXPECT_EQ(codigos, esperados);
    // Code 20 is the first past the range and must be absent.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ccaa WHERE codccaa='20'")), QStringLiteral("0"));

    // 52 provinces + national 61 + the autonomous level 62-80.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM prov")), QStringLiteral("72"));
    // The codes are two-character zero-padded text, so the text range '01'-'52' picks the same
    // rows as the numeric one.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM prov WHERE codprov BETWEEN '01' AND '52'")),
              QStringLiteral("52"));
    // The national province belongs to the national community, both 61.
    EXPECT_EQ(Valor(QStringLiteral("SELECT codca FROM prov WHERE codprov='61'")), QStringLiteral("61"));
    // Province 62 + k - 1 is the autonomous level of community k.
    const auto auton = Filas(QStringLiteral("SELECT codprov, descprov, codca FROM prov "
                                            "WHERE codprov BETWEEN '62' AND '80' ORDER BY codprov"));
    // The codes 62 to 80 make 19 rows, one per community.
    ASSERT_EQ(auton.size(), 19);
    for (int k = 1; k <= 19; ++k) {
        // k = 1 gives "62" and k = 19 gives "80", both with community "01" and "19" respectively.
        EXPECT_EQ(auton[k - 1][0], QString::number(62 + k - 1));
        EXPECT_EQ(auton[k - 1][1], QStringLiteral("AUTONOMICO"));
        EXPECT_EQ(auton[k - 1][2], QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')));
    }
    // The third column is the empty text in every row, never Null; every province's community
    // exists; a sample of the INE's table.
    const QString tercera = bd_->TableDef(QStringLiteral("PROV")).campos[2].nombre;
    // The third column's name comes from the stored schema, since the reference leaves it free; a
    // row fails if the value is non-empty or Null.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM prov WHERE %1 <> '' OR %1 IS NULL").arg(tercera)),
              QStringLiteral("0"));
    // Every province's community code must exist in ccaa.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM prov WHERE codca NOT IN (SELECT codccaa FROM ccaa)")),
              QStringLiteral("0"));
    // Pairs of province code and the community code it must carry.
    const QStringList muestras[] = {
        {QStringLiteral("01"), QStringLiteral("16")}, {QStringLiteral("07"), QStringLiteral("04")},
        {QStringLiteral("28"), QStringLiteral("13")}, {QStringLiteral("38"), QStringLiteral("05")},
        {QStringLiteral("51"), QStringLiteral("18")}, {QStringLiteral("52"), QStringLiteral("19")},
    };
    for (const QStringList& m : muestras)
        EXPECT_EQ(Valor(QStringLiteral("SELECT codca FROM prov WHERE codprov='%1'").arg(m[0])), m[1]) << m[0].toStdString();
    // The province list of a community, as the localisation dialog asks for it.
    EXPECT_EQ(Filas(QStringLiteral("SELECT codprov FROM prov WHERE codca='17' ORDER BY descprov")),
              (QList<QStringList>{{QStringLiteral("78")}, {QStringLiteral("26")}}));
}

TEST_F(EsquemaBD, MunicipiosYLocalidadesEspeciales)
{
    // The provinces 01-52 hold all but the special localities: 8150 - 8131 = 19, the national one
    // plus the 18 autonomous ones counted below.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM loc WHERE codprov BETWEEN '01' AND '52'")),
              QStringLiteral("8131"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM loc")), QStringLiteral("8150"));
    // Every locality hangs from a province; no (province, locality) twice.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM loc WHERE codprov NOT IN (SELECT codprov FROM prov)")),
              QStringLiteral("0"));
    // Groups by the full key; any group of more than one row is a duplicated locality.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT codprov, codloc FROM loc "
                                   "GROUP BY codprov, codloc HAVING COUNT(*) > 1)")),
              QStringLiteral("0"));
    // Codes keep their leading zeros; names keep accents and apostrophes.
    EXPECT_EQ(Valor(QStringLiteral("SELECT descloc FROM loc WHERE codprov='28' AND codloc='079'")),
              QStringLiteral("Madrid"));
    // Code "001" keeps its leading zeros, and the expected name has an accent, so both survive
    // loading.
    EXPECT_EQ(Valor(QStringLiteral("SELECT descloc FROM loc WHERE codprov='01' AND codloc='001'")),
              QStringLiteral("Alegría-Dulantzi"));
    // In the SQL literal '' is one apostrophe and * is the wildcard, so this counts names that
    // contain an apostrophe.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM loc WHERE descloc LIKE '*''*'")).toInt() > 0, true);

    // The national locality and the autonomous ones: 63-80 have "999", 62 has none.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM loc WHERE codprov='61' AND codloc='998'")),
              QStringLiteral("1"));
    // A text range over two-character codes, so it covers 62 to 80 as numbers would.
    const auto auton = Filas(QStringLiteral("SELECT codprov, codloc, descloc FROM loc "
                                            "WHERE codprov >= '62' AND codprov <= '80' ORDER BY codprov"));
    // 18 rows for the 19 codes 62-80, because 62 has no locality.
    ASSERT_EQ(auton.size(), 18);
    // i = 0 gives "63" and i = 17 gives "80", each with code "999".
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(auton[i], (QStringList{QString::number(63 + i), QStringLiteral("999"), QStringLiteral("AUTONOMICO")}));
}

// Checks the list of known calls, their granting units and the two programme states.
TEST_F(EsquemaBD, ConvocatoriasConocidasYEstados)
{
    // The query has no ORDER BY, so the code list at 326 is compared in the order the rows come
    // back.
    const auto filas = Filas(QStringLiteral("SELECT codconv, descconv, nomunidad FROM descconv"));
    QStringList codigos;
    QHash<QString, QString> unidad;
    // Maps each call code to its unit and requires a non-empty description for every call.
    for (const auto& f : filas) {
        codigos.append(f[0]);
        unidad.insert(f[0], f[2]);
        EXPECT_FALSE(f[1].isEmpty()) << f[0].toStdString();
    }
    EXPECT_EQ(codigos, QString("101 102 241 242 243 244 811 821 871 873 901 902 903 904 905 906 10F").split(u' '));
    // Granting units: one shared by the first group, a second by the 90x group, one each for
    // 811 and 821, none for 10F.
    const QString a = unidad["101"], b = unidad["901"];
    // Each of these calls must name the same unit as 101.
    for (const char* c : {"102", "241", "242", "243", "244", "871", "873", "902", "905"})
        EXPECT_EQ(unidad[c], a) << c;
    for (const char* c : {"903", "904", "906"})
        EXPECT_EQ(unidad[c], b) << c;
    // Four entries only when the units of 101, 901, 811 and 821 all differ.
    const QSet<QString> distintas = {a, b, unidad["811"], unidad["821"]};
    EXPECT_EQ(distintas.size(), 4);
    // None of the four may be empty text.
    EXPECT_FALSE(distintas.contains(QString()));
    // Compared with empty text, which also shows the value is not Null, as Filas would read a Null
    // as "<Null>".
    EXPECT_EQ(unidad["10F"], QString());

    // The states as text: code 0 Anual and 1 Plurianual, in code order.
    EXPECT_EQ(Filas(QStringLiteral("SELECT codest, descest FROM estprogrpa ORDER BY codest")),
              (QList<QStringList>{{"0", "Anual"}, {"1", "Plurianual"}}));
}

// A new database holds exactly one installed call, with its collectives, priorities and lookup
// lists filled.
TEST_F(EsquemaBD, ConvocatoriaInstaladaYClasificaciones)
{
    const auto conv = Filas(QStringLiteral("SELECT codconv, fecboe, numaniosejec, descconv, centdirectconv FROM conv"));
    // Exactly one call row, so the indexes below are all on that row.
    ASSERT_EQ(conv.size(), 1);
    EXPECT_EQ(conv[0][0], QStringLiteral("101"));
    // The date is stored as 8 characters of text; its first four are checked against a fixed
    // prefix.
    EXPECT_EQ(conv[0][1].size(), 8);
    EXPECT_TRUE(conv[0][1].startsWith(QStringLiteral("2026")));
    EXPECT_EQ(conv[0][2], QStringLiteral("1"));
    EXPECT_FALSE(conv[0][3].isEmpty());
    EXPECT_FALSE(conv[0][4].isEmpty());

    // At least 5 collectives for call 101, and none for any other call.
    EXPECT_GE(Valor(QStringLiteral("SELECT COUNT(*) FROM colect WHERE codconv='101'")).toInt(), 5);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM colect WHERE codconv<>'101'")), QStringLiteral("0"));
    // Every priority belongs to a collective of the call, and every collective has some.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tipprogr t WHERE NOT EXISTS "
                                   "(SELECT * FROM colect c WHERE c.codconv=t.codconv AND c.codcolect=t.codcolect)")),
              QStringLiteral("0"));
    // Together with the check above, priorities and collectives cover each other with no orphans
    // either way.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM colect c WHERE NOT EXISTS "
                                   "(SELECT * FROM tipprogr t WHERE c.codconv=t.codconv AND c.codcolect=t.codcolect)")),
              QStringLiteral("0"));

    // Scopes and entity types for the entity window's lists.
    EXPECT_GE(Valor(QStringLiteral("SELECT COUNT(*) FROM amb")).toInt(), 3);
    // The entity type descriptions, gathered so the required ones can be looked up by name.
    QStringList tipos;
    for (const auto& f : Filas(QStringLiteral("SELECT desctip FROM tipent")))
        tipos.append(f[0]);
    // The literals hold accented letters, so they are read as UTF-8 before they are compared.
    for (const char* t : {"Asociación", "Fundación", "Federación", "Confederación"})
        EXPECT_TRUE(tipos.contains(QString::fromUtf8(t))) << t;

    // Nothing else is filled: a new database has no entities, dossiers or locks.
    for (const char* t : {"ENT", "EXP", "PROGR", "PROY", "BLOQUEOS", "CONFIG", "DISTRIB"})
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))), QStringLiteral("0")) << t;
}

} // namespace
