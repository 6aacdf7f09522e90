// A year-round house designed from scratch by the program's own operations, as a new user
// designs it: the figures a designer checks against experience.

#include "../data/fixture.h"
#include "house_design.h"

#include "app/demo_steps.h"
#include "app/shell.h"
#include "lib/usual_ranges.h"
#include "reports/variant_snapshot.h"
#include "reports/variant_test.h"
#include "solar/sizing_store.h"
#include "storage/battery_ops.h"
#include "storage/capacity.h"

using namespace ses;
using namespace ses::test;
using namespace ses::demo;

namespace {

TEST(House, AYearRoundHouseNearYekaterinburg) {
    ensureApp();
    QTemporaryDir tmp;
    initDataDirectory(tmp.path());
    auto store = Store::open(tmp.path());
    RecordingPrompter prompter;
    TDataModule1 dm(*store, prompter);
    Shell shell(dm, prompter);
    houseLoads(dm, shell);
    // 4,07 kW*h a day: the fridge 1 200 W*h, lighting 1 000, the pump 750, the TV 400, the
    // laptop 480, the router 240.
    const SolarSizing s = requiredSolarPower(dm);
    ASSERT_TRUE(s.ok()) << s.problems.join(u' ').toStdString();
    // December governs, its E on the plane of 80 degrees 3,6 times the horizontal 0,36.
    EXPECT_EQ(s.governingText(), "декабрь, E = 1,29 кВт*ч/(м2*день)");
    View& v = dm.tblProj1();
    EXPECT_EQ(v["B"].asFloat(), 80);
    // 6,7 kW of panels: 1,65 kW per kW*h a day, where E on the horizontal (with the catalog's
    // day light) asked for 24,1 kW (5,9 kW per kW*h a day). A panel's kilowatt gives 1,29 kW*h a
    // December day on the plane; of that, after the coefficients of performance, the charge and
    // discharge of the battery that carries the 19 dark hours and the inverter, about 0,6 kW*h
    // reaches the loads.
    EXPECT_EQ(v["Pras_SP"].asFloat(), 6711);
    EXPECT_EQ(v["Cras_AKB"].asFloat(), 705.31);

    // The equipment the windows offer first makes a design that passes its own test (GEL: the
    // only type of the starter catalog with cells large enough for one string).
    houseEquipment(dm);
    chooseDemoCables(dm);
    chooseDemoProtection(dm, {DeviceKind::Breaker, DeviceKind::Breaker, DeviceKind::Fuse,
                              DeviceKind::Breaker, DeviceKind::Fuse});
    // Four arrays of 1 500 W and one of 900 W for the required power, then 1 500 W and 600 W
    // more, as the solar battery window asks, so that the PWM controllers cover it at the
    // battery's 27 V: 30 panels, 9 000 W.
    EXPECT_EQ(store->count("proj_mas"), 7);
    EXPECT_EQ(v["PTotal_SP"].asFloat(), 9000);
    // The charge current of 246 A asks for large cells: the battery window starts on 12 GEL cells
    // of 2 V 1 500 A*h in one string (AGM blocks of 200 A*h would need five strings).
    EXPECT_EQ(v["Kol_AKB"].asInteger(), 12);
    EXPECT_EQ(v["KolVetv_AKB"].asInteger(), 1);
    const VariantSnapshot snapshot = currentVariantSnapshot(dm);
    const VariantTestResult t = testVariant(snapshot);
    for (const SectionRemarks& r : t.sections)
        EXPECT_TRUE(r.remarks.isEmpty()) << r.remarks.join(u' ').toStdString();

    // Every figure a designer checks against experience lies in its usual range: the panels
    // per W*h a day (1,65 W), the battery's autonomy and its charge current per 100 A*h, and
    // the cables' voltage drops.
    EXPECT_TRUE(isUsual(UsualFigure::PanelPerDailyEnergy, s.result.power / s.dailyEnergy[11]))
        << s.usualText().toStdString();
    const double cf = v["Cfakt_AKB"].asFloat();
    const auto energy = largestDailyEnergy(dischargeSource(dm).schedules);
    ASSERT_TRUE(energy);
    const double autonomy = cf * 24 * v["GlubRazryad_AKB"].asFloat() / 100 / *energy;
    EXPECT_TRUE(isUsual(UsualFigure::AutonomyDays, autonomy))
        << usualLine(UsualFigure::AutonomyDays, autonomy).toStdString();
    const double charge = v["SIzar_AKB"].asFloat() / cf * 100;
    EXPECT_TRUE(isUsual(UsualFigure::ChargePer100Ah, charge))
        << usualLine(UsualFigure::ChargePer100Ah, charge).toStdString();
    // The arrays' cables are left out: their allowed drop is 5 % by default, and they lose up to
    // 4,7 % here; but a PWM controller holds its array at the battery's voltage, well below the
    // panels' Vmp, so the drop in the array's cable only moves the panels' working point and
    // costs no charge current.
    ASSERT_FALSE(v["UseMPPT_Ctrl"].asBoolean());
    std::vector<std::optional<double>> drops = {snapshot.variant.number("DUkab_akb")};
    for (const SnapshotRow& a : snapshot.arrays)
        drops.push_back(a.number("DUkab_akb"));
    for (const SnapshotRow& l : snapshot.loads)
        drops.push_back(l.number("DUkab_inv"));
    for (const auto& d : drops) {
        ASSERT_TRUE(d);
        EXPECT_TRUE(isUsual(UsualFigure::CableDrop, *d)) << *d;
    }

    // Without the two arrays added for the PWM controllers the rated power still covers the
    // requirement, but the panels give less at the battery's voltage: the test says so.
    store->exec("DELETE FROM proj_mas WHERE Kod IN (SELECT Kod FROM proj_mas ORDER BY Kod DESC "
                "LIMIT 2)");
    dm.tblProj_Mas().refresh();
    const QStringList solar =
        testVariant(currentVariantSnapshot(dm))[TestSection::SolarBattery].remarks;
    ASSERT_EQ(solar.size(), 1) << solar.join(u' ').toStdString();
    EXPECT_TRUE(solar[0].startsWith("ШИМ-контроллер подключает массив прямо к АБ"))
        << solar[0].toStdString();
}

} // namespace
