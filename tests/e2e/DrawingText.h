// The drawing as readable lines for end-to-end results: one line per entity with its kind, layer
// and points, its vertices with their angles indented below it, a group's members below the group.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <string>
#include <unordered_map>
#include <vector>

// A coordinate or angle with at most four decimals, trailing zeros and a negative zero left out.
std::string NumberText(Extended v);

// Every record's 1-based place in the list; a group member's after its group's and a dot ("3.2":
// the second member of the third record).
std::unordered_map<Adresa, std::string> DrawingPlaces(Adresa first);

// The line of every text of the list, group members included, behind its place: "3.2: TEXT ...".
std::vector<std::string> TextLines(Adresa first);

// "no entities" for an empty list.
std::vector<std::string> DrawingLines(Adresa first);
