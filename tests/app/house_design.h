#pragma once
// The year-round house near Yekaterinburg a new user designs by hand through the windows'
// operations: its project, variant and loads, then the equipment the windows offer first. Shared
// by the tests of the house's design and of its simulation.

#include "app/demo_steps.h"
#include "app/shell.h"

#include <gtest/gtest.h>

namespace ses::test {

// The project "Дом под Екатеринбургом", its variant "Круглый год" and its six consumers, the
// dispatchers closed as the user closes them.
inline void houseLoads(TDataModule1& dm, Shell& shell) {
    using namespace ses::demo;
    ProjectFields f = shell.newProjectFields();
    f.name = QStringLiteral("Дом под Екатеринбургом");
    ASSERT_TRUE(shell.createProject(f));
    addDemoVariant(dm, "Круглый год", "Екатеринбург", "2", "24", true);
    addAcLoad(dm, "Дом");
    consumerSchedule(
        dm, true, "Круглый год", "январь", "декабрь",
        {{ac("Холодильник бытовой", 150, 5, true, "автоматический"), 1, {}, byEnergy("1200", "1")},
         {ac("Освещение светодиодное", 200, 1, false, "ручной"), 1, {{18, 23}}, {}},
         {ac("Насос скважинный погружной", 750, 3, true, "автоматический"), 1, {{7, 8}}, {}},
         {ac("Телевизор светодиодный", 100, 1.5, false, "ручной"), 1, {{19, 23}}, {}},
         {ac("Ноутбук", 60, 1, false, "ручной"), 1, {{9, 17}}, {}}});
    dm.tblProj_Inv().first();
    consumerSchedule(dm, false, "Роутер", "январь", "декабрь",
                     {{dc("Роутер Wi-Fi 24 В", 10, 1, 24, "автоматический"), 1, {{0, 24}}, {}}});
    closeDispatchers(dm);
}

// The inverters, the 300 W panels, the controllers and the GEL battery the windows offer first.
inline void houseEquipment(TDataModule1& dm) {
    using namespace ses::demo;
    chooseInverters(dm);
    chooseSolarBattery(dm, QStringLiteral("СП-М-300-24"), 1600);
    chooseControllers(dm);
    chooseBattery(dm, QStringLiteral("GEL"));
}

} // namespace ses::test
