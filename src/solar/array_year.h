#pragma once
// What an array of panels receives and delivers hour by hour over a year of weather: the
// irradiance on its plane, the cells' temperature and its DC power before any controller. Plain
// values in and out, Qt Core only.

#include "solar/weather_year.h"

#include <optional>
#include <vector>

namespace ses::weather {

// The nominal operating cell temperature a panel is taken to have when the catalog gives none,
// degrees C: the usual figure of data sheets of glass-backsheet modules.
inline constexpr double kDefaultNoct = 45;

// An array as the program stores it.
struct ArraySetup {
    double power = 0;           // Pmas: the array's rated power at standard test conditions, W
    double tilt = 0;            // Ugol_Nakl, degrees from the horizontal
    double orientation = 180;   // Ugol_Orient: compass bearing of the panels' face, 180 south
    double tkPmax = -0.4;       // TK_Pmax of the panel: change of Pmax, % per degree C
    std::optional<double> noct; // NOCT of the panel, degrees C, where the catalog gives it
    double losses = 0;          // % of the DC power lost before the controller
};

struct ArrayYear {
    std::vector<double> plane;    // irradiance on the plane, W/m2 (= W*h/m2 over the hour)
    std::vector<double> cell;     // cell temperature, degrees C
    std::vector<double> power;    // DC power before the controller, W (= W*h over the hour)
    double noct = kDefaultNoct;   // the NOCT the cells were taken at
    bool noctFromCatalog = false; // false: kDefaultNoct, the catalog giving none
    double planeSum = 0;          // kW*h/m2 over the year
    double energy = 0;            // kW*h over the year
};

// Surface azimuth of the sky core (from south, west positive) of a compass orientation.
double surfaceAzimuth(double orientation);

// The year of one array:
// * the plane's irradiance as sky::hourOnPlane gives it (the beam from the hour's global and
//   diffuse values, Hay-Davies sky, the ground reflecting as sky::groundAlbedo says for the
//   month's mean air temperature of the year's own hours), with the sun at the middle of the
//   hour;
// * the cell temperature by the NOCT model (Ross 1976, "Interface design considerations for
//   terrestrial solar cell modules", Proc. 12th IEEE Photovoltaic Specialists Conference,
//   801-806): Tc = Ta + (NOCT - 20) / 800 * G;
// * the DC power by the linear model of PVWatts (Dobos 2014, "PVWatts version 5 manual",
//   NREL/TP-6A20-62641): P = Pstc * G / 1000 * (1 + TK_Pmax / 100 * (Tc - 25)), less the
//   losses, never below 0.
ArrayYear arrayYear(const WeatherYear& year, const ArraySetup& array);

} // namespace ses::weather
