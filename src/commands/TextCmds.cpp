#include "commands/TextCmds.h"

#include "commands/DimCmds.h"
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/EditRelink.h"
#include "commands/PlineEdit.h"
#include "mainwin/FormState.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TextDgFields.h"
#include "model/TypedInput.h"
#include "model/UniAddChar.h"
#include "model/UniLog.h"
#include "model/UniText.h"
#include "tools/ToolSection.h"

#include <climits>
#include <cmath>

namespace {

constexpr const char* StyleLog = "ComStyle";
constexpr const char* NewTextLog = "ComNewText";
constexpr const char* EditTextLog = "ComEditText";
constexpr const char* TextToPlineLog = "ComTextToPline";
constexpr const char* AddCharLog = "ComAddChar";
constexpr const char* WrongCharNumber = "Wrong char number";

constexpr int CharNumberPrompt = 8;
constexpr int SelectTextsPrompt = 10;
constexpr int InsertPointPrompt = 12;
constexpr int TextPrompt = 24;
constexpr int MsgVariousTexts = 23;
// A character number beyond this reaches the font as itself, refused there; no conversion
// to a whole number overflows.
constexpr Extended CharNumberLimit = 1e9L;

const Osy Origin{0, 0};

void LogStart(const char* name) {
    LogAdd(std::string("Sys:") + name + " Start");
}
void LogEnd(const char* name) {
    LogAdd(std::string("Sys:") + name + " End");
}

// An angle brought into [0, 2pi) by one turn at most, as the text's line direction is.
Extended OneTurnInto(Extended a) {
    if (a >= TwoPi) {
        a -= TwoPi;
    } else if (a < 0) {
        a += TwoPi;
    }
    return a;
}

// ---- TEXT

// The insertion point: one line below the last text's in the text's own direction, or the
// typed point. It waits in SavePick for the text, since every repaint in between loads the work
// record with the texts it draws.
void InsertionPoint() {
    const ParText& style = TextStyle;
    Extended a = OneTurnInto(style.Rotate + ThreeHalfPi);
    if (style.MirrorY) {
        a = OneTurnInto(a + Pi);
    }
    TMainVars.SavePick = {style.Origin.x + style.MeziRadky * std::cos(a),
                          style.Origin.y + style.MeziRadky * std::sin(a)};
    if (PickPointInput(ComInput(), Origin)) {
        TMainVars.SavePick = TMainVars.PickPoint;
        LogAdd("Usr:PickPoint" + PickPointText());
    }
    AskNext(TextPrompt, mmNone, mdNone);
    TMainVars.Mouse.OsnapAuto.Search = false;
}

// The style remembers the new insertion point, also when the text makes nothing.
void NewTextMake() {
    ComFinishStep();
    TextStyle.Origin = TMainVars.SavePick;
    WorkText = TextStyle;
    WorkText.Text = Utf8Prefix(TMainVars.OrigText, MaxTextChars);
    TEnText::Add(Glob.LayerDraw, TMainVars.DataStart, TMainVars.DataEnd, true);
    ComEndLog(NewTextLog);
}

// ---- EDITTEXT

void AskTexts() {
    AskSelection();
    MainForm.ComLine2 = Prompt[SelectTextsPrompt];
}

// The selected top-level texts in list order; every other selected entity loses its mark.
std::vector<Adresa> TakeSelectedTexts() {
    std::vector<Adresa> texts;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (!EntityOps::IsSelected(a)) {
            continue;
        }
        if (a->Kind == ekText) {
            texts.push_back(a);
        } else {
            EntityOps::ClearSelected(a);
            DrawNew(a);
        }
    }
    return texts;
}

// The text rebuilt from the work record, or deleted when its string is empty; its operations
// are queued.
void ApplyToText(Adresa t, std::vector<Adresa>& emptied, TOpsArray& queue) {
    if (WorkText.Text.empty()) {
        emptied.push_back(t);
        return;
    }
    TEnText::EditTextParam(t);
    QueueTextOps(t, {}, queue);
}

void EditOneText(Adresa t, std::vector<Adresa>& emptied, TOpsArray& queue) {
    TEnText::ReadParamText(t, WorkText);
    if (EditTextParams(true)) {
        ApplyToText(t, emptied, queue);
    }
}

