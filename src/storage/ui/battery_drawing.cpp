/*
 * Converts a battery model and the assembly figures into the input of the shared assembly drawing.
 * Counts and sizes pass as numbers and the captions as text from numberToText; only the drawing of
 * the result is kept.
 */
#include "storage/ui/battery_drawing.h"

#include "lib/numbers.h"
#include "storage/battery_assembly.h"

namespace ses {

Drawing batteryAssemblyDrawing(const BatteryModel& m, const AssemblyFigures& figures, double uses,
                               int scale) {
    BatteryAssemblyInput in;
    in.scale = scale;
    in.parallel = figures.np;
    in.series = figures.ns;
    in.capacity = numberToText(figures.cf);
    in.count = numberToText(double(figures.kol));
    in.nominalCapacity = numberToText(m.c);
    in.nominalVoltage = numberToText(double(wholeVolts(m.u)));
    in.model = m.name;
    in.voltage = numberToText(uses);
    in.widthMm = m.s;
    in.lengthMm = m.l;
    return batteryAssembly(in, fontTextMeasure()).drawing;
}

} // namespace ses
