// The debug panel of a program started with "debug": the view's layout values on a click, the
// mouse pixel position, the selected count and the memos' enabled state.
#pragma once

// A click on the panel: shows the layout values, then resizes and repaints the form.
void PanelDebugClick();
// The mouse over the panel: its pixel position TMainVars.NewPosPix, in debug mode only.
void PanelDebugMouseMove();
// "CntSel": counts the selected entities and shows the count.
void SbtnCntSelClick();
// "Enab": inverts whether both debug memos take input; the form's cursor becomes the default.
void SpeedButton4Click();
