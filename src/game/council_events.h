// Housekeeping events of tax, police, materials, fatigue and the council's works.
#pragma once

// Event 3: loan interest, police cases, tax, the statistics samples and the yearly accounts.
void Chk_TaxPolice();
// Event 4: a council worker relays the pavement round each bought house block.
void Chk_BlockEdgeWorks();
// Event 6: the material capacities; resource work becomes material.
void Chk_Resources();
// Event 7: the working people's walking speed; exhausted builders go home.
void Chk_Fatigue();
// Event 8: a council worker relays the verge round each bought house block.
void Chk_BlockVergeWorks();
// Event 17: a council fixer goes to the houses the council must clear.
void Chk_CouncilRepairs();
