/*
 * Builds the schedule dialogs both tours show, and fills a variant with example prices. Each
 * dialog is created over the data module, loaded through loadForTour with tourScheduleInputs, and
 * handed to the caller, who owns it. priceExample reads the variant's pricing first, then writes
 * one entry per keyed row.
 */
#include "tour.h"

#include "load/schedule_store.h"
#include "reports/price_store.h"

namespace ses::tour {

std::unique_ptr<TAddSutGrF> intervalSchedule(TDataModule1& dm, Prompter& prompter,
                                             QWidget* parent) {
    auto dialog = std::make_unique<TAddSutGrF>(dm, prompter, parent);
    // The flag is fixed at true, the same inputs consumerSchedule passes when ac is true.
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
    // The pointer has the base type so that either dialog can be returned, and TCreateSG12F must
    // derive from TCreateSGF for that assignment to compile.
    std::unique_ptr<TCreateSGF> dialog;
    if (ac)
        dialog = std::make_unique<TCreateSGF>(dm, prompter, true, parent);
    else
        dialog = std::make_unique<TCreateSG12F>(dm, prompter, parent);
    // One ac flag chooses both the dialog type and its inputs, so the two always match.
    dialog->loadForTour(tourScheduleInputs(dm, ac));
    return dialog;
}

void priceExample(TDataModule1& dm, qint64 variant) {
    const VariantPricing pricing = priceVariant(dm, variant);
    // Existing prices are left untouched: if the total reports any value, nothing is written.
    if (pricing.total.any())
        return;
    for (const PricedRow& r : pricing.rows) {
        // Rows without a key have nothing to pass to setVariantPrice, so they are skipped.
        if (!r.key)
            continue;
        // Roubles a piece, a set or a metre of one core.
        double price = 0;
        // A kind not named here keeps a price of 0. For example, a Cable row is written as 95 for
        // one metre of a single core.
        switch (r.row.kind) {
        case SpecKind::Inverter:
            price = 42000;
            break;
        case SpecKind::Battery:
            price = 21500;
            break;
        case SpecKind::Panel:
            price = 13900;
            break;
        case SpecKind::Controller:
            price = 16800;
            break;
        case SpecKind::Breaker:
            price = 950;
            break;
        case SpecKind::Fuse:
            price = 240;
            break;
        case SpecKind::Holder:
            price = 380;
            break;
        case SpecKind::Cable:
            price = 95;
            break;
        case SpecKind::Connector:
            price = 260;
            break;
        case SpecKind::Splitter:
            price = 640;
            break;
        case SpecKind::Jumper:
            price = 450;
            break;
        }
        // Every entry carries the default currency, the same fixed note and nullopt in its last
        // field.
        setVariantPrice(dm, variant, *r.key,
                        PriceEntry{price, kDefaultCurrency, QStringLiteral("2025-01-15"),
                                   QStringLiteral("пример цены"), std::nullopt});
    }
}

} // namespace ses::tour
