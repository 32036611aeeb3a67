// The text commands: STYLE edits the style of new texts, TEXT places one text, EDITTEXT changes
// one or several texts through the text dialog, TEXTTOPLINE turns texts into polylines, ADDCHAR
// stores a character drawn on the Orig layer in the user font.
#pragma once

#include "cam/CamOp.h"
#include "model/Entity.h"

#include <vector>

// Queues every operation that machines the text (or a group holding it, Owners from the top
// level down) for regeneration.
void QueueTextOps(Adresa Text, const std::vector<Adresa>& Owners, TOpsArray& Queue);

// Deletes texts whose string became empty, through the delete service, so that no operation
// keeps a freed text; logs "Sys:Empty string, deleting text" for each.
void DeleteEmptiedTexts(const std::vector<Adresa>& Texts);

// Step 0 ("Sys:" + LogName + " Start", the prompt "Vyber texty>") and the selection step of the
// commands on selected texts; true when the selection is taken.
bool TextSelectionSteps(const char* LogName);

void ComStyle();
void ComNewText();
void ComEditText();
void ComTextToPline();
void ComAddChar();
void ComChangeTexts();
