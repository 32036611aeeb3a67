// Everything a list of records holds as text, for tests that check one drawing is an exact copy
// of another: every field of every record, group members and text outlines in depth, numbers
// to the last bit. The links between records are checked on the way (a list whose Prev links
// or Last do not match its Next links is reported in the text).
#pragma once

#include "model/Entity.h"

#include <string>

std::string DescribeTree(Adresa first);
