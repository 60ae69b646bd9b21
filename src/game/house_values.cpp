/*
 * Turns a house's record into money and strain figures: sale value, income, rent and stress.
 * CalcHouseStress stores StressTotal, and AdjustedRent scales the rent that SetRent stored by that
 * total, so stale stress gives a stale growth threshold. SetRent with class -1 is the path by
 * which occupant type and rent are written, and both ApplyRentSetting and ReplaceOccupant go
 * through it. Lookups tolerate kinds, classes and fences outside their tables, and sums are made
 * in 64 bits before Clamp narrows them.
 */
#include "game/house_values.h"

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/team_money.h"
#include "platform/game_constants.h"
#include "sim/characters.h"
#include "sim/script_data.h"
#include "world/chain_walks.h"
#include "world/fence_types.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/tenant_class_ids.h"

namespace {

constexpr uint32_t CountsForWealth = 0x4;
constexpr uint32_t StressFree = 0x100;
constexpr uint32_t Growing = 0x400;
constexpr uint32_t Restocking = 0x800;
// The same bit value as Growing, but tested in FLAGS2; the two words must not be mixed.
constexpr uint32_t SecondForm = 0x400;  // FLAGS2
constexpr uint32_t Worthless = 0x80000;  // FLAGS2

// Placed-object types whose installed count lowers stress and the quality asked.
constexpr int32_t PineTreeType = 1;
constexpr int32_t AppleTreeType = 3;
constexpr int32_t BedType = 17;

int32_t Clamp(int64_t v) { return ClampMoney(v); }

// A kind outside the table reads the last entry, so callers may use the reference unchecked.
const HouseKind& KindOf(const HOUSE* h) {
  return HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : HouseKindCount - 1];
}

const TenantClass* ClassAt(int32_t c) { return c >= 0 && c < TenantClassCount ? &TenantClasses[c] : nullptr; }

// The high four bits of the byte hold the installed count: 0x35 means 3 installed.
int32_t Installed(const HOUSE* h, int32_t type) { return h->ObjectBytes[type] >> 4; }

// Damage in hundredths of a percent; a house without strength counts as undamaged.
int64_t Damage(const HOUSE* h) {
  if (h->maxhtk <= 0) return 0;
  // 10000 is total damage; strength 75 of 100 gives 2500.
  return (int64_t(h->maxhtk) - h->HTK) * 10000 / h->maxhtk;
}

// The occupant types of the kinds, by line: the five business groups take the
// five tenant levels, the headquarters their Workers.
int32_t NaturalOccupantOf(int32_t kind) {
  // Each group is six consecutive kinds, so the sixth kind after HK_DINER1 begins level 1.
  // Reordering the kind ids would break this division.
  if (kind >= HK_DINER1 && kind <= HK_HORSE3) return (kind - HK_DINER1) / 6;
  if (kind >= HK_HOMEBASE1 && kind <= HK_HOMEBASE3) return OccWorkers;
  return -1;
}

}  // namespace

int32_t KindNaturalOccupant(int32_t kind) { return NaturalOccupantOf(kind); }

int32_t HouseValue(const HOUSE* h) {
  const HouseKind& k = KindOf(h);
  if (h->STATE < 2) return k.baseprice / 4;
  int64_t v;
  if (!(h->FLAGS & HF_LET)) {
    // The built price is the one a house is created with (its BaseValue),
    // not unitprice, which prices a plot's cells beyond the standard.
    v = k.baseprice / 4;
  } else {
    // Strength counts in whole hundreds, plus one so that the divisor stays positive for a weak
    // house. With BaseValue 1000, strength 4950 of 9900 gives 1000 * 50 / 100 = 500.
    int64_t below = h->maxhtk / 100 + 1;
    v = below > 0 ? int64_t(h->BaseValue) * (h->HTK / 100 + 1) / below : h->BaseValue;
    // Age adds value evenly up to double at 7200: 500 at age 3600 becomes 500 * 10800 / 7200 =
    // 750.
    int64_t age = int64_t(GameTime) - h->buildtime;
    if (age > 7200) age = 7200;
    v = v * (age + 7200) / 7200;
    if (h->FLAGS2 & Worthless) v = 0;
  }
  if (h->FLAGS & HF_SPOUT) v = -v;
  return Clamp(v);
}

