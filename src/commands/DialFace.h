// The dial-face special TVelmoraDialog: a measurement protocol (a text file of key = values
// lines) loaded into the tables of main ticks and zones, and the dial face drawn from them: tick
// rectangles with centre lines, labels, intermediate ticks and zones kept clear of the ticks.
// The tables live for the whole run, so a loaded protocol serves every later generation.
#pragma once

#include "model/Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

constexpr int VelmoraTickCount = 100; // keys X0..X99
constexpr int VelmoraZoneCount = 10;  // keys Z0..Z9

// Largest number of intermediate ticks before one main tick a protocol may ask for. A real dial
// has a few dozen; a larger count is taken for a typing error, since the generator would spend
// minutes on it, and beyond 32 bits the count would not even round.
constexpr int MaxIntermediateTicks = 1000;
// Largest angle, in degrees either way, a protocol may give. Far beyond any dial, and small
// enough that the direction keeps its precision and a zone's sweep stays a number of turns.
constexpr Extended MaxProtocolDegrees = 1e6L;

// One main tick. Angles are in radians, clockwise from 12 o'clock; a negative A marks the
// record as free.
struct Carka {
    std::string T;            // label; empty = none
    Extended A = -1;          // angle
    Extended L = 0;           // length, inward from the tick circle (mm)
    Extended W = 0;           // width (mm)
    Extended HT = 0;          // label height (mm)
    int N = 0;                // intermediate ticks placed before this one
    Extended LM = 0;          // their length (mm)
    Extended WM = 0;          // their width (mm)
    std::uint8_t Lay = 0;     // layer of the centre line, 1..12; 0 = none
    std::uint8_t LayMezi = 0; // layer of the intermediate ticks' centre lines, 1..12; 0 = none
};

// One zone, an annular sector with rounded corners. A negative StartAngle or EndAngle marks the
// record as free.
struct DialZone {
    Extended StartAngle = -1; // radians, clockwise from 12 o'clock
    Extended EndAngle = -1;
    Extended Diameter = 0; // outer diameter (mm)
    Extended Width = 0;    // radial width (mm)
    Extended Radius = 0;   // corner radius (mm), at most Width / 2
};

// The loaded protocol: the tables and the dial parameters, named after their keys.
struct TVelmoraState {
    std::array<Carka, VelmoraTickCount> TickTable{};
    std::array<DialZone, VelmoraZoneCount> ZoneTable{};
    Extended CX = 0, CY = 0; // centre of the dial (mm)
    Extended D = 0;          // diameter on which the main ticks end outward
    Extended DM = 0;         // the same for the intermediate ticks
    Extended DT = 0;         // diameter on which the labels are centred
    Extended B = 0;          // clearance between zones and ticks (mm)
    Extended US = 0;         // rotation of the whole dial, radians clockwise
    std::uint8_t LT = 0;     // layer of the labels, 1..12
};

extern TVelmoraState VelmoraDial;

extern const char* const VelmoraCaption;
extern const char* const VelmoraLoadCaption;
extern const char* const VelmoraOkCaption;
extern const char* const VelmoraCancelCaption;
// The protocol file dialog's filter and default extension.
extern const char* const VelmoraFilter;
extern const char* const VelmoraDefaultExt;

// Back to the tables of a freshly created dialog: every record free, the parameters 0.
void ResetVelmora();

// Loads protocol text into the tables: the reset of the parameters and records a protocol
// gives, then every line, then the smallest clearance.
void VelmoraReadProtocol(const std::string& Text);

// BtnLoadClick: asks for a protocol and loads it. A file that does not exist or cannot be read
// gets message 53 (the latter logged too) and leaves the tables as they were. False then and
// when the user cancels.
bool VelmoraLoad();

// BitBtnOKClick: draws the dial face of the loaded tables into the drawing. Message 54, and
// nothing drawn, when a dial parameter is missing or negative; returns false then.
bool VelmoraGenerate();

// The modal showing, installed by the Qt form; without one nothing is shown.
void SetVelmoraShow(std::function<void()> Show);
void ShowVelmoraDialog();
