// The drawing as readable lines for end-to-end results: one line per entity with its kind, layer
// and points, its vertices with their angles indented below it, a group's members below the group.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <string>
#include <vector>

// A coordinate or angle with at most four decimals, trailing zeros and a negative zero left out.
std::string NumberText(Extended v);

// "no entities" for an empty list.
std::vector<std::string> DrawingLines(Adresa first);
