/*
 * Lays out the justification window: a two-column form of figures, the assembly drawing and the
 * reasoning text. The constructor makes one field per caption of justificationFigures, and
 * setInput later fills those fields by position. The figures must therefore come in the same
 * number and order for any input.
 */
#include "storage/ui/cmp_akb_sp_form.h"

#include "widgets/dialog_buttons.h"
#include "widgets/drawing_pane.h"
#include "widgets/look.h"
#include "widgets/windows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ses {

TCmpAKB_SPFm::TCmpAKB_SPFm(Prompter& prompter, QWidget* parent) : QDialog(parent) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TCmpAKB_SPFm"));
    // The captions are fixed; the figures come with each filling.
    const JustificationInput none;
    int i = 0;
    // With a default input and an empty model, only the captions are used. The fields are named
    // f0, f1 and so on in caption order; setInput and fieldText look them up by these names.
    for (const auto& [caption, value] : justificationFigures(none, BatteryModel{}))
        m_rows.push_back({QStringLiteral("f%1").arg(i++), caption});
    auto* figures = new QGroupBox(this);
    auto* fl = new QHBoxLayout(figures);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    left->setVerticalSpacing(2);
    right->setVerticalSpacing(2);
    // The variant and the model on the left with the first figures of the assembly, the rest of
    // the assembly on the right: as many rows each side, so that the scheme under them keeps the
    // height.
    const int half = int(m_rows.size() + 1) / 2;
    // half rounds up, so an odd count puts the extra row on the left: 11 captions give 6 rows on
    // the left and 5 on the right.
    m_fields.add(left, std::vector<FormRow>(m_rows.begin(), m_rows.begin() + half));
    m_fields.add(right, std::vector<FormRow>(m_rows.begin() + half, m_rows.end()));
    // Unlike the other fields, the third row's field is left-aligned with a fixed width of 160 px.
    QLabel* name = m_fields.field(m_rows[2].name);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name->setFixedWidth(160);
    fl->addLayout(left);
    fl->addSpacing(20);
    fl->addLayout(right);
    fl->addStretch(1);

    DrawingPane::ScaleRule rule;
    rule.quantity = QStringLiteral("масштаба схемы");
    rule.step = 1;
    m_pane = new DrawingPane(prompter, 70, rule, this);
    m_pane->setObjectName(QStringLiteral("scheme"));
    auto* drawingBox = new QVBoxLayout;
    drawingBox->addWidget(new QLabel(QStringLiteral("Схема подключения АБ."), this));
    drawingBox->addWidget(m_pane, 1);

    auto* reasoningBox = new QVBoxLayout;
    reasoningBox->addWidget(new QLabel(QStringLiteral("Обоснование."), this));
    m_reasoning = new QPlainTextEdit(this);
    m_reasoning->setObjectName(QStringLiteral("reasoning"));
    m_reasoning->setReadOnly(true);
    reasoningBox->addWidget(m_reasoning, 1);

    auto* lower = new QHBoxLayout;
    // The drawing and the reasoning share the lower part in a 2 : 3 ratio.
    lower->addLayout(drawingBox, 2);
    lower->addLayout(reasoningBox, 3);

    const DialogButtons buttons = makeDialogButtons(this, info, closeRow());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(figures);
    layout->addLayout(lower, 1);
    layout->addLayout(buttons.layout);
    resize(1300, 690);
}

void TCmpAKB_SPFm::setInput(const JustificationInput& in, const BatteryModel& m,
                            std::function<Drawing(int)> drawing) {
    // Value i goes to field f{i}, the row the constructor made from caption i.
    const auto values = justificationFigures(in, m);
    for (size_t i = 0; i < values.size(); ++i)
        m_fields.setText(m_rows[i].name, values[i].second);
    m_lines = justificationLines(in);
    m_reasoning->setPlainText(m_lines.join(QLatin1Char('\n')));
    // Nothing is drawn when the assembly has no series or no parallel battery, or the model lacks
    // a positive length and width. The pane then shows a message and `drawing` is never called.
    if (in.figures.ns >= 1 && in.figures.np >= 1 && m.l > 0 && m.s > 0)
        m_pane->setDrawing(std::move(drawing));
    else
        m_pane->showMessage(QStringLiteral("В сборке нет ни одного аккумулятора."));
}

// row is the 0-based position in caption order and must be below the number of captions.
QString TCmpAKB_SPFm::fieldText(int row) const {
    return m_fields.text(m_rows[row].name);
}

} // namespace ses
