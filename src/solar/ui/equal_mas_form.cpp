/*
 * A dialog that splits the additional power still to cover into a chosen number of equal arrays.
 * The constructor plans once with no count, which yields the proposed least count, and fills the
 * fixed fields. recompute then replans for the spin box's count on every change, shows one array
 * and the total or the refusal, and enables OK only while the plan has arrays. run returns those
 * arrays after acceptance.
 */
#include "solar/ui/equal_mas_form.h"

#include "lib/numbers.h"
#include "solar/controllers.h"
#include "solar/equal_arrays_ops.h"
#include "widgets/dialog_buttons.h"
#include "widgets/look.h"
#include "widgets/windows.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ses {

TEqualMasForm::TEqualMasForm(TDataModule1& dm, const SolarSelection& sel, QWidget* parent)
    : QDialog(parent), m_sel(sel), m_test(controllerTestFor(dm, sel)) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TEqualMasForm"));
    m_required = valueField(this);
    m_required->setObjectName(QStringLiteral("required"));
    m_strings = valueField(this);
    m_strings->setObjectName(QStringLiteral("strings"));
    m_count = new QSpinBox(this);
    m_count->setObjectName(QStringLiteral("count"));
    m_count->setAlignment(Qt::AlignRight);
    m_count->setFixedWidth(numberFieldWidth(m_count));
    m_each = new QLabel(this);
    m_each->setObjectName(QStringLiteral("each"));
    m_total = valueField(this);
    m_total->setObjectName(QStringLiteral("total"));
    m_proposed = new QLabel(this);
    m_proposed->setWordWrap(true);
    m_refusal = new QLabel(this);
    m_refusal->setWordWrap(true);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Требуемая дополнительная мощность СБ, Вт:"), m_required);
    form->addRow(QStringLiteral("Сборок для всей мощности одним массивом, шт.:"), m_strings);
    m_series = valueField(this);
    m_series->setObjectName(QStringLiteral("series"));
    form->addRow(QStringLiteral("Панелей в сборке, шт.:"), m_series);
    form->addRow(QStringLiteral("Число равных массивов:"), m_count);
    form->addRow(QStringLiteral("Каждый массив:"), m_each);
    form->addRow(QStringLiteral("Мощность всех массивов, Вт:"), m_total);
    const DialogButtons buttons = makeDialogButtons(this, info);
    m_ok = buttons.ok;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_proposed);
    layout->addWidget(m_refusal);
    layout->addStretch(1);
    layout->addLayout(buttons.layout);

    // The least count the controllers take, proposed.
    m_plan = planEqualArrays(m_sel, std::nullopt, m_test);
    m_required->setText(numberToText(m_plan.required));
    // A zero string or series count is shown as an empty field.
    m_strings->setText(m_plan.wholeStrings > 0 ? QString::number(m_plan.wholeStrings) : QString());
    m_series->setText(m_plan.series > 0 ? QString::number(m_plan.series) : QString());
    // The count can never exceed the number of strings, and stays at least 1 when there are none:
    // six strings allow 1 to 6 arrays.
    m_count->setRange(1, std::max(1, m_plan.wholeStrings));
    if (m_plan.arrays) {
        // Set before valueChanged is connected, so it triggers no replan; recompute is called
        // explicitly after the connection.
        m_count->setValue(m_plan.arrays->count);
        m_proposed->setText(QStringLiteral("Предложено наименьшее число массивов (%1), при котором "
                                           "контроллер %2 каталога принимает каждый массив.")
                                .arg(m_plan.arrays->count)
                                .arg(algorithmName(m_sel.variant().system.mppt)));
    }
    connect(m_count, &QSpinBox::valueChanged, this, [this] { recompute(); });
    recompute();
    resize(620, 330);
}

void TEqualMasForm::recompute() {
    // With no whole strings the first plan is kept as it is, since no count can change it.
    if (m_plan.wholeStrings > 0)
        m_plan = planEqualArrays(m_sel, m_count->value(), m_test);
    if (m_plan.arrays) {
        const EqualArrays& e = *m_plan.arrays;
        m_each->setText(QStringLiteral("сборок: %1, панелей в сборке: %2; %3 Вт")
                            .arg(e.stringsEach)
                            .arg(e.series)
                            .arg(numberToText(e.powerEach)));
        m_total->setText(numberToText(e.total()));
    } else {
        m_each->clear();
        m_total->clear();
    }
    // The refusal is shown only when no arrays fit.
    showShortfall(m_refusal, m_plan.arrays ? QString() : m_plan.refusal);
    m_ok->setEnabled(m_plan.arrays.has_value());
}

void TEqualMasForm::setCount(int count) {
    m_count->setValue(count);
}

std::optional<EqualArrays> TEqualMasForm::run() {
    // Cancelling or a plan without arrays both give nullopt.
    if (exec() != QDialog::Accepted || !m_plan.arrays)
        return std::nullopt;
    return m_plan.arrays;
}

} // namespace ses
