#pragma once
// Arrays charging the battery through PWM controllers. A PWM (series) controller closes a switch
// between the array and the battery: while it charges, the array is held at the battery's
// voltage, not at its maximum-power point, and delivers its string current at that voltage. An
// MPPT controller converts the array's maximum power down to the battery's voltage instead, so
// its arrays keep their rated power. Plain values in and out.

#include "solar/insolation.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace ses {

// The mean voltage of a battery while it is being charged, per 2 V of nominal voltage (one
// lead-acid cell), V. Through a day's charge a lead-acid cell rises from about 2,1 V to the
// regulation set point of about 2,4 V (Sandia National Laboratories, "Stand-Alone Photovoltaic
// Systems: A Handbook of Recommended Design Practices", SAND87-7023, 1995, the chapters on
// batteries and charge controllers; M. Messenger, J. Ventre, "Photovoltaic Systems Engineering",
// CRC Press, the chapter on batteries); the array works between the two, on average at 2,25 V a
// cell: 13,5 V on a 12 V battery, 27 V on 24 V. A LiFePO4 battery charges on its plateau of about
// 3,4 V a cell, 13,6 V per 4-cell 12 V block: within 1 % of the same figure, which therefore
// serves every battery type of the catalog.
inline constexpr double kChargeVoltagePerCell = 2.25;
// The mean charge voltage of a battery of the system voltage, V: Uses x 2,25 / 2.
double meanChargeVoltage(double systemVoltage);

// One panel at standard test conditions.
struct PanelPoint {
    double vmp = 0; // operating-point voltage, V
    double imp = 0; // operating-point current, A
    double voc = 0; // open-circuit voltage, V
};
// Why an array of this panel cannot be credited at battery voltage (its operating point or
// open-circuit voltage empty or not above 0, or Voc not above Vmp); nullopt when it can.
std::optional<QString> pwmPanelProblem(const QString& tip, const PanelPoint& p);

// The current of a string of `series` panels held at u volts, A: the panel's Imp while u is not
// above the string's Vmp (the flat part of the I-V curve), then falling on a straight line to 0
// at the string's Voc, and 0 beyond.
double stringCurrentAt(const PanelPoint& p, int series, double u);

// An array as its PWM power reads it.
struct PwmArray {
    double rated = 0; // Pmas, W
    int series = 0;   // KolPosled
    int strings = 0;  // KolVetv
};
// The power an array delivers through a PWM controller at u volts, W: strings x the string
// current at u x u, never above its rated power.
double pwmPower(const PanelPoint& p, const PwmArray& a, double u);

// An array with its performance coefficient for a month.
struct WeightedPwmArray {
    PwmArray array;
    double coefficient = 1; // Kпр of the array's deviation angle in the month
};
// Кшим: the share of the arrays' maximum power at the month's temperature (rated x Kt, weighted by
// their coefficients) that they deliver at u volts. At battery voltage an array gives its
// current, which the temperature hardly moves, so its power is the PWM power, yet never more than
// the maximum power at that temperature: Σ k x min(Pшим, P x Kt) / Σ k x P x Kt, "0.###". 0 when
// the arrays have no maximum power (Kt or every coefficient 0).
double pwmShare(const std::vector<WeightedPwmArray>& arrays, const PanelPoint& p, double u,
                double kt);

// The temperature factor of the panels' power in a month: 1 + KdifP x (Tsred - 25) / 100 when the
// temperature is taken into account, else 1.
double panelTemperatureFactor(const SizingSettings& s, double tsred);

// An array of the solar battery where it faces and as it is strung.
struct OrientedPwmArray {
    PwmArray array;
    double orientation = 180, tilt = 0; // degrees
};

// What PWM controllers leave short of the required power. The requirement is the monthly
// requirement of the solar battery (W of panels at the month's optimal tilt, as the selection
// and the analysis compute it); the arrays cover in a month Σ Kпр x P / Kt in those units, with P
// the power they deliver (at battery voltage through PWM controllers) and Kt the temperature
// factor by which the requirement was divided.
struct PwmShortfall {
    int month = 0;           // 1..12: the month that asks for the most panels more
    double required = 0;     // the month's requirement, W
    double delivered = 0;    // what the arrays cover of it through PWM controllers, W
    double deficit = 0;      // required - delivered, whole W
    double add = 0;          // panel power to add, about, whole W
    bool mpptCovers = false; // the same arrays with MPPT controllers would cover every month
    double rated = 0;        // the arrays' rated power, W
    double atBattery = 0;    // the power they deliver at battery voltage, at 25 °C, W
    double voltage = 0;      // the mean charge voltage, V
    std::optional<double> stringVmp; // the strings' operating-point voltage, when they are alike
    // The line the selection and the analysis windows show.
    QString text() const;
};
struct PwmShortfallResult {
    std::optional<PwmShortfall> shortfall; // nullopt: the arrays cover every month
    std::optional<QString> error;          // a panel without data or a coefficient of 0
};
PwmShortfallResult pwmShortfall(const std::array<double, 12>& requirement,
                                const std::vector<OrientedPwmArray>& arrays,
                                const QString& panelTip, const PanelPoint& panel,
                                double systemVoltage, const RegionYear& region,
                                const std::vector<LossRow>& loss, const SizingSettings& s);

} // namespace ses
