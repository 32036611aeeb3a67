/*
 * Holds the export options and logs the opening, OK and closing of their dialog; the form stores
 * its check boxes in DxfOutDialog before the last two.
 */
#include "formats/DxfOut.h"

#include "model/UniLog.h"

#include <string>

TDxfOutState DxfOutDialog;

void DxfOutDgShow() {
    LogAdd("Sys:DxfOutDg Open");
}

void DxfOutDgOk() {
    LogAdd("Usr:ok");
}

void DxfOutDgClose() {
    const TDxfOutState& s = DxfOutDialog;
    // Starting with a std::string makes each + a concatenation, since two character pointers
    // cannot be added.
    LogAdd(std::string("Sys:DxfOutDg Close (") +
           (s.ChBoxPlineWidth ? "WidthBylayer:true" : "WidthBylayer:false") +
           (s.ChBoxExplodeText ? ", FontsToPoly:true" : ", FontsToPoly:false") +
           (s.ChBoxToInch ? ", Units:inch" : " Units:mm") + ")");
}
