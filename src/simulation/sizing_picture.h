#pragma once
// The curve of equal reliability: the boundary pairs of the sizing search as points of the
// panels' rated power (kW, up) against the battery's nominal energy (kW*h, across), joined; the
// smallest station marked, and the cheapest over the station's life when the prices say which
// (-1: none); the variant's present station as a point of its own with its
// loss-of-load probability. Fills the size it is given (pixels).

#include "simulation/sizing.h"

#include <QImage>
#include <QSize>

namespace ses::sim {

QImage sizingCurvePicture(const std::vector<SizingPoint>& boundary, int smallest, int cheapest,
                          const SizingPoint& present, double target, QSize size);

} // namespace ses::sim
