/*
 * Collects a dimension's points and text over several calls and passes them to the TEnGroup
 * builders. Each command is a step machine on TMainVars.ComCnt: the dispatcher calls it with 0 at
 * the start, then raises the count and calls again for each accepted input line. What must survive
 * between calls lies in TMainVars, the points in SelEnv1 to SelEnv4 and the leader's lines in the
 * SaveStart list. AskText and TextToWork carry the text into WorkText before the builder runs.
 */
#include "commands/DimCmds.h"

#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "mainwin/FormState.h"
#include "mainwin/Texts.h"
#include "model/Dims.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TextDgFields.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "tools/ToolSection.h"

namespace {

constexpr const char* DimStyleLog = "ComDimStyle";
constexpr const char* DimLinearLog = "ComDimLinear";
constexpr const char* DimAngleLog = "ComDimAngle";
constexpr const char* DimLeaderLog = "ComDimLeader";

namespace DimPrompt {
constexpr int First = 21;
constexpr int Second = 22;
constexpr int Line = 23;
constexpr int Text = 24;
constexpr int Vertex = 25;
constexpr int FirstLeg = 26;
constexpr int SecondLeg = 27;
} // namespace DimPrompt

constexpr const char* DegreeSign = "°";
const Osy Origin{0, 0};

// A point of a dimension, always against the origin; unless it parses and lies off Other (when
// given), the command ends with the pick-point error.
bool DimPoint(Osy& P, const Osy* Other = nullptr) {
    const std::string& input = ComInput();
    if (!PickPointInput(input, Origin) ||
        (Other != nullptr && SamePoint(TMainVars.PickPoint, *Other))) {
        ComFail(WrongPickPointErr, input);
        return false;
    }
    P = TMainVars.PickPoint;
    return true;
}

// The text step: the prompt with the default text behind it as editable input.
void AskText(const std::string& Default) {
    // The default is appended after AskNext has set the prompt. EnterLine takes what follows the
    // first '>' as input, so a plain Enter accepts the default.
    AskNext(DimPrompt::Text, mmLine, mdNone);
    TMainVars.Mouse.OsnapAuto.Search = false;
    MainForm.ComLine2 += Default;
}

// The typed text (case kept) in the work record, on the dimension style.
void TextToWork() {
    WorkText = DimTextStyle;
    // OrigText is the line before EnterLine upper-cases it, whereas the argument kept in Command
    // has lost its case. A text longer than MaxTextChars is cut.
    WorkText.Text = Utf8Prefix(TMainVars.OrigText, MaxTextChars);
}

void DimLinearMake() {
    const TMainVarsRec& v = TMainVars;
    TextToWork();
    ComFinishStep();
    switch (v.DimLinearMode) {
    case Horizontal:
        TEnGroup::DimHor(v.SelEnv1, v.SelEnv2, v.SelEnv3);
        break;
    case Vertical:
        TEnGroup::DimVert(v.SelEnv1, v.SelEnv2, v.SelEnv3);
        break;
    case Rotated:
        TEnGroup::DimRot(v.SelEnv1, v.SelEnv2, v.SelEnv3);
        break;
    }
    ComEndLog(DimLinearLog);
}

void DimAngleText() {
    TMainVarsRec& v = TMainVars;
    if (!DimPoint(v.SelEnv4, &v.SelEnv1)) {
        return;
    }
    // The fourth point chooses which sector between the legs is measured. Its sweep is in radians,
    // so Pi / 2 becomes 90 before formatting.
    const Extended sweep = Dims::DimAngleSector(v.SelEnv1, v.SelEnv2, v.SelEnv3, v.SelEnv4).Sweep;
    const std::string value = Dims::DimValueText(sweep * 180 / Pi);
    LogAdd("Usr:Dim angle:" + value);
    AskText(value + DegreeSign);
}

// A further point of the leader: one more line from the last point; anything else closes the
// leader and asks for its text (or ends the command when the leader has no line yet).
void LeaderPoint() {
    const std::string& input = ComInput();
    const bool point = PickPointInput(input, Origin);
    if (point && SamePoint(TMainVars.PickPoint, TMainVars.SavePick)) {
        // A repeated point adds no line; the leader goes on from the same point.
        LogAdd("Err:" + std::string(WrongPickPointErr) + " (" + input + ")");
        // The dispatcher raises ComCnt with each input, so the step is repeated to bring the next
        // one back to step 2 instead of to LeaderMake.
        ComRepeatStep();
        AskNext(DrawPrompt::To, mmLine, mdCoord);
        return;
    }
    if (point) {
        if (TEnPline::LineAdd(TMainVars.SavePick, TMainVars.PickPoint, Glob.LayerDraw,
                              TMainVars.SaveStart, TMainVars.SaveEnd) != nullptr) {
            DrawNew(TMainVars.SaveEnd);
        }
        // The new end is the start of the next line: (0,0), (10,0), (10,5) give two lines, the
        // second from (10,0).
        TMainVars.SavePick = TMainVars.PickPoint;
        ComRepeatStep();
        AskNext(DrawPrompt::To, mmLine, mdCoord);
        return;
    }
    if (TMainVars.SaveStart == nullptr) {
        ComFail(WrongPickPointErr, input);
        return;
    }
    LogAdd("Err:" + std::string(WrongPickPointErr) + " (" + input + ")");
    AskText("");
    // Replaces the mmLine that AskText has just set, so it must come after that call.
    TMainVars.Mouse.NextMove = mmNone;
}

void LeaderMake() {
    TextToWork();
    LogAdd("Usr:Param Text:" + WorkText.Text);
    ComFinishStep();
    TEnGroup::DimLeader(TMainVars.SaveStart, TMainVars.SaveEnd);
    ComEndLog(DimLeaderLog);
}

} // namespace