int32_t CalcHouseIncome(HOUSE* h, int32_t tenantclass, int32_t* afterDamage, int32_t* rentable) {
  // Damage is in hundredths of a percent and the devaluation in percent, hence the divisor of a
  // million. Value 1000, damage 5000 and devaluation 50 lose 250.
  int64_t loss = int64_t(h->BaseValue) * Damage(h) * DamageDevaluation / 1000000;
  int64_t after = int64_t(h->BaseValue) - loss;
  int64_t r = after * RentablePercentage / 100;
  if (afterDamage) *afterDamage = Clamp(after);
  if (rentable) *rentable = Clamp(r);
  const TenantClass* c = ClassAt(tenantclass < 0 ? h->tenantclass : tenantclass);
  if (!c) return 0;
  int64_t v = r * c->IncomeFactor / 1000;
  // The cap comes before the kind's percentage, so a kind above 100 percent can still pay more
  // than MaxIncome.
  if (v > c->MaxIncome) v = c->MaxIncome;
  return Clamp(v * KindOf(h).incomepercent / 100);
}

int32_t SetRent(HOUSE* h, int32_t occupant, int32_t tenantclass) {
  bool storing = tenantclass < 0;
  const TenantClass* c = ClassAt(storing ? h->tenantclass : tenantclass);
  int64_t rent = 0;
  // The rent stays 0 for a rented-out house; AdjustedRent then returns 0 and the daily growth step
  // passes the house by.
  if (occupant == OccRentedOut) {
    if (storing) h->FLAGS &= ~Growing;
  } else {
    if (c)
      for (int32_t i = 0; i < 3; i++)
        if (c->OccupantTypes[i] == occupant) {
          rent = c->Rents[i];
          break;
        }
    // Each growth step raises the rent; past the 32-bit top it stays there.
    for (int32_t s = 0; s < h->GrowthSteps && rent != 0 && rent < INT32_MAX && rent > INT32_MIN; s++)
      rent = Clamp(rent * (int64_t(BirthSlowdownPC) + 100) / 100);
    if (storing) h->FLAGS |= Growing;
    // A class living in a kind not meant for it has four times the rent, and so a four times
    // longer growth threshold.
    if (c && NaturalOccupantOf(h->kind) != c->OccupantTypes[0]) rent *= 4;
  }
  int32_t r = Clamp(rent);
  if (storing) {
    h->OccupantType = occupant;
    h->OccupantRent = r;
    // Storing restarts the count toward the next growth step, even when type and rent come out
    // unchanged.
    h->GrowthCounter = 0;
  }
  return r;
}

// Calling this twice does not move the type further, as the upgraded type is kept, but each call
// restarts the growth counter through SetRent.
void ApplyRentSetting(HOUSE* h) {
  int32_t occupant = h->OccupantType;
  // Tenants turning out the class's usual occupant turn out its upgraded form.
  const TenantClass* c = ClassAt(h->tenantclass);
  if (c && occupant == c->OccupantTypes[0]) occupant = c->OccupantTypes[2];
  SetRent(h, occupant, -1);
}

int32_t AdjustedRent(const HOUSE* h) {
  int64_t r = h->OccupantRent;
  if (r == 0) return 0;
  int64_t s = h->StressTotal;
  // Positive stress stretches the rent up to double at 1000, negative stress shrinks it down to
  // half at -1000. A rent of 100 becomes 150 at stress 500 and 75 at -500.
  if (s >= 0) {
    if (s > 1000) s = 1000;
    r = r * (s + 1000) / 1000;
  } else {
    if (s < -1000) s = -1000;
    r = r * (s + 2000) / 2000;
  }
  if (h->GadgetCondition[BedType]) r = r * 700 / 1000;
  return Clamp(r);
}

