// Housekeeping events of tax, police, materials, fatigue and the council's works.
#pragma once

void Chk_TaxPolice();
void Chk_BlockEdgeWorks();
void Chk_Resources();
void Chk_Fatigue();
void Chk_BlockVergeWorks();
void Chk_CouncilRepairs();