void EditStyle(ParText& Style, const std::string& LogName) {
    LogAdd("Sys:" + LogName + " Start");
    // Marks the command finished before the dialog opens, so that the dispatcher ends it even if
    // the dialog throws.
    TMainVars.ComCnt = -1;
    WorkText = Style;
    // The dialog commits its fields into the work record on OK only.
    if (EditTextParams(true)) {
        Style = WorkText;
    }
    LogAdd("Sys:" + LogName + " End");
}

void ComDimStyle() {
    EditStyle(DimTextStyle, DimStyleLog);
}

// The counts 0 to 4 mean start, first point, second point, line position and text.
void ComDimLinear() {
    TMainVarsRec& v = TMainVars;
    switch (v.ComCnt) {
    case 0:
        ComBegin(DimLinearLog, DimPrompt::First, mmCross, mdCoord, true);
        break;
    case 1:
        if (DimPoint(v.SelEnv1)) {
            v.SavePick = v.SelEnv1;
            LogAdd("Usr:PickPoint" + PickPointText());
            AskNext(DimPrompt::Second, mmLine, mdCoord);
        }
        break;
    case 2:
        if (DimPoint(v.SelEnv2, &v.SelEnv1)) {
            AskNext(DimPrompt::Line, mmCross, mdCoord);
        }
        break;
    case 3:
        // This point places the dimension line and has no part in the value, so it may equal
        // either measured point.
        if (DimPoint(v.SelEnv3)) {
            AskText(
                Dims::DimValueText(Dims::DimLinearValue(v.DimLinearMode, v.SelEnv1, v.SelEnv2)));
        }
        break;
    default:
        DimLinearMake();
        break;
    }
}

// SelEnv1 is the vertex, and each later point is checked against it because a point on the vertex
// gives no direction.
void ComDimAngle() {
    TMainVarsRec& v = TMainVars;
    switch (v.ComCnt) {
    case 0:
        ComBegin(DimAngleLog, DimPrompt::Vertex, mmCross, mdCoord, true);
        break;
    case 1:
        if (DimPoint(v.SelEnv1)) {
            AskNext(DimPrompt::FirstLeg, mmCross, mdCoord);
        }
        break;
    case 2:
        if (DimPoint(v.SelEnv2, &v.SelEnv1)) {
            AskNext(DimPrompt::SecondLeg, mmCross, mdCoord);
        }
        break;
    case 3:
        if (DimPoint(v.SelEnv3, &v.SelEnv1)) {
            AskNext(DimPrompt::Line, mmCross, mdCoord);
        }
        break;
    case 4:
        DimAngleText();
        break;
    default:
        TextToWork();
        ComFinishStep();
        TEnGroup::DimAngle(v.SelEnv1, v.SelEnv2, v.SelEnv3, v.SelEnv4);
        ComEndLog(DimAngleLog);
        break;
    }
}

void ComDimLeader() {
    TMainVarsRec& v = TMainVars;
    switch (v.ComCnt) {
    case 0:
        // LeaderPoint reads an empty SaveStart list as a leader without lines, so leftovers must
        // go before the first point.
        ListFree(v.SaveStart, v.SaveEnd);
        ComBegin(DimLeaderLog, DrawPrompt::From, mmCross, mdCoord, true);
        break;
    case 1:
        if (DimPoint(v.SavePick)) {
            LogAdd("Usr:PickPoint" + PickPointText());
            AskNext(DrawPrompt::To, mmLine, mdCoord);
        }
        break;
    case 2:
        LeaderPoint();
        break;
    default:
        LeaderMake();
        break;
    }
}