void CalcHouseStress(HOUSE* h) {
  const HouseKind& k = KindOf(h);
  int32_t fence = h->fence >= 0 && h->fence < FenceTypeCount ? h->fence : -1;
  int64_t base = fence >= 0 ? FenceTypes[fence].columns[3] : 0;
  // The relief is given once, however many trees of either type stand there.
  if (Installed(h, PineTreeType) || Installed(h, AppleTreeType)) base -= TreeStressRelief;
  h->StressBase = Clamp(base);
  h->StressDamage = Clamp(Damage(h) * DamageStrainPercentage / 100);

  const TenantClass* mine = ClassAt(h->tenantclass);
  int32_t social = mine ? mine->SocialLevel : 0;
  int64_t cls = 0, neighbours = 0;
  for (HOUSE* n = FirstRingmate(h); n; n = NextRingmate(h, n)) {
    const TenantClass* theirs = ClassAt(n->tenantclass);
    // Only let neighbours of a higher social level count, each by the difference; lower ones never
    // offset them.
    if ((n->FLAGS & HF_LET) && theirs && theirs->SocialLevel > social) cls += theirs->SocialLevel - social;
    if ((n->FLAGS & CountsForWealth) && KindOf(n).wealth > k.wealth) neighbours += KindOf(n).wealth - k.wealth;
    if (n->STATE < 3) neighbours += BuildingSiteStress;
    if (n->FLAGS & Restocking) neighbours += RestockingStress;
  }
  h->StressClass = Clamp(cls);
  h->StressNeighbours = Clamp(neighbours);

  int64_t m = (h->Picket ? PicketStress : 0) + (h->Intimidate ? IntimidateStress : 0);
  if (h->hblk >= 0 && h->hblk < HBlkCount && (HBlkList[h->hblk].BlkFlags & 0x2)) m += AnnoyEstateStress;
  // Other teams' presence adds stress by the amount in teampresent; the owner's own is left out.
  for (int32_t t = 0; t < 5; t++)
    if (t != h->team) m += int64_t(PresenceStress) * h->teampresent[t];
  if (h->ComplaintKind >= 1) m += 100;
  h->StressMisc = Clamp(m);

  // The parts above are stored even for a stress-free house; only its total is forced to 0.
  if (h->FLAGS & StressFree) {
    h->StressTotal = 0;
    return;
  }
  int64_t total = int64_t(h->StressBase) + h->stress + h->StressDamage + h->StressClass + h->StressNeighbours +
                  h->Euphoria + h->StressMisc + h->Attitude;
  if (h->team >= 0 && h->team < TeamCount) total += TeamRecords[h->team].TeamStress;
  h->StressTotal = Clamp(total);
}

int32_t HouseQualityLevel(const HOUSE* h) {
  // Shifting by 3 and dropping the low bit gives twice the installed count, so an apple tree
  // weighs as two pines. Two of each make 6, held to 5, and a basequality of 8 falls to 3.
  int32_t a = Installed(h, PineTreeType) + ((h->ObjectBytes[AppleTreeType] >> 3) & ~1);
  int32_t q = KindOf(h).basequality - (a < 5 ? a : 5);
  return q < 0 ? 0 : q;
}

uint32_t CheckTenantClass(int32_t kind) {
  int32_t n = NaturalOccupantOf(kind);
  for (const TenantClass& c : TenantClasses)
    if (c.OccupantTypes[0] == n) return uint32_t(n);
  return OccNone;
}

void DiffAndMean(int32_t a, int32_t b, int32_t* diff, int32_t* mean) {
  if (diff) *diff = Clamp(int64_t(a) - b);
  // The shift rounds down rather than toward zero: -3 and 0 have the mean -2.
  if (mean) *mean = int32_t((int64_t(a) + b) >> 1);
}

uint32_t ReplaceOccupant(OPPN* p, HOUSE* house, int32_t force) {
  if (!p || !house) return 0;
  if (!force && house->tenantclass != TC_EMPTY) return 0;
  HOUSE* home = p->owner;
  if (home) {
    house->forename = home->forename;
    house->surname = home->surname;
    AddTenant(house, home->tenantclass, 1);
    int32_t type = home->OccupantType;
    if (const TenantClass* c = ClassAt(home->tenantclass)) {
      // The class's first and third occupant types are the plain and upgraded forms of the same
      // occupant, so the type is swapped when only one of the two houses has its second form.
      bool homeSecond = home->FLAGS2 & SecondForm, newSecond = house->FLAGS2 & SecondForm;
      if (homeSecond && !newSecond && type == c->OccupantTypes[2]) type = c->OccupantTypes[0];
      else if (!homeSecond && newSecond && type == c->OccupantTypes[0]) type = c->OccupantTypes[2];
    }
    SetRent(house, type, -1);
    house->changetime = home->changetime;
    house->GrowthSteps = home->GrowthSteps;
    house->Euphoria = home->Euphoria;
    house->Attitude = home->Attitude;
    house->LeaveCountdown = home->LeaveCountdown;
    house->RentTakings = home->RentTakings;
    house->reserved404 = home->reserved404;
    house->OccupantMisc = home->OccupantMisc;
    house->leavetime = home->leavetime;
    house->ComplaintTime = home->ComplaintTime;
    house->ComplaintKind = home->ComplaintKind;
    house->ComplaintHistory[0] = home->ComplaintHistory[0];
    house->ComplaintHistory[1] = home->ComplaintHistory[1];
    // The old house lets go of the character, and the character's owner moves on, before
    // RemoveTenant empties that house; otherwise the removal would still find the character tied
    // to it.
    home->HouseStatusText = 0;
    home->tenantOppn = nullptr;
    p->owner = house;
    house->tenantOppn = p;
    RemoveTenant(home, EmptyScript2, 0);
  } else {
    house->forename = p->forename;
    house->surname = p->surname;
    AddTenant(house, p->oldtentype, 1);
    p->owner = house;
    house->tenantOppn = p;
  }
  return 1;
}
