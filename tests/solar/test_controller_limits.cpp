// What the controller catalog cannot take, said with the requirement and the catalog's largest:
// the refusal of the choice and the array window's warnings.

#include "../lib/qt_print.h"

#include "solar/controller_limits.h"

#include <gtest/gtest.h>

using namespace ses;

namespace {

CatalogController controller(const char* tip, const char* algorithm, double uses, double psp,
                             double imax, double uxx) {
    CatalogController c;
    c.company = QStringLiteral("К");
    c.tip = QString::fromUtf8(tip);
    c.algorithm = QString::fromLatin1(algorithm);
    c.uses = uses;
    c.psp = psp;
    c.imax = imax;
    c.uxx = uxx;
    c.umpptMin = 30;
    c.umpptMax = 100;
    c.chargeVoltages = {{QStringLiteral("AGM"), 14.4}};
    return c;
}

std::vector<CatalogController> catalog() {
    return {controller("ШИМ-20", "PWM", 24, 800, 20, 50),
            controller("ШИМ-60", "PWM", 24, 1600, 60, 50),
            controller("ШИМ-60-12", "PWM", 12, 800, 60, 25),
            controller("MPPT-40", "MPPT", 24, 1200, 40, 150)};
}

ControllerQuery query(double power, double charge, double uxx) {
    return {QStringLiteral("PWM"), uxx, 0, 24, power, charge, QStringLiteral("AGM")};
}

TEST(ControllerLimits, TheRefusalNamesWhatNoControllerMeets) {
    struct Case {
        const char* name;
        ControllerQuery q;
        std::vector<const char*> says;
    };
    ControllerQuery gel = query(1000, 30, 45);
    gel.batteryType = QStringLiteral("GEL");
    ControllerQuery at48 = query(1000, 30, 45);
    at48.uses = 48;
    for (const Case& c : {
             Case{"power",
                  query(2250, 30, 45),
                  {"Каждый ШИМ-контроллер справочника на 24 В принимает не более 1600 Вт "
                   "панелей, а мощность массива \"1\" - 2250 Вт"}},
             // The current must be strictly above the charge current.
             Case{"current", query(1000, 60, 45), {"допускает ток не более 60 А, а ток массива"}},
             Case{"open-circuit voltage",
                  query(1000, 30, 55.8),
                  {"напряжение холостого хода не более 50 В", "55,8 В",
                   "уменьшите число панелей в сборке"}},
             Case{"battery type", gel, {"рассчитан на другие типы АБ, а не на \"GEL\""}},
             Case{"system voltage",
                  at48,
                  {"Нет ни одного включенного ШИМ-контроллера (PWM) на "
                   "напряжение 48 В."}},
             // Each alone is met (1600 W by ШИМ-60, above 30 A by ШИМ-20 made 40 A) but the 40 A
             // one takes 800 W and the 1600 W one 25 A.
             Case{"together", query(1000, 30, 45), {}},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<CatalogController> cat = catalog();
        if (QString::fromUtf8(c.name) == "together") {
            cat[0].imax = 40;
            cat[1].imax = 25;
        }
        const QString text = controllerRefusal(cat, c.q, QStringLiteral("1"));
        EXPECT_TRUE(text.startsWith("Выбор контроллера невозможен.")) << text.toStdString();
        for (const char* s : c.says)
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << text.toStdString();
        if (c.says.empty()) {
            EXPECT_TRUE(text.contains("ни один - всем сразу")) << text.toStdString();
        }
    }
}

TEST(ControllerLimits, TheArrayWindowWarnsAboveEveryController) {
    const ControllerReach pwm = controllerReach(catalog(), QStringLiteral("PWM"), 24);
    EXPECT_EQ(pwm.power, 1600);
    EXPECT_EQ(pwm.uxx, 50);
    EXPECT_TRUE(arrayControllerWarnings(pwm, QStringLiteral("PWM"), 24, 1600, 50).isEmpty());
    const QStringList both = arrayControllerWarnings(pwm, QStringLiteral("PWM"), 24, 2250, 55.8);
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0], "Ни один ШИМ-контроллер справочника на 24 В не принимает 2250 Вт "
                       "(наибольший - 1600 Вт): разделите массив.");
    EXPECT_TRUE(both[1].contains("55,8 В (наибольшее - 50 В)"));
    // A switched-off maker does not count; none left: one line saying so.
    std::vector<CatalogController> off = catalog();
    for (CatalogController& c : off)
        c.companyOn = false;
    const QStringList none = arrayControllerWarnings(
        controllerReach(off, QStringLiteral("PWM"), 24), QStringLiteral("PWM"), 24, 100, 20);
    ASSERT_EQ(none.size(), 1);
    EXPECT_TRUE(none[0].startsWith("В справочнике нет включенных ШИМ-контроллеров на 24 В"));
}

} // namespace
