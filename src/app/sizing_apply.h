#pragma once
// "Применить" of the sizing window: the current variant rebuilt for a pair of the curve through
// the program's own operations, as the new-variant wizard builds it - the solar battery of equal
// arrays of the panel type (the array window's calculation, the solar battery window's store),
// the controllers the controller window offers first, the battery of the chosen model in the
// pair's parallel strings (the battery window's store, the chain after it); the cables and the
// protection chosen again where the variant had them, since new arrays start without them.

#include "simulation/sizing_store.h"

#include <QString>
#include <QStringList>

namespace ses {

class TDataModule1;

struct SizingApplied {
    bool done = false;
    QString refusal;   // why nothing was changed
    QStringList lines; // what changed, and the checks that now remark where they did not
};

// Rebuilds the current variant (the one `study` was made of) for boundary pair `pair`. One
// transaction: a step refused leaves the variant as it was.
SizingApplied applySizing(TDataModule1& dm, const sim::SizingStudy& study, int pair);

} // namespace ses
