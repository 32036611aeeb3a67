// What the surface operation dialog holds between its showings: the values of its controls, its
// unit variables (the operation layer and tool), its checks on OK, the reading of a surfacing
// run's parameters from it or from a stored operation, and the hook that shows it.
#pragma once

#include "cam/ContourDgState.h"
#include "model/Types.h"
#include "tools/ToolRec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TCamOp;

struct TSurfaceDgCtl {
    bool RBtnInside = false;
    bool RbtnEdge = true;
    bool RbtnOutside = false;
    std::string EditDistOver = "0";
    std::string EditPresahSraf = "0";
    bool RBtnSousledne = true; // else RBtnNesousledne
    bool RbtnAlongX = true;    // else RbtnAlongY
    std::string EditDepth = "1";
    std::string EditFeed = "1";
    std::string EditOpSurfName;
    TPlungeDgCtl Plunge;
};

struct TSurfaceDgVars {
    int SurfaceLa = 1;
    int SurfaceTID = -1;
    int SurfaceOrigLa = 1;
    std::string DistOverText = "0"; // kept while the distance field is disabled
};

extern TSurfaceDgCtl SurfaceCtl;
extern TSurfaceDgVars SurfaceVars;

void ResetSurfaceDg();

extern const std::string StrSurfacePrefix;

// "Povrch" and one more than the surfacing operations in the list.
std::string NewSurfaceName();

// The edge mode of the buttons: 0 inside, 1 on the edge, 2 outside.
std::uint8_t EdgeModeOf(const TSurfaceDgCtl& c);

// The dialog's validation on OK (every check runs; true when none failed).
bool CheckSurfaceDgParam(const TSurfaceDgCtl& c);

// Everything one surfacing run needs, from the dialog or from the stored operation.
struct TSurfaceParams {
    std::string Name;
    int La = 1;
    std::uint8_t EdgeMode = 1;
    bool Sousledne = true;
    Extended Depth = 1;
    Extended DistOver = 0; // 0 on the edge
    Extended Presah = 0;
    Extended Angle = 0; // 0 along X, pi/2 along Y
};

TSurfaceParams SurfaceParamsFromOp(const TCamOp& op);

// Reads the run's parameters from the controls as the generator does after the dialog: every
// unreadable field logs its line and adds its message to Errors.
void SurfaceParamsFromDg(const TSurfaceDgCtl& c, const TSurfaceDgVars& v, TSurfaceParams& p,
                         std::vector<std::string>& Errors);

// The stroke angle along Y, with the single-precision accuracy the operation keeps.
Extended AlongYAngle();

// Loads a surfacing operation into the dialog's controls and variables.
void SurfaceOpToDg(const TCamOp& op);

using TSurfaceDgShow = std::function<int()>;
void SetSurfaceDgShow(TSurfaceDgShow show);
int ShowSurfaceDialog();
