/*
 * Puts the program's small questions through one shared table of hooks and turns each answer into
 * a plain result. With a hook empty, the yes/no and save questions fall back to a Ui message box,
 * while the layer and operation choices end as if cancelled. Typed layers and chosen rows are
 * range-checked before they are passed on. The contact reader stands apart and uses no hook.
 */
#include "mainwin/SmallDlgs.h"

#include "cam/CamOp.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "platform/Ui.h"
#include "tools/ToolSection.h"

#include <cmath>

namespace {

constexpr int MsgWrongLayer = 30;  // "Špatná hladina"
constexpr int MsgSaveQuestion = 8; // "Uložit soubor ?"
constexpr int FirstToolLayer = 1;
constexpr int LastToolLayer = 64;

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    // For "  ab " first is 2 and the last kept position 3, so the length is 3 - 2 + 1 = 2.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

TSmallDialogs& SmallDialogs() {
    static TSmallDialogs dialogs;
    return dialogs;
}

bool ConfirmQuestion(const std::string& Question) {
    if (SmallDialogs().Confirm) {
        // The form answers yes with mrOk, the message box below with mrYes.
        return SmallDialogs().Confirm(Question) == mrOk;
    }
    return TheUi().MessageDlg(Question, DlgType::Confirmation, DlgButtons::YesNo) == mrYes;
}

// A value of 12 returns 12; 2.5, 0 and 65 return 0.
int CopyFromLayerNumber(const std::string& Text) {
    Extended v = 0;
    if (!EvalExpr(Text, v, false) || !std::isfinite(static_cast<double>(v))) {
        return 0;
    }
    // The number indexes the tool table: a fraction or anything outside it names no tool.
    if (v != std::floor(v) || v < FirstToolLayer || v > LastToolLayer) {
        return 0;
    }
    return static_cast<int>(v);
}

int AskCopyFromLayer() {
    std::string text;
    if (!SmallDialogs().CopyFromTool || SmallDialogs().CopyFromTool(text) != mrOk) {
        return 0;
    }
    const int layer = CopyFromLayerNumber(text);
    // Layers start at 1, so 0 here can only mean rejected text; a cancel has already returned
    // without a message.
    if (layer == 0) {
        TheUi().ShowMessage(Msg[MsgWrongLayer]);
    }
    return layer;
}

int EndQuestion() {
    if (SmallDialogs().End) {
        return SmallDialogs().End();
    }
    switch (
        TheUi().MessageDlg(Msg[MsgSaveQuestion], DlgType::Confirmation, DlgButtons::YesNoCancel)) {
    case mrYes:
        return mrYes;
    case mrNo:
        return mrNo;
    // Any answer but yes or no keeps the program open.
    default:
        return mrRetry;
    }
}

bool ChooseCamOp(const std::vector<int>& Ops) {
    if (!SmallDialogs().SelOps || Ops.empty()) {
        return false;
    }
    // Stays -1 if the form sets no row, which the range check below refuses.
    int chosen = -1;
    if (SmallDialogs().SelOps(Ops, chosen) != mrOk || chosen < 0 ||
        chosen >= static_cast<int>(Ops.size())) {
        return false;
    }
    TOpList.Index = Ops[static_cast<std::size_t>(chosen)];
    return true;
}

TContactInfo ReadContactInfo(const std::string& FileName) {
    TContactInfo info;
    TFileLines lines;
    if (!LoadFileLines(FileName, lines)) {
        return info;
    }
    std::string key;
    std::string value;
    for (const std::string& line : lines) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            key = Trimmed(line);
        } else {
            // Only the first "=" splits the line; later ones belong to the value.
            key = Trimmed(line.substr(0, eq));
            value = Trimmed(line.substr(eq + 1));
        }
        // A repeated key overwrites the earlier value.
        if (key == "Email") {
            info.Email = value;
        } else if (key == "Phone") {
            info.Phone = value;
        }
    }
    return info;
}
