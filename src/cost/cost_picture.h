#pragma once
// The station's cash flows year by year as bars: the purchase in year 0, the replacements and the
// yearly maintenance above the axis, stacked; the residual values credited at the end below it; a
// mark on each bar at the year's present value. Fills the size it is given (pixels of 1/96 inch),
// painted at `dpi` (kPrintDpi for a report), as the simulation's pictures are.

#include "cost/life_cost.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace ses {

QImage costFlowPicture(const std::vector<YearFlow>& years, const QString& currency, QSize size,
                       int dpi = 96);

} // namespace ses
