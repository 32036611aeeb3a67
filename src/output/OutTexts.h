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
constexpr const char* RefusePointPlunge = "hole plunge neither vertical nor helix";
constexpr const char* RefuseNoFeed = "feed of 0 in the tool's passes";

// Comment of the first ramp descent, written in debug mode.
constexpr const char* RampFirstDescentComment = "; první sestup";

// The Sinumerik export refused: a written layer's tool has number 0 or correction 0 (no tool on
// these controls), shown as head + layer + tail; a block that does not fit the control's block
// length, shown with the block.
constexpr const char* MsgMpfNoToolNumberHead = "Export error: hladina T";
constexpr const char* MsgMpfNoToolNumberTail = " má nástroj T0 nebo korekci D0";
constexpr const char* MsgMpfBlockTooLong = "Export error: blok delší než 39 znaků: ";

// Why an object was left out of an NCP program: a coordinate the format's integers cannot hold;
// a layer machined object by object without passes.
constexpr const char* RefuseBeyondNumbers = "coordinates beyond the format's numbers";
constexpr const char* RefuseNoPass = "no pass in the tool's table";
// Passes of a tool beyond those a format writes, followed by that count and the layer.
constexpr const char* RefusePassesBeyond = "passes beyond the first";

// The drill data refused: more diameters than the file's tools, or a hole centre its unsigned
// numbers cannot hold (hundredths of a millimetre, 0 to 65535).
constexpr const char* MsgDrlTooManyTools =
    "Export error: vrtací data mají nejvýše 99 průměrů děr (nástroje T1 až T99), výkres jich má ";
constexpr const char* MsgDrlCentreOutOfRange =
    "Export error: střed díry mimo rozsah vrtacích dat (X a Y od 0 do 655.35 mm): ";
// Why a circle gave no hole: its diameter code is 0 or above the format's numbers.
constexpr const char* RefuseDrillDiameter = "hole diameter not between 0.01 and 655.35 mm";

// The engraver stream was written but did not reach the machine on the parallel port; the
// system's reason follows.
constexpr const char* MsgExpNotSent = "Soubor se nepodařilo odeslat do KorvoGraph (LPT1): ";
