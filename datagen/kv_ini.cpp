// DATA/KV.INI, the game constants, written plain (first byte ";"). One
// line per distinct row name: a key is found by its first line.
#include <string>
#include <vector>

#include "writers.h"

namespace {

using Values = std::vector<int32_t>;

struct Text {
  std::vector<std::string> lines;
  void Section(const std::string& name) {
    lines.push_back("");
    lines.push_back("[" + name + "]");
  }
  void Row(const std::string& key, const Values& v) {
    std::string line = key + " = ";
    for (size_t i = 0; i < v.size(); i++) line += (i ? ", " : "") + std::to_string(v[i]);
    lines.push_back(line);
  }
};

// A repair costs a dollar for each StrengthPerDollar of strength put back
// and is refused below $50: at 25 a diner's month of wear (1500) can be
// paid for, and a house burning (below four tenths) always can.
void Globals(Text& t) {
  t.Section("GLOBAL");
  const std::pair<const char*, int32_t> globals[] = {
      {"DefaultTeam", 1},          {"ManRecoveryRate", 2},         {"HospitalRecoveryRate", 10},
      {"NMEBuildingEnergyLoss", 4}, {"ActualDamageStress", 20},    {"DamageStrainPercentage", 11},
      {"GardenStressRelief", 10},  {"BuildingSiteStress", 30},     {"RestockingStress", 15},
      {"MaxWorkforce", 40},        {"StrengthPerDollar", 25},       {"RepairsPerDay", 1250},
      {"RepairCostPerDay", 100},   {"FencePanelRepairCost", 50},   {"DamageDevaluation", 50},
      {"RentablePercentage", 80},  {"PavementPercentage", 20},     {"BankInterestRatePC100", 500},
      {"TaxInterestRatePC100", 1000}, {"CurtainProtectionPC", 50}, {"WorkPerResUnit", 20},
      {"EuphoriaLossPerDay", 1},   {"AttitudeLossPerDay", 1},      {"ExplosionStress", 200},
      {"PicketStress", 50},        {"IntimidateStress", 80},       {"AnnoyEstateStress", 40},
      {"PresenceStress", 30},      {"FloodDamage", 7500},           {"ArsonDamage", 10000},
      {"PolicePay", 500},          {"SellTimeToRemove", 30},       {"WorkerPurchaseCost", 1000},
      {"BirthSlowdownPC", 50},     {"UninfestCost", 500},          {"GasRepairCost", 300},
      {"TheftAmount", 2000},       {"EstateCostPerTile", 50},      {"TreeStressRelief", 5},
      {"KnockoutTime", 60},        {"BribeAmount", 1000},
  };
  for (const auto& [key, value] : globals) t.lines.push_back(std::string(key) + "=" + std::to_string(value));
  t.lines.push_back("BankManager=Mr Ledger");
}

// House kinds: HOUSES is price, price per extra cell, strength at home and
// abroad, age decay (a day's loss grows by it every 360 days of age: a
// first-level business loses 1/600 of its strength a day from its second
// month and twice that from its fourth, so an unrepaired one shows no flames
// after half a year), most decay a day, work per cell, upgrade base and per
// cell, size class (1: a computer team's plot gets no extra room) and fence
// class (the row of fences for a let house); MOREHOUSE is cement, brick,
// steel, team limit, margins, extra size, extra work, wealth, response delay
// (days), rent factor, waster share (the starting bribe level and the
// quality level too), police interest percent. Strengths stand well above
// one fallen neighbour's blast. A business's share stays small (4 to 6): a
// computer team pays its bribes on every house it lets, rented out or not.
//
// The police interest of a let house moves every 30 days by (its quality
// level - its bribe level) x the percent / 100 and a raid comes above 100000:
// a house that pays no bribe at all draws the police in about three years.
// A business's percent grows as its quality level is small, so that it
// draws them as fast as a house of quality 5 + 2 x its level would.
constexpr int32_t PoliceInterestPercent = 40000;

void Houses(Text& houses, Text& more) {
  houses.Section("HOUSES");
  more.Section("MOREHOUSE");
  // A yard takes none of the material it makes and no steel, so the three
  // can be built from the smallest starting stock, cement's first, and a
  // mission without a steel yard keeps its steel for the houses.
  const char* works[] = {"Cement", "Brick", "Steel"};
  const Values yardMaterials[] = {{0, 5, 0}, {5, 0, 0}, {5, 5, 0}};
  for (int32_t w = 0; w < 3; w++) {
    houses.Row(works[w], {10000, 200, 20000, 15000, 500, 50, 10, 0, 0, 1, 0});
    const Values& m = yardMaterials[w];
    more.Row(works[w], {m[0], m[1], m[2], 2, 1, 1, 3, 3, 300, 10, 2, 100, 10, PoliceInterestPercent});
  }
  // An upgrade pays the next level's whole price, so a level costs only 6000
  // more than the one below; level n takes n steel, so three third-level
  // houses, built up from the first, fit in the 20 steel a chapter without a
  // steel yard starts with. Level n takes 2n bricks and a special house 5, so
  // where no brick yard is on offer the first chapter's 25 bricks stretch to
  // a cement yard, a hospital, a gadget factory and two bars, one of them
  // raised a level.
  const char* trades[] = {"Diner", "Booze", "Knock", "Quack", "Under", "Hotel", "Films", "Paper", "Speak", "Horse"};
  for (int32_t g = 0; g < 10; g++) {
    for (int32_t l = 1; l <= 3; l++) {
      std::string name = std::string(trades[g]) + std::to_string(l);
      houses.Row(name, {8000 + 1500 * g + 6000 * (l - 1), 10 + 10 * l, 5000 + 10000 * l, 2500 + 7500 * l, 150,
                        50, 8 + 2 * l, 2000 * l, 20 * l, 0, l - 1});
      more.Row(name, {5 * l, 2 * l, l, 10, 1, 1, 4, 4, 200 * l, 10 * l, 2, 100 + 20 * l, 3 + l,
                      PoliceInterestPercent * (5 + 2 * l) / (3 + l)});
    }
  }
  struct Special {
    const char* name;
    int32_t price, htk, limit, quality, compact;  // compact: size class 1
  };
  const Special specials[] = {
      {"Gadget", 30000, 1000, 2, 15, 1},    {"Hospital", 50000, 2000, 1, 10, 0}, {"Cemetery", 20000, 1500, 1, 5, 0},
      {"Police", 50000, 3000, 1, 10, 0},    {"Prison", 50000, 3000, 1, 5, 0},    {"Hoods", 15000, 800, 3, 5, 1},
      {"Priest", 15000, 800, 3, 5, 1},      {"Ghost", 15000, 800, 3, 5, 1},      {"Hooker", 15000, 800, 3, 5, 1},
      {"Nutter", 15000, 800, 3, 5, 1},      {"Sabotr", 15000, 800, 3, 5, 1},     {"Homebase1", 40000, 3000, 1, 10, 0},
      {"Homebase2", 60000, 4000, 1, 15, 0}, {"Homebase3", 90000, 5000, 1, 20, 0}, {"TownHall", 100000, 8000, 1, 20, 0},
      {"Building", 0, 200, 64, 0, 0},
  };
  for (const Special& s : specials) {
    houses.Row(s.name, {s.price, 150, 25 * s.htk, 25 * s.htk * 3 / 4, 250, 25, 10, s.price / 10, 30, s.compact, 0});
    more.Row(s.name, {10, 5, 5, s.limit, 1, 1, 4, 4, 400, 20, 3, 100, s.quality, PoliceInterestPercent});
  }
}

// Tenant classes: TENANTS is three rents, most income, income factor (a
// house rented out pays 0.8 x 600 / 1000 of its value a month, so a new
// business pays back its price in two to four months),
// growth stress, stress limit, stress damage, social level, lease time,
// research condition; MORETENANTS is the special class and the cadet type.
// A house's wear strains its tenants by 11 for each hundredth of its
// strength lost (DamageStrainPercentage): they grow while the stress stays
// below 120, so a house repaired once a month (a diner loses at most 1500 of
// its 15000 strength in 30 days, a strain of 110) keeps them growing, and an
// unrepaired one stops them within three months, short of a first step. Left
// to wear, a diner on its least plot (the plot strains them by 130) passes
// the stress limit at two thirds of its strength and falls 70 a day (20 of
// it the strain's, 50 its age's); below four tenths its tenants may complain
// that it is falling down, and the complaints take 13 days to come round;
// once they have complained (a strain of 100 more) they leave below three
// tenths, 22 days on, so the complaint always comes first. On a standard
// plot they leave below a fifth, 47 days on; the strain alone drives them
// out only below a tenth.
void Tenants(Text& tenants, Text& more) {
  tenants.Section("TENANTS");
  more.Section("MORETENANTS");
  for (int32_t n = 1; n <= 5; n++) {
    for (const char* ab : {"A", "B"}) {
      std::string name = "Level" + std::to_string(n) + ab;
      int32_t b = ab[0] == 'B' ? 20 : 0;
      tenants.Row(name, {100 * n + b, 150 * n + b, 200 * n + b, 2000 + 2000 * n, 600, 120, 500, 20, n, 360, 0});
      more.Row(name, {0, n - 1});
    }
  }
  // A cousin pays no rent and stays until sent away: no lease runs out.
  for (const char* c : {"CousinA", "CousinB", "CousinC", "CousinD"}) {
    tenants.Row(c, {0, 0, 0, 0, 100, 5, 400, 125, 1, 0, 0});
    more.Row(c, {1, 9});
  }
  const char* others[] = {"Empty", "Cockroach", "ResTenant", "HQTenant", "Utilities", "Undesirable"};
  for (int32_t i = 0; i < 6; i++) {
    tenants.Row(others[i], {0, 0, 0, 0, 100, 0, 1000, 0, 0, 0, 0});
    more.Row(others[i], {i + 2, 9});
  }
}

// Tools: price, work rate, fatigue, force factor, reach, reach spread, blow interval.
void Tools(Text& t) {
  t.Section("TOOLS");
  struct Tool {
    const char* name;
    int32_t price, work, fatigue, force, reach, spread, blow;
  };
  const Tool tools[] = {
      {"Hands", 0, 50, 1, 1, 16, 8, 30},        {"Drill", 200, 150, 2, 1, 16, 8, 30},
      {"Jack", 300, 200, 3, 1, 16, 8, 30},       {"Hammer", 150, 100, 2, 2, 16, 8, 30},
      {"Spray", 250, 150, 2, 1, 24, 8, 30},      {"Rivet", 350, 200, 3, 1, 24, 8, 30},
      {"GKnife", 500, 0, 1, 3, 16, 8, 25},     {"GPistol", 1500, 0, 1, 5, 96, 32, 40},
      {"GShotgun", 2500, 0, 2, 8, 80, 24, 50}, {"GUzi", 4000, 0, 2, 6, 96, 32, 15},
      {"FixerTool", 800, 100, 1, 2, 16, 8, 30},  {"AutoTool", 1200, 250, 1, 2, 16, 8, 30},
      {"Tenant", 0, 50, 1, 1, 16, 8, 40},       {"Cousin", 0, 1, 1, 2, 16, 8, 35},
      {"Children", 0, 0, 1, 1, 12, 4, 45},     {"Bruto", 0, 0, 1, 6, 20, 8, 30},
      {"Priest", 0, 0, 1, 1, 16, 8, 40},       {"Sabot", 0, 0, 1, 4, 64, 16, 40},
      {"Ghost", 0, 0, 1, 2, 24, 8, 35},        {"Hood", 0, 0, 1, 3, 16, 8, 30},
      {"Hooker", 0, 0, 1, 1, 16, 8, 40},       {"Zombie", 0, 0, 1, 2, 16, 8, 45},
      {"Police", 0, 0, 1, 4, 64, 16, 20},      {"Cockroach", 0, 0, 1, 1, 8, 4, 50},
      {"Dog", 0, 0, 1, 2, 16, 8, 25},          {"Delivery", 0, 0, 1, 1, 16, 8, 60},
      {"Waster", 0, 0, 1, 1, 16, 8, 60},
  };
  for (const Tool& x : tools) t.Row(x.name, {x.price, x.work, x.fatigue, x.force, x.reach, x.spread, x.blow});
}

// Character types: strength, lives, force base, starting numbers (from
// mission 11, before it), limit, fit strength (set below), tired strength, move, slow move and
// slowed speeds, recoil time, experience of a man the game starts (the
// Gangsters' is also where the tool shop's weapon dials start), experience
// at creation, for work and for a defeat, aggressor weight. Experience runs
// from 0 to 100. A struck type's recoil time stays below the shortest gap
// between one man's blows (11 ticks, when he is struck back and swings again
// as soon as he stops reeling), so all his blows tell; only blows of
// several men close together are lost.
void Characters(Text& t) {
  t.Section("CHARACTERS");
  struct Char {
    const char* name;
    int32_t htk, lives, force, late, early, limit, low, speed, recoil, shop, startExp, workExp, killExp, weight;
  };
  const Char chars[] = {
      {"Worker", 100, 1, 2, 4, 2, 20, 30, 4, 10, 20, 20, 1, 5, 1},
      {"Fixer", 150, 1, 3, 2, 1, 15, 40, 4, 10, 0, 10, 1, 10, 2},
      {"Gangster", 200, 1, 5, 2, 1, 15, 60, 4, 10, 20, 20, 2, 20, 3},
      {"Cousin", 120, 1, 2, 0, 0, 10, 30, 4, 10, 0, 0, 1, 5, 1},
      {"TenantM", 80, 1, 1, 0, 0, 20, 20, 4, 10, 0, 0, 0, 2, 1},
      {"TenantF", 80, 1, 1, 0, 0, 20, 20, 4, 10, 0, 0, 0, 2, 1},
      {"Child1", 40, 1, 1, 0, 0, 10, 10, 4, 30, 0, 0, 0, 1, 1},
      {"Child2", 40, 1, 1, 0, 0, 10, 10, 4, 30, 0, 0, 0, 1, 1},
      {"Child3", 40, 1, 1, 0, 0, 10, 10, 4, 30, 0, 0, 0, 1, 1},
      {"Bruto", 300, 1, 6, 0, 0, 5, 80, 4, 10, 0, 30, 1, 25, 3},
      {"Priest", 150, 1, 2, 0, 0, 5, 40, 4, 10, 0, 10, 1, 10, 1},
      {"Sabot", 150, 1, 3, 0, 0, 5, 40, 4, 10, 0, 20, 1, 15, 2},
      {"Ghost", 150, 99, 2, 0, 0, 5, 40, 4, 20, 0, 10, 1, 10, 2},
      {"Hoods", 180, 1, 3, 0, 0, 5, 50, 4, 10, 0, 20, 1, 15, 2},
      {"Hooker", 120, 1, 1, 0, 0, 5, 30, 4, 10, 0, 10, 1, 10, 1},
      {"Zombie", 120, 1, 2, 0, 0, 20, 30, 2, 30, 0, 0, 0, 5, 1},
      {"Police", 300, 99, 5, 0, 0, 20, 60, 4, 10, 0, 40, 1, 30, 3},
      {"Cockroach", 10, 1, 1, 0, 0, 50, 2, 2, 10, 0, 0, 0, 1, 1},
      {"Dog", 80, 1, 2, 0, 0, 10, 20, 8, 10, 0, 0, 0, 5, 2},
      {"Delivery", 100, 99, 1, 0, 0, 10, 20, 4, 10, 0, 0, 0, 0, 1},
      {"Brazier", 1, 1, 1, 0, 0, 20, 0, 1, 30, 0, 0, 0, 0, 0},
      {"Bomb", 1, 1, 1, 0, 0, 20, 0, 1, 30, 0, 0, 0, 0, 0},
      {"Waster", 100, 1, 1, 0, 0, 10, 20, 4, 10, 0, 0, 0, 5, 1},
      {"Beacon", 1, 1, 1, 0, 0, 20, 0, 1, 30, 0, 0, 0, 0, 0},
      {"Bribe", 1, 1, 1, 0, 0, 20, 0, 1, 30, 0, 0, 0, 0, 0},
      {"Dummy", 1, 1, 1, 0, 0, 0, 0, 1, 30, 0, 0, 0, 0, 0},
  };
  for (const Char& c : chars) {
    int32_t slow = c.speed > 1 ? c.speed / 2 : 1;
    // A man walks at his speeds until he is tired (the fit strength is the tired one).
    const int32_t fit = c.low;
    t.Row(c.name, {c.htk, c.lives, c.force, c.late, c.early, c.limit, fit, c.low, c.speed, slow, 1, c.recoil, c.shop,
                   c.startExp, c.workExp, c.killExp, c.weight});
  }
}

// Fences: repair cost, build work, protection percent, stress, state.
void Fences(Text& t) {
  t.Section("FENCES");
  const char* names[] = {"Hedgerow", "Picket", "Panel",    "DryStone", "Monolith", "Brick",  "BrkHed", "Utility",
                         "Railings", "Privet", "Stone",    "Site",     "Construct", "Arched", "Grey",   "Electric",
                         "Beamed",   "Broken", "Posts",    "Kerb",     "Abode",    "FNC4",   "Cordon"};
  for (int32_t i = 0; i < 23; i++) {
    std::string n = names[i];
    if (n == "Broken")
      t.Row(n, {0, 0, 0, 20, 1});
    else if (n == "Cordon" || n == "Site" || n == "Construct")
      t.Row(n, {0, 0, 0, 0, 0});
    else
      t.Row(n, {20 + 5 * (i % 6), 40 + 10 * (i % 5), 40 + 6 * (i % 6), -(2 + i % 4), 0});
  }
}

void SmallTables(Text& t) {
  t.Section("RESOURCES");
  t.Row("Cement", {100, 20});
  t.Row("Brick", {120, 20});
  t.Row("Steel", {200, 20});

  t.Section("TEAMS");
  for (const char* team : {"Council", "Green", "Red", "Blue", "Yellow"}) t.Row(team, {1});

  // Undesirable kinds: least and most wait before an outing, outing act, value bound.
  t.Section("UNDESIRABLES");
  const char* kinds[] = {"Hoods", "Priest", "Ghosts", "Hooker", "Bruto", "Sabot", "Delivery"};
  for (int32_t i = 0; i < 7; i++) t.Row(kinds[i], {600 + 60 * i, 1800 + 60 * i, 0, 100});

  // Undesirable acts: cost and allowed uses.
  t.Section("UNDESACTIONS");
  const char* acts[] = {"Hood1Extort",   "Hood5Arson",   "Hood6Picket",     "Hood7Kidnap",  "Priest1Resource",
                        "Priest3Money",  "Priest5Free",  "Ghost1Haunt",     "Ghost2Possess", "Ghost3Zombie",
                        "Ghost4Invis",   "Hooker4Strip", "Hooker5Distract", "Hooker6Party", "Bruto1Destroy",
                        "Bruto2Rampage", "Bruto3Fence",  "Bruto5Dervish",   "Sabot2Bomb",   "Sabot3Flood",
                        "DeliverGoods",  "RandomAppear"};
  for (int32_t i = 0; i < 22; i++) t.Row(acts[i], {1000 + 250 * (i % 8), 3});

  // Cadets: starting value, step, maximum.
  t.Section("CADETS");
  for (const char* c : {"Tenant1", "Tenant2", "Tenant3", "Tenant4", "Tenant5"}) t.Row(c, {0, 10, 100});
  t.Row("Workers", {0, 20, 100});
  t.Row("Fixers", {0, 15, 100});
  t.Row("Gangsters", {0, 10, 100});
  t.Row("Rent", {0, 5, 100});
  t.Row("Invalid", {0, 1, 1});
}

// Products: make work, batch size, make cost, fitting percent, units per order, most per house.
// Fitting an indoor gadget in a house costs the fitting percent of the house
// kind's price: 400 in a first-level diner, 1000 to 1675 in a third-level business.
void Products(Text& t) {
  t.Section("PRODUCTS");
  struct Product {
    const char* name;
    int32_t work, batch, cost, fit, units, most;
  };
  const Product products[] = {
      {"DefaultDummy", 0, 1, 0, 0, 1, 0},   {"PineTree", 100, 4, 200, 5, 1, 8},
      {"AppleTree", 150, 4, 300, 5, 1, 8}, {"TubeSite", 800, 1, 2000, 5, 1, 1},
      {"Gas", 300, 2, 800, 5, 1, 1},       {"Computer", 500, 2, 1500, 5, 1, 1},
      {"Curtain", 100, 4, 200, 5, 1, 2},   {"Light", 150, 4, 300, 5, 1, 4},
      {"Generator", 600, 1, 1800, 5, 1, 1}, {"Medicine", 200, 4, 400, 5, 1, 2},
      {"Casher", 400, 2, 1000, 5, 1, 1},   {"Bed", 200, 4, 500, 5, 1, 2},
      {"TenantDIY", 150, 4, 300, 5, 1, 2}, {"MouseTrap", 50, 8, 100, 5, 1, 2},
      {"Trapdoor", 300, 2, 700, 5, 1, 2},  {"GhostGunk", 200, 4, 500, 5, 1, 2},
      {"Telephone", 150, 4, 300, 5, 1, 1}, {"SteelDoor", 400, 2, 900, 5, 1, 1},
      {"Safe", 500, 2, 1200, 5, 1, 1},     {"BurglarAlarm", 300, 2, 800, 5, 1, 1},
      {"DogKennel", 250, 2, 600, 5, 1, 1}, {"CafeMachine", 300, 2, 700, 5, 1, 1},
      {"Audio", 250, 2, 600, 5, 1, 1},     {"Pinhole", 200, 4, 500, 5, 1, 1},
  };
  for (const Product& p : products) t.Row(p.name, {p.work, p.batch, p.cost, p.fit, p.units, p.most});

  t.Section("DIFFICULTY");
  t.Row("Easy", {1});
  t.Row("Medium", {2});
  t.Row("Difficult", {3});
  t.Row("Demo", {1});
}

}  // namespace

void WriteGameConstants(const fs::path& root) {
  Text t;
  t.lines.push_back("; Game constants: balance values and the columns of the type tables.");
  Globals(t);
  Text more;
  Houses(t, more);
  t.lines.insert(t.lines.end(), more.lines.begin(), more.lines.end());
  Text moreTenants;
  Tenants(t, moreTenants);
  t.lines.insert(t.lines.end(), moreTenants.lines.begin(), moreTenants.lines.end());
  Tools(t);
  Characters(t);
  Fences(t);
  SmallTables(t);
  Products(t);
  WriteOut(root, "DATA/KV.INI", CrLfText(t.lines));
}
