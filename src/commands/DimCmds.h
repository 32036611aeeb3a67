// The dimension commands: DIMSTYLE edits the dimension text style; DIMHOR, DIMVERT, DIMROT,
// DIMANGLE and DIMLEADER collect the points and the text of a dimension and hand them to the
// dimension builders.
#pragma once

#include "model/TextParams.h"

#include <string>

// The text dialog on a copy of Style in the work record; OK stores the dialog's values in Style,
// Cancel leaves it as it was. LogName names the command in its log lines.
void EditStyle(ParText& Style, const std::string& LogName);

void ComDimStyle();
// DIMHOR, DIMVERT and DIMROT: the dispatcher sets TMainVars.DimLinearMode before each call.
void ComDimLinear();
void ComDimAngle();
void ComDimLeader();
