#include "cam/CamOp.h"

#include <algorithm>
#include <cassert>

#include "model/Global.h"
#include "model/UniLog.h"

void CamOpAddChild(TEntityRec* adr, int opNum) {
    if (adr == nullptr || opNum < 0) {
        return;
    }
    assert(opNum < CamOpCapacity);
    TCamOp& op = TOpList.Cam[opNum];
    const std::string adrText = AdrText(adr);
    LogAdd("Ops:Adding child (Adr:" + adrText + ", OpNum:" + std::to_string(opNum) +
           ", OpName:" + op.Name + ")");
    const auto known = op.Childs.begin() + std::min<std::size_t>(op.ChilCnt, op.Childs.size());
    if (std::find(op.Childs.begin(), known, adr) != known) {
        LogAdd("Ops:Child:" + adrText + " already exist in OpNum:" + std::to_string(opNum) +
               ", exit");
        return;
    }
    op.Childs.resize(op.ChilCnt);
    op.Childs.push_back(adr);
    ++op.ChilCnt;
}
