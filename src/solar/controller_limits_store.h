#pragma once
// The whole controller catalog read for the refusal and the array window's warnings.

#include "solar/controllers.h"

#include <vector>

namespace ses {

class TDataModule1;

// Every rating (Controller2 row) with its maker, type and charge voltages, in catalog order.
std::vector<CatalogController> readControllerCatalog(TDataModule1& dm);

} // namespace ses
