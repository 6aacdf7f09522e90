/*
 * Builds rows of shown figures in a form layout and reads and writes them by name. For each row,
 * add() makes a fixed-width label parented to the form's widget. It adds the unit label after it
 * when there is one, and keeps the row's definition with its label in m_rows. Every later call
 * finds its row through find() by the definition's name. setText() re-aligns a label to what it
 * now shows, and pair() and pairs() turn rows into report label and value pairs.
 */
#include "widgets/form_rows.h"

#include "widgets/look.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace ses {

// Each call appends to m_rows and to the form, so calling it twice with the same rows gives
// duplicate rows.
void ShownRows::add(QFormLayout* form, const std::vector<FormRow>& rows, ShownLook look) {
    QWidget* owner = form->parentWidget();
    for (const FormRow& r : rows) {
        auto* field = new QLabel(owner);
        field->setObjectName(r.name);
        // A compact figure, right-aligned, that does not grow with the window.
        field->setFixedWidth(std::max(look.minimumWidth, numberFieldWidth(field)));
        // An empty field starts right-aligned, as for a figure; setText() may later turn it left.
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (look.framed)
            field->setFrameShape(QFrame::StyledPanel);
        auto* line = new QHBoxLayout;
        line->addWidget(field);
        if (!r.unit.isEmpty())
            line->addWidget(new QLabel(r.unit, owner));
        // The stretch takes the rest of the row, so the field and its unit stay together on the
        // left.
        line->addStretch(1);
        form->addRow(r.caption, line);
        m_rows.push_back({r, field});
    }
}

// This is a linear search that returns the first row with that name, so a later duplicate is never
// reached. The pointer points into m_rows and may dangle after a later add() grows the vector.
const ShownRows::Row* ShownRows::find(const QString& name) const {
    for (const Row& r : m_rows)
        if (r.def.name == name)
            return &r;
    return nullptr;
}

QLabel* ShownRows::field(const QString& name) const {
    const Row* r = find(name);
    return r ? r->field : nullptr;
}

QString ShownRows::text(const QString& name) const {
    const Row* r = find(name);
    return r ? r->field->text() : QString();
}

// An unknown name is ignored silently.
void ShownRows::setText(const QString& name, const QString& text) {
    // A figure is right-aligned, a word (a battery type, an algorithm) left-aligned.
    if (const Row* r = find(name)) {
        r->field->setText(text);
        r->field->setAlignment(alignmentFor(text));
    }
}

void ShownRows::clear() {
    for (const Row& r : m_rows)
        r.field->clear();
}

// Caption "Power:" with unit "kW" and text "5" gives {"Power, kW", "5"}. An unknown name gives two
// empty strings.
std::pair<QString, QString> ShownRows::pair(const QString& name) const {
    const Row* r = find(name);
    if (!r)
        return {};
    const QString label = reportLabel(r->def.caption);
    return {r->def.unit.isEmpty() ? label : label + QStringLiteral(", ") + r->def.unit,
            r->field->text()};
}

// The output keeps the order of names, one entry for each, with an empty pair for an unknown name.
std::vector<std::pair<QString, QString>> ShownRows::pairs(const QStringList& names) const {
    std::vector<std::pair<QString, QString>> out;
    for (const QString& n : names)
        out.push_back(pair(n));
    return out;
}

// Only one trailing colon is removed, so "A::" becomes "A:".
QString reportLabel(const QString& caption) {
    return caption.endsWith(u':') ? caption.chopped(1) : caption;
}

} // namespace ses
