// The polyline editing commands: fillets and chamfers, offsets, the restructuring commands, the
// clean-up filter, and break, trim and extend. Each is a step procedure of the dispatcher and
// keeps the CAM operations' links true through the edit address table.
#pragma once

// FILLETONE / CHAMFERONE and FILLETALL / CHAMFERALL; FILLETOFFS rounds by three offsets.
void ComFillerOne(bool Chamfer);
void ComFilletAll(bool Chamfer);
void ComFilletOffs();

void ComOffset();

void ComExplode();
void ComJoin();
void ComWeld();
void ComDivide();
void ComChangeDir();
void ComChangeStart();

void ComFiltr();

void ComBreak();
void ComTrim();
void ComExtend();
