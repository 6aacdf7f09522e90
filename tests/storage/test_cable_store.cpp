// The cable choice over the store: the demo's circuits read back as chosen, "Выбор" writing all
// or nothing, and the window's single-field edits.

#include "../data/fixture.h"
#include "../lib/qt_print.h"

#include "app/demo.h"
#include "app/shell.h"
#include "storage/cable_ops.h"

#include <QSqlQuery>

using namespace ses;

namespace {

class CableStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        initDataDirectory(m_tmp.path());
        store = Store::open(m_tmp.path());
        dm = std::make_unique<TDataModule1>(*store, prompter);
        shell = std::make_unique<Shell>(*dm, prompter);
        buildDemoProject(*shell);
        dm->tblProj1().first();
    }

    // The stored array-to-controller sections of the current variant, from the file itself.
    std::vector<QVariant> storedSections() {
        std::vector<QVariant> out;
        QSqlQuery q(store->db());
        q.prepare("SELECT Skab FROM proj_mas WHERE Kod0 = ? ORDER BY Kod");
        q.addBindValue(dm->tblProj1().currentKey());
        q.exec();
        while (q.next())
            out.push_back(q.value(0));
        return out;
    }

    QTemporaryDir m_tmp;
    RecordingPrompter prompter;
    std::unique_ptr<Store> store;
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<Shell> shell;
};

TEST_F(CableStoreTest, TheDemoStoresWhatTheChoiceComputes) {
    for (View& v = dm->tblProj1(); !v.eof(); v.next()) {
        SCOPED_TRACE(v["VarName"].asString().toStdString());
        const CableOptions options;
        const CableRun run = chooseCables(readCableInputs(*dm), options);
        EXPECT_TRUE(run.messages().empty());
        View& m = dm->tblProj_Mas();
        ASSERT_EQ(int(run.arrays.size()), m.recordCount());
        for (int r = 0; r < m.recordCount(); ++r) {
            m.moveTo(r);
            EXPECT_EQ(run.arrays[r].kind, CableOutcome::Kind::Stored);
            EXPECT_EQ(m["Skab"].asFloat(), run.arrays[r].result.section);
            EXPECT_EQ(m["DUkab"].asFloat(), run.arrays[r].result.du);
            EXPECT_EQ(m["Skab_akb"].asFloat(), run.controllers[r].result.section);
            EXPECT_EQ(m["Ikab_akb"].asFloat(), run.controllers[r].result.idop);
            EXPECT_LE(m["Skab"].asFloat(), m["Skab_Ctrl"].asFloat());
        }
        View& l = dm->tblProj_Inv();
        ASSERT_EQ(int(run.inverters.size()), l.recordCount());
        for (int r = 0; r < l.recordCount(); ++r) {
            l.moveTo(r);
            EXPECT_EQ(l["Skab_inv"].asFloat(), run.inverters[r].result.section);
            EXPECT_EQ(l["Nkab_inv"].asInteger(), run.inverters[r].result.count);
            EXPECT_LE(l["DUkab_inv"].asFloat(), v["DU_KL_AKB_Inv"].asFloat());
        }
        EXPECT_EQ(run.dc.kind, CableOutcome::Kind::Stored);
        EXPECT_EQ(v["Skab_akb"].asFloat(), run.dc.result.section);
        EXPECT_EQ(v["DPkab_akb"].asFloat(), run.dc.result.dp);
    }
}

TEST_F(CableStoreTest, ChoiceWritesEverythingOrNothing) {
    const std::vector<QVariant> before = storedSections();
    ASSERT_FALSE(before.empty());
    // Short array cables without a minimum take smaller sections, written first; the inverters'
    // write fails after them.
    store->exec("UPDATE proj_mas SET Lkab = 0.5");
    dm->tblProj_Mas().refresh();
    CableOptions free;
    free.arrays.on = false;
    store->exec("CREATE TRIGGER no_inverters BEFORE UPDATE OF Skab_inv ON proj_inv BEGIN "
                "SELECT RAISE(ABORT, 'диск полон'); END");
    EXPECT_THROW(runCableChoice(*dm, free), DbError);
    EXPECT_EQ(storedSections(), before);
    View& m = dm->tblProj_Mas();
    m.first();
    EXPECT_EQ(m["Skab"].value(), before.front());
    EXPECT_FALSE(m.isEditing());

    store->exec("DROP TRIGGER no_inverters");
    runCableChoice(*dm, free);
    const std::vector<QVariant> after = storedSections();
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_LT(after[i].toDouble(), before[i].toDouble());
}

