// Housekeeping events of tax, police, materials, fatigue and the council's works.
#pragma once
#include <cstdint>

struct HBlk;

// Event 3: loan interest, tax interest and its warnings every 30 days, the
// police cases, the statistics every 90 days and the yearly accounts.
void Chk_TaxPolice();
// Event 4: the council's worker relays the frame line of each bought block.
void Chk_BlockEdgeWorks();
// Event 6: material capacities and demand; resource work turned into material.
void Chk_Resources();
// Event 7: walking speeds by strength; tired builders of human teams go home.
void Chk_Fatigue();
// Event 8: the council's worker relays a strip three cells deep round each block.
void Chk_BlockVergeWorks();
// Event 17: a council fixer sent to clear the houses handed to the council.
void Chk_CouncilRepairs();

// Days after the tax due date: the final demand from this day for 30 days,
// the end of the team's game from the limit on.
constexpr int32_t TaxWarningDay = 1800;
constexpr int32_t TaxLimitDay = 2160;
// The brushes of the edge and verge works.
constexpr int32_t EdgeBrush = 7;
constexpr int32_t VergeBrush = 9;

// Position pos of the edge works round the block: false past the last one;
// otherwise the cell and its tile, or cx -1 for a cell that is passed over.
bool EdgeWorksCell(const HBlk& b, int32_t pos, int32_t* cx, int32_t* cy, int32_t* tile);
// The same for the verge works' zig-zag strip outside the frame.
bool VergeWorksCell(const HBlk& b, int32_t pos, int32_t* cx, int32_t* cy, int32_t* tile);