void EditSeveralTexts(const std::vector<Adresa>& texts, std::vector<Adresa>& emptied,
                      TOpsArray& queue) {
    const std::string& various = Msg[MsgVariousTexts];
    TEnText::ReadParamText(texts.front(), WorkText);
    WorkText.Text = various;
    if (!EditTextParams(false)) {
        return;
    }
    const ParText edited = WorkText;
    for (Adresa t : texts) {
        ParText own;
        TEnText::ReadParamText(t, own);
        WorkText = edited;
        WorkText.AdrGroup = nullptr;
        WorkText.Origin = own.Origin;
        if (edited.Text == various) {
            WorkText.Text = own.Text;
        }
        ApplyToText(t, emptied, queue);
    }
}

void EditSelectedTexts() {
    ComFinishStep();
    const std::vector<Adresa> texts = TakeSelectedTexts();
    if (texts.empty()) {
        LogAdd("Err:no text to edit");
        return;
    }
    ClearEditTable();
    std::vector<Adresa> emptied;
    TOpsArray queue;
    if (texts.size() == 1) {
        EditOneText(texts.front(), emptied, queue);
    } else {
        EditSeveralTexts(texts, emptied, queue);
    }
    DeleteEmptiedTexts(emptied);
    SolveEditedOps(queue);
    ClearEditTable();
    ComEndLog(EditTextLog);
}

// ---- TEXTTOPLINE

// Each selected top-level text becomes its polylines at the end of the drawing list; the
// operations that used the text take them in its place.
void TextsToPlines() {
    ComFinishStep();
    ClearEditTable();
    PlineEdit::TReplacement replacement;
    for (Adresa t : TakeSelectedTexts()) {
        EntityOps::ClearSelected(t);
        Adresa mark = TMainVars.DataEnd;
        TEnText::Explode(t, false, TMainVars.DataStart, TMainVars.DataEnd);
        replacement.Replace(t, PlineEdit::AppendedAfter(mark), true);
    }
    replacement.Finish();
    // The texts are gone; a repaint must not draw them as highlighted.
    Glob.HighLightAdrArr.clear();
    ComEndLog(TextToPlineLog);
}

// ---- ADDCHAR

void AddChar() {
    const std::string input = ComInput();
    TMainVars.ComCnt = -1;
    Extended v = 0;
    if (!EvalExpr(input, v, false)) {
        LogAdd("Err:" + std::string(WrongCharNumber) + " (" + input + ")");
    } else {
        const Extended limited = std::fmax(-CharNumberLimit, std::fmin(v, CharNumberLimit));
        UniAddChar::AddCharToFont(static_cast<int>(RoundHalfEven(limited)));
    }
    LogEnd(AddCharLog);
}

} // namespace

void QueueTextOps(Adresa Text, const std::vector<Adresa>& Owners, TOpsArray& Queue) {
    QueueMovedEntity(Text, false, Queue);
    for (Adresa g : Owners) {
        QueueMovedEntity(g, false, Queue);
    }
}

void DeleteEmptiedTexts(const std::vector<Adresa>& Texts) {
    for (std::size_t i = 0; i < Texts.size(); ++i) {
        LogAdd("Sys:Empty string, deleting text");
    }
    if (!Texts.empty()) {
        CamOpsEraseEntities(Texts);
        Glob.HighLightAdrArr.clear();
    }
}

bool TextSelectionSteps(const char* LogName) {
    if (TMainVars.ComCnt == 0) {
        LogStart(LogName);
        AskTexts();
        return false;
    }
    if (!SelectionStep()) {
        MainForm.ComLine2 = Prompt[SelectTextsPrompt];
        return false;
    }
    return true;
}

void ComStyle() {
    EditStyle(TextStyle, StyleLog);
}

void ComNewText() {
    switch (TMainVars.ComCnt) {
    case 0:
        ComBegin(NewTextLog, InsertPointPrompt, mmCross, mdCoord, true);
        break;
    case 1:
        InsertionPoint();
        break;
    default:
        NewTextMake();
        break;
    }
}

void ComEditText() {
    if (TextSelectionSteps(EditTextLog)) {
        EditSelectedTexts();
    }
}

void ComTextToPline() {
    if (TextSelectionSteps(TextToPlineLog)) {
        TextsToPlines();
    }
}

void ComAddChar() {
    if (TMainVars.ComCnt == 0) {
        LogStart(AddCharLog);
        AskNext(CharNumberPrompt, mmCross, mdNone);
        return;
    }
    AddChar();
}