TEST_F(CableStoreTest, AnEmptiedCircuitLosesItsResultsASkippedOneKeepsThem) {
    View& m = dm->tblProj_Mas();
    m.first();
    const double kept = m["Skab_akb"].asFloat();
    // No length: the controller - battery cable (without its minimum option) is skipped and keeps
    // its section. A controller whose terminals take less than the minimum loses its array cable.
    ASSERT_TRUE(m.edit());
    m["Lkab_akb"].clear();
    m["Skab_Ctrl"].setFloat(2.5);
    ASSERT_TRUE(m.post());
    // The empty length is filled from the variant on saving: empty it in the file as a
    // record written elsewhere would hold it.
    store->exec("UPDATE proj_mas SET Lkab_akb = NULL");
    m.refresh();
    m.first();
    CableOptions options;
    options.controllers.on = false;
    const CableRun run = runCableChoice(*dm, options);
    EXPECT_EQ(run.arrays.front().kind, CableOutcome::Kind::Emptied);
    EXPECT_EQ(run.controllers.front().kind, CableOutcome::Kind::Skipped);
    m.first();
    EXPECT_TRUE(m["Skab"].isNull());
    EXPECT_TRUE(m["DPkab"].isNull());
    EXPECT_EQ(m["Skab_akb"].asFloat(), kept);
}

TEST_F(CableStoreTest, TheVariantChoosesTheInverterCurrent) {
    View& v = dm->tblProj1();
    EXPECT_FALSE(readCableInputs(*dm).variant.byMaximum);
    ASSERT_TRUE(v.edit());
    v["Sel_KL_AKB_Inv"].setInteger(1);
    ASSERT_TRUE(v.post());
    const CableInputs in = readCableInputs(*dm);
    EXPECT_TRUE(in.variant.byMaximum);
    ASSERT_FALSE(in.loads.empty());
    EXPECT_GT(*in.loads.front().imax, *in.loads.front().inom);
}

TEST_F(CableStoreTest, AnEditWritesOneFieldOrRefuses) {
    View& m = dm->tblProj_Mas();
    m.first();
    const QVariant section = m["Skab"].value();
    struct Edit {
        const char* field;
        const char* text;
        const char* refusal; // empty: accepted
    };
    const Edit edits[] = {
        {"Lkab", "12,5", ""},
        {"Lkab", "0", "Значение длины кабеля должно быть больше 0."},
        {"Lkab", "-3", "Значение длины кабеля должно быть больше 0."},
        {"Lkab", "", "Введите значение длины кабеля."},
        {"Sposob_kab_akb", "один 2-жильный провод в трубе", ""},
        {"Sposob_kab_akb", "в земле", "Выберите способ прокладки из списка"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.text);
        const QString before = m[e.field].asString();
        const auto refusal = storeCableInput(m, e.field, QString::fromUtf8(e.text));
        EXPECT_FALSE(m.isEditing());
        if (*e.refusal) {
            ASSERT_TRUE(refusal);
            EXPECT_TRUE(refusal->startsWith(QString::fromUtf8(e.refusal)))
                << refusal->toStdString();
            EXPECT_EQ(m[e.field].asString(), before);
        } else {
            EXPECT_FALSE(refusal);
            EXPECT_EQ(m[e.field].asString(), QString::fromUtf8(e.text));
        }
    }
    // The results stay until the next "Выбор".
    EXPECT_EQ(m["Skab"].value(), section);
}

} // namespace
