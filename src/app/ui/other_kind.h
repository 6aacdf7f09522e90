#pragma once
// A circuit is protected by a breaker or by a fuse, not both. Where the fields of one kind stay
// empty because the other kind was chosen, they say so instead of looking forgotten.

#include <QString>

class QLineEdit;
class QTableView;

namespace ses {

class View;

// What stands in place of the empty fields of the kind not chosen: on the breakers' side
// "Выбран предохранитель", on the fuses' side "Выбран автомат".
QString otherKindChosen(bool fuses);

// In a grid of circuits, column `shown` of a row whose column `own` (this kind's type) is empty
// and whose column `other` (the other kind's type) is not shows otherKindChosen(fuses).
void markOtherKind(QTableView* grid, int shown, int own, int other, bool fuses);

// In a panel of one circuit, `box` (empty while this kind's type `own` is) shows
// otherKindChosen(fuses) in grey while the view's field `own` is empty and `other` is not.
void markOtherKind(View& view, QLineEdit* box, const QString& own, const QString& other,
                   bool fuses);

} // namespace ses
