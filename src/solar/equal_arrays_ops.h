#pragma once
// The controller catalog as the equal-arrays split asks it: whether a controller of the
// variant's kind and system voltage takes an array of the selection's panel type.

#include "solar/equal_arrays.h"

namespace ses {

class TDataModule1;

// The test over the catalog, for the selection's panel type (which need not be stored yet).
ControllerTest controllerTestFor(TDataModule1& dm, const SolarSelection& sel);

} // namespace ses
