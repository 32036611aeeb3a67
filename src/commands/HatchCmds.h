// HATCH fills the regions bounded by selected closed polylines with parallel lines; INTELIHATCH
// fills the regions the user points into, found among the polylines of the Orig layer.
#pragma once

#include "model/Entity.h"

#include <string>

// The boundary check of HATCH on the copies First..: "" when they can be hatched, else the
// message that refuses them (open outlines, self-crossings, outlines crossing each other). Only
// outlines whose boxes overlap are tested against each other.
std::string HatchBoundaryFault(Adresa First);

void ComHatch();
void ComInteliHatch();
