// The built-in texts of the machine-program writers that the message table does not hold.
#pragma once

// Heading of the message that lists the objects left out of an export.
constexpr const char* MsgObjectsNotWritten =
    "Nezapsané objekty (nelze obrobit s tímto nastavením):";

// Why an object was left out; each appears in its "Err:" log line and in that message.
constexpr const char* RefuseZeroLength = "polyline of zero length";
constexpr const char* RefuseRampAngle = "ramp angle not between 0 and 90 degrees";
constexpr const char* RefuseRampNoDescent = "ramp with nothing to descend";
constexpr const char* RefuseSpiralAngle = "spiral angle not between 0 and 90 degrees";
constexpr const char* RefuseApZero = "Ap of the material is 0";
constexpr const char* RefuseHelixPitch = "helix pitch is 0";
constexpr const char* RefuseHelixRadius = "helix radius is 0";

// Comment of the first ramp descent, written in debug mode.
constexpr const char* RampFirstDescentComment = "; první sestup";
