// A CAM operation of the operation list and the routines that link entities to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TEntityRec;

constexpr int CamOpCapacity = 100;

struct TCamOp {
    std::string Name;
    std::uint8_t Status = 0;
    std::vector<TEntityRec*> Parents;
    int ParCnt = 0;
    std::vector<TEntityRec*> Childs;
    int ChilCnt = 0;
};

// Appends adr to the children of operation opNum unless it is already one of them.
void CamOpAddChild(TEntityRec* adr, int opNum);
