#pragma once
// What the tests of drawings share: a text measure that does not depend on the installed fonts
// and the primitives of one kind picked out of a drawing.

#include "document/drawing.h"

#include <variant>
#include <vector>

namespace ses {

// Every character one 6 x 12 box, so positions follow from the texts alone.
inline QSizeF boxMeasure(const QString& text, const DrawFont&) {
    return QSizeF(6.0 * text.size(), 12);
}

template <typename T> std::vector<T> itemsOf(const Drawing& drawing) {
    std::vector<T> result;
    for (const Primitive& item : drawing.items)
        if (const T* typed = std::get_if<T>(&item))
            result.push_back(*typed);
    return result;
}

} // namespace ses
