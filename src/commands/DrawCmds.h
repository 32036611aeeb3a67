// The drawing commands POINT, POINTTOCIR, LINE, ARC, CIRCLE and RECTANGLE, and the step
// conventions that every interactive command follows.
#pragma once

#include "model/Global.h"
#include "model/Types.h"

#include <string>

// Numbers in the prompt table of the prompts the drawing commands show.
namespace DrawPrompt {
constexpr int FirstCorner = 1;
constexpr int SecondCorner = 2;
constexpr int From = 3;
constexpr int To = 4;
constexpr int CircleCentre = 7;
constexpr int Radius = 13;
constexpr int Point = 17;
constexpr int Start = 18;
constexpr int End = 19;
constexpr int PolyTo = 20;
} // namespace DrawPrompt

// ---- Step conventions

// What a point input that does not parse logs: "Err:" + this + " (" + input + ")".
constexpr const char* WrongPickPointErr = "Wrong pickpoint";

// The input of the current step, Command[ComCnt].
const std::string& ComInput();
// Step 0: the start line "Sys:" + LogName + " Start", the first prompt, the mouse modes and
// the object snap, and a repaint.
void ComBegin(const std::string& LogName, int PromptIndex, TMouseMove Move, TMouseDown Down,
              bool Snap);
// The prompt and mouse modes of the next step, and a repaint.
void AskNext(int PromptIndex, TMouseMove Move, TMouseDown Down);
// Reads a point input against Base into TMainVars.PickPoint; false leaves PickPoint as it was.
bool PickPointInput(const std::string& Input, const Osy& Base);
// An input that ends the command: "Err:" + What + " (" + Input + ")", object snap off.
void ComFail(const std::string& What, const std::string& Input);
// The last step before the geometry is made: the command ends, the drawing counts as changed,
// the mouse modes and object snap go off, and the view is repainted.
void ComFinishStep();
// After the geometry: the layer panel is refreshed and "Sys:" + LogName + " End" logged.
void ComEndLog(const std::string& LogName);
// Moves the last input down to input 1 so that the next input arrives at step 2 again.
void ComRepeatStep();
// The input of a selection step: "P" brings back the previous selection and asks again
// (false); any other input lets the command go on, keeping the selection as the previous one
// unless StorePrevious is false (commands that replace what they treat leave it as it was).
bool SelectionStep(bool StorePrevious = true);
// The selection prompt, the pick square and no object snap.
void AskSelection();
// Draws a new entity at once on the view.
void DrawNew(Adresa a);
// A measured value in a log line.
std::string LogNumber(Extended v);

// ---- Arc sweeps shared by ARC, POLYLINE and the live preview

// A turn brought into -pi..pi and then limited to -pi/2..pi/2, so that an arc given by the
// direction in which it leaves its start never exceeds a half circle.
Extended WrappedTurn(Extended d);
Extended LimitedTurn(Extended d);
// The included angle of the shorter arc of radius R (>= 0) over the chord C; a half circle
// when the radius is not above half the chord.
Extended SweepFromRadius(Extended R, Extended C);

// ---- Commands

void ComPoint();
void ComPointToCircle();
void ComLine();
void ComArc();
void ComCircle();
void ComRectangle();
