#include "tour.h"

#include "load/schedule_store.h"

namespace ses::tour {

std::unique_ptr<TAddSutGrF> intervalSchedule(TDataModule1& dm, Prompter& prompter,
                                             QWidget* parent) {
    auto dialog = std::make_unique<TAddSutGrF>(dm, prompter, parent);
    dialog->loadForTour(tourScheduleInputs(dm, true));
    return dialog;
}

std::unique_ptr<TNagrForm> typedSchedule(TDataModule1& dm, Prompter& prompter, QWidget* parent) {
    auto dialog = std::make_unique<TNagrForm>(dm, prompter, parent);
    dialog->loadForTour(tourScheduleInputs(dm, true));
    return dialog;
}

std::unique_ptr<TCreateSGF> consumerSchedule(TDataModule1& dm, Prompter& prompter, bool ac,
                                             QWidget* parent) {
    std::unique_ptr<TCreateSGF> dialog;
    if (ac)
        dialog = std::make_unique<TCreateSGF>(dm, prompter, true, parent);
    else
        dialog = std::make_unique<TCreateSG12F>(dm, prompter, parent);
    dialog->loadForTour(tourScheduleInputs(dm, ac));
    return dialog;
}

std::vector<DesignConsumer> houseConsumers() {
    const auto line = [](const char* name, bool ac, double power, double start, const char* hours) {
        DesignConsumer c;
        c.name = QString::fromUtf8(name);
        c.ac = ac;
        c.power = power;
        c.startRatio = start;
        c.hours = QString::fromUtf8(hours);
        return c;
    };
    return {line("Холодильник бытовой", true, 150, 5, "8"),
            line("Освещение светодиодное", true, 200, 1, "18-23"),
            line("Насос скважинный погружной", true, 750, 3, "7-8"),
            line("Телевизор светодиодный", true, 100, 1.5, "19-23"),
            line("Ноутбук", true, 60, 1, "9-17"),
            line("Роутер Wi-Fi", false, 10, 1, "0-24")};
}

} // namespace ses::tour
