/*
 * Marks the fields of the protection kind that was not chosen, in two ways. A delegate repaints
 * the empty cells of one grid column with the otherKindChosen text in italics. A small object tied
 * to a line edit keeps its placeholder in step with the current record of a View through a
 * listener. Both use the same test: the row's own-kind type is empty and the other kind's type is
 * not. The delegate reads sibling columns of the row being painted; the note reads named fields of
 * the view's current record.
 */
#include "app/ui/other_kind.h"

#include "data/view.h"

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ses {

namespace {

class OtherKindDelegate : public QStyledItemDelegate {
public:
    OtherKindDelegate(int own, int other, bool fuses, QObject* parent)
        : QStyledItemDelegate(parent), m_own(own), m_other(other), m_text(otherKindChosen(fuses)) {}

protected:
    // Only the painted text and style change; the model's data for the cell stays empty, so
    // editing and saving still see an empty value.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // If the own type is set, or the other type is empty, the cell keeps its default painting.
        if (!index.siblingAtColumn(m_own).data().toString().isEmpty() ||
            index.siblingAtColumn(m_other).data().toString().isEmpty())
            return;
        // HasDisplay is set so the style draws the text even though the model's display data for
        // the cell is empty.
        option->text = m_text;
        option->features |= QStyleOptionViewItem::HasDisplay;
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option->font.setItalic(true);
    }

private:
    int m_own;
    int m_other;
    QString m_text;
};

// Keeps the box's placeholder in step with the view; gone with the box.
class OtherKindNote : public QObject {
public:
    // Parented to the box, so it is deleted with it, and the destructor then removes the listener
    // from the view.
    OtherKindNote(View& view, QLineEdit* box, QString own, QString other, bool fuses)
        : QObject(box), m_view(view), m_box(box), m_own(std::move(own)), m_other(std::move(other)),
          m_text(otherKindChosen(fuses)) {
        m_listener = m_view.addListener([this](View&, View::Change) { update(); });
        update();
    }
    ~OtherKindNote() override { m_view.removeListener(m_listener); }

private:
    void update() {
        // An empty view has no current record to read, so the placeholder is cleared instead.
        const bool shown = !m_view.isEmpty() && m_view[m_own].asString().isEmpty() &&
                           !m_view[m_other].asString().isEmpty();
        m_box->setPlaceholderText(shown ? m_text : QString());
    }

    View& m_view;
    QLineEdit* m_box;
    QString m_own;
    QString m_other;
    QString m_text;
    int m_listener = 0;
};

} // namespace

QString otherKindChosen(bool fuses) {
    return fuses ? QStringLiteral("Выбран автомат") : QStringLiteral("Выбран предохранитель");
}

void markOtherKind(QTableView* grid, int shown, int own, int other, bool fuses) {
    grid->setItemDelegateForColumn(shown, new OtherKindDelegate(own, other, fuses, grid));
    // The `other` column still feeds the delegate's test while it is hidden from the grid.
    grid->setColumnHidden(other, true);
}

void markOtherKind(View& view, QLineEdit* box, const QString& own, const QString& other,
                   bool fuses) {
    // Ownership passes to the box through the QObject parent; the pointer is not kept here.
    new OtherKindNote(view, box, own, other, fuses);
}

} // namespace ses
