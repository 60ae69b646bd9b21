// KV.INI read into the tables the game uses, on a copy of the generated tree.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "game/game_tables.h"
#include "game/game_state.h"
#include "game_tree.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/scramble.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/tool_types.h"
#include "sim/undes_acts.h"
#include "support/fatal_catch.h"
#include "ui/gadget_screens.h"
#include "world/fence_types.h"
#include "world/house_kinds.h"
#include "world/spfx_codes.h"
#include "world/spfx_types.h"
#include "world/team_ids.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"

namespace {

// Relative to the root of the copied tree. The expected error messages below contain this same
// path, so the two must change together.
const std::string Kv = "DATA/KV.INI";

// The first line of every key of every section, split into its items: the
// test's own reading of the file.
using Parsed = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

// Expects a well-formed file: a key line needs its '=', and each item needs a character other than
// a blank, because substr throws when find_first_not_of finds nothing. "Steel = 200, 20" under
// [RESOURCES] becomes out["RESOURCES"]["Steel"] = {"200", "20"}.
Parsed ParseKv(const std::string& text) {
  Parsed out;
  std::string section;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // getline splits at the line feed only, so a carriage return would stay on the last item and
    // spoil the text comparison of BankManager. Files without carriage returns pass through
    // unchanged.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // In "[HOUSES]" the closing bracket is at index 7, so 6 characters are taken from index 1.
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    size_t eq = line.find('=');
    // The key ends at the first blank or '=', which covers both spellings in the file:
    // "DefaultTeam=1" and "Steel = 200, 20".
    std::string key = line.substr(0, line.find_first_of(" =")), rest = line.substr(eq + 1);
    if (out[section].count(key)) continue;
    std::vector<std::string> items;
    std::istringstream list(rest);
    std::string item;
    while (std::getline(list, item, ',')) items.push_back(item.substr(item.find_first_not_of(' ')));
    out[section][key] = items;
  }
  return out;
}

// stoi throws on an item that does not begin with a number and ignores what follows the digits. It
// is therefore laxer than the game's reader, which refuses "2x", and serves only for files that
// ReadKVFile has accepted.
std::vector<int32_t> Numbers(const std::vector<std::string>& items) {
  std::vector<int32_t> v;
  for (const std::string& s : items) v.push_back(std::stoi(s));
  return v;
}

// Each section, the row names of its table and the fields a row fills, by field name.
struct TableView {
  const char* section;
  int32_t rows;
  std::function<std::string(int32_t)> name;
  // The fields must come in the order of the file's columns, since they are compared by position.
  // Their count also decides how many items of the line are compared.
  std::function<std::vector<int32_t>(int32_t)> fields;
};

// HOUSES and MOREHOUSE fill different fields of the same HouseKinds rows, and TENANTS and
// MORETENANTS do so for TenantClasses. The functions look into the global tables when they are
// called, so a view shows whatever the last ReadKVFile left there. A new column in a table needs
// its field added here, or it goes unchecked.
std::vector<TableView> Views() {
  return {
      {"HOUSES", HouseKindCount, [](int32_t i) { return HouseKinds[i].name; },
       [](int32_t i) {
         const HouseKind& h = HouseKinds[i];
         return std::vector<int32_t>{h.baseprice, h.unitprice, h.htkown,      h.htkforeign, h.decayrate,
                                     h.maxdecay,  h.workpercell, h.upgradebase, h.upgradeunit, h.sizeclass,
                                     h.fenceclass};
       }},
      {"MOREHOUSE", HouseKindCount, [](int32_t i) { return HouseKinds[i].name; },
       [](int32_t i) {
         const HouseKind& h = HouseKinds[i];
         return std::vector<int32_t>{h.materials[0], h.materials[1], h.materials[2], h.teamlimit, h.marginx,
                                     h.marginy,      h.extrax,       h.extray,       h.workextra, h.wealth,
                                     h.responsedelay, h.rentfactor,  h.wastershare,  h.policeinterestpct};
       }},
      {"TENANTS", TenantClassCount, [](int32_t i) { return TenantClasses[i].name; },
       [](int32_t i) {
         const TenantClass& t = TenantClasses[i];
         return std::vector<int32_t>{t.Rents[0],   t.Rents[1],     t.Rents[2],      t.MaxIncome,
                                     t.IncomeFactor, t.GrowthStress, t.StressLimit, t.StressDamage,
                                     t.SocialLevel, t.LeaseTime,    t.ResearchCondition};
       }},
      {"MORETENANTS", TenantClassCount, [](int32_t i) { return TenantClasses[i].name; },
       [](int32_t i) { return std::vector<int32_t>{TenantClasses[i].SpecialClass, TenantClasses[i].CadetType}; }},
      {"TOOLS", ToolTypeCount, [](int32_t i) { return ToolTypes[i].name; },
       [](int32_t i) {
         const ToolType& t = ToolTypes[i];
         return std::vector<int32_t>{t.price, t.WorkRate, t.Fatigue, t.forceFactor, t.reach, t.reachSpread,
                                     t.blowInterval};
       }},
      {"CHARACTERS", CharTypeCount, [](int32_t i) { return CharTypes[i].name; },
       [](int32_t i) {
         const CharType& c = CharTypes[i];
         return std::vector<int32_t>{c.maxHtk,          c.lives,          c.forceBase,       c.startFrom11,
                                     c.startBelow11,    c.limit,          c.FitStrength,        c.lowHtk,
                                     c.moveSpeed,       c.slowMoveSpeed,  c.slowSpeed,       c.recoilTime,
                                     c.value32,         c.startExperience, c.workExperience, c.killExperience,
                                     c.aggressorWeight};
       }},
      {"FENCES", FenceTypeCount, [](int32_t i) { return FenceTypes[i].name; },
       [](int32_t i) {
         const int32_t* c = FenceTypes[i].columns;
         return std::vector<int32_t>(c, c + 5);
       }},
      {"RESOURCES", ResourceTypeCount, [](int32_t i) { return ResourceTypes[i].name; },
       [](int32_t i) { return std::vector<int32_t>{ResourceTypes[i].values[0], ResourceTypes[i].values[1]}; }},
      {"UNDESIRABLES", UndesTypeCount, [](int32_t i) { return UndesTypes[i].name; },
       [](int32_t i) {
         const int32_t* v = UndesTypes[i].values;
         return std::vector<int32_t>(v, v + 4);
       }},
      {"UNDESACTIONS", UndesActCount, [](int32_t i) { return UndesActs[i].name; },
       [](int32_t i) { return std::vector<int32_t>{UndesActs[i].values[0], UndesActs[i].values[1]}; }},
      {"CADETS", CadetTypeCount, [](int32_t i) { return CadetTypes[i].name; },
       [](int32_t i) { return std::vector<int32_t>{CadetTypes[i].start, CadetTypes[i].step, CadetTypes[i].max}; }},
      {"PRODUCTS", ProductTypeCount, [](int32_t i) { return ProductTypes[i].name; },
       [](int32_t i) {
         // The six values are those of the file's line. The row's spfxrow is worked out from its
         // spfxcode instead, and LinksWithTheItemTypes checks it.
         const int32_t* v = ProductTypes[i].values;
         return std::vector<int32_t>(v, v + 6);
       }},
      {"DIFFICULTY", DifficultyCount, [](int32_t i) { return DifficultyDefs[i].name; },
       [](int32_t i) { return std::vector<int32_t>{DifficultyDefs[i].words[15]}; }},
  };
}

class GameConstants : public GameTree {
 protected:
  void SetUp() override {
    // The copied tree has to be in place before the paths are set up, as every test reads and
    // edits that copy.
    GameTree::SetUp();
    InitPaths();
  }
  // Compares the tables in memory with the file as it is on disk now, so ReadKVFile must have run
  // and the file must be plain text. A failed ASSERT leaves this function only; the calling test
  // goes on.
  void CheckAgainstFile() {
    Parsed file = ParseKv(Read(Kv));
    for (const TableView& v : Views()) {
      for (int32_t r = 0; r < v.rows; r++) {
        std::string name = v.name(r);
        ASSERT_TRUE(file[v.section].count(name)) << v.section << " " << name;
        std::vector<int32_t> want = Numbers(file[v.section][name]);
        // Extra items on a line are cut off. A line that is too short is filled up with zeros, so
        // it differs from the table only where the table holds something else.
        want.resize(v.fields(r).size());
        EXPECT_EQ(v.fields(r), want) << v.section << " " << name;
      }
    }
    for (const GlobalKey& g : GlobalKeys) {
      // This key is checked through MyTeam after the loop, because it selects the player's team.
      // The other keys are compared as one whole number each.
      if (std::string(g.key) != "DefaultTeam") {
        EXPECT_EQ(*g.value, std::stoi(file["GLOBAL"][g.key][0])) << g.key;
      }
    }
    EXPECT_EQ(MyTeam, std::stoi(file["GLOBAL"]["DefaultTeam"][0]));
    EXPECT_EQ(std::string(BankManager), file["GLOBAL"]["BankManager"][0]);
  }
};

TEST_F(GameConstants, GeneratedFileFillsEveryTable) {
  ReadKVFile();
  CheckAgainstFile();
  EXPECT_EQ(ScrambleKey(0) != 0, true);
  // Rows that share a name take the first line of that name.
  EXPECT_EQ(TenantClasses[TC_UNDESIRABLE].MaxIncome, TenantClasses[TC_COUNT - 1].MaxIncome);
  EXPECT_EQ(CharTypes[ctTenantM].maxHtk, CharTypes[ctTenantM2].maxHtk);
  EXPECT_EQ(ProductTypes[PROD_NONE].values[2], ProductTypes[PROD_COUNT - 1].values[2]);
}

// A man starts (made by the game, or by the map's set-up) within the
// experience a man can reach, and a new Gangster has only the knife: the
// dials of the other weapons start from his experience.
TEST_F(GameConstants, EveryTypeStartsWithinTheExperienceRange) {
  ReadKVFile();
  for (int32_t t = 0; t < CharTypeCount; t++) {
    const CharType& c = CharTypes[t];
    SCOPED_TRACE(c.name);
    // These are the two experiences a man may begin with, and both are held to the same limits.
    for (int32_t start : {c.value32, c.startExperience}) {
      EXPECT_GE(start, 0);
      EXPECT_LE(start, ExperienceMax);
    }
  }
  // The mask is a global that another test may have set; with it cleared, the counts below depend
  // on the experience alone.
  CheatMask = 0;
  EXPECT_EQ(OpenWeaponTools(CharTypes[ctGangster].value32), 1);
  EXPECT_EQ(OpenWeaponTools(CharTypes[ctGangster].startExperience), 1);
}

TEST_F(GameConstants, ScrambledFileReadsTheSame) {
  std::string text = Read(Kv);
  // Scrambling works in place and undoes itself: the second call below, with the same start of 0,
  // gives the plain text back.
  ScrambleBytes(text.data(), text.size(), 0);
  // Stops the test if the first byte still opens a plain comment line, since reading an
  // unscrambled file would prove nothing.
  ASSERT_NE(text[0], ';');
  Write(Kv, text);
  ReadKVFile();
  ScrambleBytes(text.data(), text.size(), 0);
  Write(Kv, text);  // plain again for the comparison, which reads the file itself
  CheckAgainstFile();
}

TEST_F(GameConstants, LineFeedFileReadsTheSame) {
  std::string text = Read(Kv);
  // Removes every carriage return, not just those at line ends. CheckAgainstFile then reads this
  // same changed file, which ParseKv splits in the same way.
  std::erase(text, '\r');
  Write(Kv, text);
  ReadKVFile();
  CheckAgainstFile();
}

TEST_F(GameConstants, ExtraValuesAreIgnored) {
  Edit(Kv, "Rent = 0, 5, 100", "Rent = 0, 5, 100, 77, 88");
  ReadKVFile();
  // Row 8 is Rent, and its third value is still 100. Row 9 still starts at 0, so the added 77 and
  // 88 have not run over into the next row.
  EXPECT_EQ(CadetTypes[8].max, 100);
  EXPECT_EQ(CadetTypes[9].start, 0);
}

TEST_F(GameConstants, TeamsAndDefaultTeam) {
  // A team outside 0 .. 4 would index past the team records: it is refused.
  struct Case {
    // The team has a narrower range than the other global numbers: 5 and 7 are refused here,
    // though the general limit is 10000000.
    int32_t defaultTeam, myTeam;  // myTeam -1: refused
  } cases[] = {{7, -1}, {3, 3}, {5, -1}, {-1, -1}, {0, 0}, {4, 4}};
  const std::string good = Read(Kv);
  for (const Case& c : cases) {
    Write(Kv, good);
    Edit(Kv, "DefaultTeam=1", "DefaultTeam=" + std::to_string(c.defaultTeam));
    // Red and Council are switched off in the file, so the checks below can tell a value taken
    // from the file from one that the reader sets itself.
    Edit(Kv, "Red = 1", "Red = 0");
    Edit(Kv, "Council = 1", "Council = 0");
    if (c.myTeam < 0) {
      EXPECT_EQ(FatalTextOf([] { ReadKVFile(); }),
                "Error during reading variables for DefaultTeam: DATA/KV.INI [GLOBAL] DefaultTeam=" +
                    std::to_string(c.defaultTeam) + " is outside 0 to 4; run tools/play again to write the data set anew");
      continue;
    }
    ReadKVFile();
    EXPECT_EQ(MyTeam, c.myTeam) << c.defaultTeam;
    // The chosen team takes part and is played by a person.
    EXPECT_EQ(TeamInfo[MyTeam].Active, 1);
    EXPECT_EQ(TeamInfo[MyTeam].Computer, 0);
    // The council is active and run by the computer although its line now says 0, unless the
    // player has it.
    if (MyTeam != TEAM_COUNCIL) {
      EXPECT_EQ(TeamInfo[TEAM_COUNCIL].Active, 1);
      EXPECT_EQ(TeamInfo[TEAM_COUNCIL].Computer, 1);
    }
    for (int32_t t = TEAM_GREEN; t < TeamCount; t++) {
      if (t == MyTeam) continue;
      // For the remaining teams one number stands for both fields: a team that is on is played by
      // the computer. With DefaultTeam=3, for instance, every team but 3 is compared this way, and
      // only Red is expected to be 0.
      int32_t active = t == TEAM_RED ? 0 : 1;
      EXPECT_EQ(TeamInfo[t].Active, active) << t;
      EXPECT_EQ(TeamInfo[t].Computer, active) << t;
    }
  }
}

// Values that are no number, or lie outside their range: refused with the
// file, the section, the key, the value and the range.
TEST_F(GameConstants, WrongValuesAreRefusedWithTheirPlace) {
  struct Case {
    // The text is the middle of the message, between the fixed opening and the advice. Values of a
    // list are counted from 1, so the 2x of Steel is value 2. The KnockoutTime of 6O ends in a
    // letter, which shows that a number must fill the whole value.
    std::string from, to, text;
  } cases[] = {
      {"ManRecoveryRate=2", "ManRecoveryRate=abc", "ManRecoveryRate: DATA/KV.INI [GLOBAL] ManRecoveryRate=abc is not a number"},
      {"MaxWorkforce=40", "MaxWorkforce=-5", "MaxWorkforce: DATA/KV.INI [GLOBAL] MaxWorkforce=-5 is outside 0 to 10000000"},
      {"KnockoutTime=60", "KnockoutTime=6O", "KnockoutTime: DATA/KV.INI [GLOBAL] KnockoutTime=6O is not a number"},
      {"KnockoutTime=60", "KnockoutTime=99999999", "KnockoutTime: DATA/KV.INI [GLOBAL] KnockoutTime=99999999 is outside 0 to 10000000"},
      {"Steel = 200, 20", "Steel = 200, 2x", "Steel: DATA/KV.INI [RESOURCES] Steel value 2 \"2x\" is not a number"},
      {"Hands = 0, 50, 1, 1, 16, 8, 30", "Hands = 0, 50, 1, 1, 0xZ, 8, 30", "Hands: DATA/KV.INI [TOOLS] Hands value 5 \"0xZ\" is not a number"},
  };
  const std::string good = Read(Kv);
  for (const Case& c : cases) {
    // Edit changes the file on disk, so each round starts again from the good text. Otherwise the
    // damage of an earlier case would remain and could be the one reported.
    Write(Kv, good);
    Edit(Kv, c.from, c.to);
    EXPECT_EQ(FatalTextOf([] { ReadKVFile(); }), "Error during reading variables for " + c.text +
                                                     "; run tools/play again to write the data set anew")
        << c.to;
  }
  Write(Kv, good);
  ReadKVFile();  // the data set's own file reads
}

TEST_F(GameConstants, ZeroSpeedsAndForcesBecomeOne) {
  // Counted by the CHARACTERS columns in Views, the zeros replace the third value (forceBase, was
  // 2) and the ninth to eleventh (moveSpeed 4, slowMoveSpeed 2, slowSpeed 1).
  Edit(Kv, "Worker = 100, 1, 2, 4, 2, 20, 30, 30, 4, 2, 1,", "Worker = 100, 1, 0, 4, 2, 20, 30, 30, 0, 0, 0,");
  // The fourth TOOLS column is forceFactor, which goes from 6 to 0 here.
  Edit(Kv, "GUzi = 4000, 0, 2, 6,", "GUzi = 4000, 0, 2, 0,");
  ReadKVFile();
  EXPECT_EQ(CharTypes[ctWorker].forceBase, 1);
  EXPECT_EQ(CharTypes[ctWorker].moveSpeed, 1);
  EXPECT_EQ(CharTypes[ctWorker].slowMoveSpeed, 1);
  EXPECT_EQ(CharTypes[ctWorker].slowSpeed, 1);
  // The neighbouring values keep what the file says, so only the zeros were raised.
  EXPECT_EQ(CharTypes[ctWorker].maxHtk, 100);
  EXPECT_EQ(ToolTypes[TOOL_GUZI].forceFactor, 1);
  EXPECT_EQ(ToolTypes[TOOL_GUZI].reach, 96);
}

TEST_F(GameConstants, MissingNamesAndShortRowsAreFatal) {
  const std::string good = Read(Kv);
  struct Case {
    // The name is what the message must blame: the section when its heading is gone, otherwise the
    // key or row. The cases cover a lost heading, a lost key, a key with no value, a row with too
    // few values and a gap inside a row, as in "1, , 16".
    std::string from, to, name;
  } cases[] = {
      {"[GLOBAL]", "[GLOBALS]", "GLOBAL"},
      {"DefaultTeam=1\r\n", "", "DefaultTeam"},
      {"KnockoutTime=60\r\n", "", "KnockoutTime"},
      {"BribeAmount=1000", "BribeAmount=", "BribeAmount"},
      {"BankManager=Mr Ledger\r\n", "", "BankManager"},
      {"[HOUSES]", "[HOUSE]", "HOUSES"},
      {"Building = ", "Bilding = ", "Building"},
      {"[MOREHOUSE]", "[MORE]", "MOREHOUSE"},
      {"Undesirable = 0, 0, 0, 0, 100, 0, 1000, 0, 0, 0, 0", "Undesirable = 0, 0, 0", "Undesirable"},
      {"Hands = 0, 50, 1, 1, 16, 8, 30", "Hands = 0, 50, 1, 1, 16, 8", "Hands"},
      {"Hands = 0, 50, 1, 1, 16, 8, 30", "Hands = 0, 50, 1, , 16, 8, 30", "Hands"},
      {"Dummy = ", "Dumm = ", "Dummy"},
      {"Cordon = 0, 0, 0, 0, 0", "Cordon = 0, 0, 0, 0", "Cordon"},
      {"Steel = 200, 20", "Steel = 200", "Steel"},
      {"[TEAMS]", "[TEAM]", "TEAMS"},
      {"Yellow = 1", "Yellow =", "Yellow"},
      {"Delivery = 960, 2160, 0, 100", "Delivery = 960", "Delivery"},
      {"RandomAppear = ", "Random = ", "RandomAppear"},
      {"Invalid = 0, 1, 1", "Invalid = 0, 1", "Invalid"},
      {"Pinhole = ", "Pin = ", "Pinhole"},
      {"Demo = 1", "Demo", "Demo"},
      {"[DIFFICULTY]", "[DIFFICULT]", "DIFFICULTY"},
  };
  for (const Case& c : cases) {
    Write(Kv, good);
    Edit(Kv, c.from, c.to);
    const std::string text = FatalTextOf([] { ReadKVFile(); });
    // rfind with position 0 can match only at the start, so it returns 0 just when the message
    // begins this way. The rest of the text differs from case to case; only the closing advice is
    // looked for as well.
    EXPECT_EQ(text.rfind("Error during reading variables for " + c.name + ": DATA/KV.INI [", 0), 0u) << text;
    EXPECT_NE(text.find("; run tools/play again to write the data set anew"), std::string::npos) << text;
  }
  // A missing file has its own message, with no key and no advice.
  std::filesystem::remove(root / Kv);
  EXPECT_EQ(FatalTextOf([] { ReadKVFile(); }), "Unable to locate KV.INI file");
}

// A value that would later divide by zero, give a negative random range or
// leave 0..100 is refused when the file is read, naming its key.
TEST_F(GameConstants, DamagedRangesAreRefusedNamingTheKey) {
  const std::string good = Read(Kv);
  struct Case {
    // Here the name is the section and row, or the key alone for a global. These values are proper
    // numbers and fail a later check: CurtainProtectionPC=150 lies within the general 0 to
    // 10000000 but above 100. Hoods = 1800, 600 has its lower bound above its upper one, and the
    // sixth value of GPistol makes reachSpread -32.
    std::string from, to, name;
  } cases[] = {
      {"CurtainProtectionPC=50", "CurtainProtectionPC=150", "CurtainProtectionPC"},
      {"CurtainProtectionPC=50", "CurtainProtectionPC=-1", ""},  // below every global's range
      {"Diner2 = 14000, 30, 25000, 17500", "Diner2 = 14000, 30, 0, 17500", "HOUSES Diner2"},
      {"Diner2 = 14000, 30, 25000, 17500", "Diner2 = 14000, 30, 25000, 0", "HOUSES Diner2"},
      {"12, 4000, 40, 0, 1", "12, 0, 40, 0, 1", "HOUSES Diner2"},
      {"12, 4000, 40, 0, 1", "12, 4000, 40, 0, 3", "HOUSES Diner2"},
      {"12, 4000, 40, 0, 1", "12, 4000, 40, 0, -1", "HOUSES Diner2"},
      {"Hoods = 600, 1800, 0, 100", "Hoods = 1800, 600, 0, 100", "UNDESIRABLES Hoods"},
      {"Hoods = 600, 1800, 0, 100", "Hoods = 600, 1800, 100, 0", "UNDESIRABLES Hoods"},
      {"Brick = 45, 40, 70, -3, 0", "Brick = 45, 40, 101, -3, 0", "FENCES Brick"},
      {"GPistol = 1500, 0, 1, 5, 96, 32, 40", "GPistol = 1500, 0, 1, 5, 96, -32, 40", "TOOLS GPistol"},
  };
  for (const Case& c : cases) {
    Write(Kv, good);
    Edit(Kv, c.from, c.to);
    const std::string advice = "; run tools/play again to write the data set anew";
    // An empty name marks the one case that the general range check catches first, so its message
    // has the other form.
    EXPECT_EQ(FatalTextOf([] { ReadKVFile(); }),
              c.name.empty() ? "Error during reading variables for CurtainProtectionPC: DATA/KV.INI [GLOBAL] "
                               "CurtainProtectionPC=-1 is outside 0 to 10000000" + advice
                             : "Game constant out of range for " + c.name + " in DATA/KV.INI" + advice)
        << c.to;
  }
  Write(Kv, good);
  // FatalTextOf gives an empty text when nothing fatal was raised.
  EXPECT_EQ(FatalTextOf([] { ReadKVFile(); }), "") << "the data set's own values pass";
}

TEST_F(GameConstants, LinksWithTheItemTypes) {
  SpfxType saved[5];
  // The item table is global, so the five rows overwritten here are kept and put back at the end.
  std::copy(SpfxTypes, SpfxTypes + 5, saved);
  auto row = [](int32_t code, int32_t picture) {
    SpfxType t{};
    t.code = code;
    t.picture = picture;
    return t;
  };
  SpfxTypes[1] = row(SPFX_PLACED_ORDER, 0);
  SpfxTypes[2] = row(SPFX_PUDDLE, 500);
  SpfxTypes[3] = row(SPFX_FENCES_FIRST, 777);
  // Code 0 closes the table. A search that finds nothing stops at this row, which is why the
  // unmatched codes below give 4.
  SpfxTypes[4] = row(0, 0);
  // The code and the picture are looked up separately. Hedgerow finds both in row 3; Picket's code
  // 99999 is nowhere, while its picture 500 is that of row 2.
  FenceTypes[FENCE_HEDGEROW].spfxcode = SPFX_FENCES_FIRST;
  FenceTypes[FENCE_HEDGEROW].endPicture = 777;
  FenceTypes[FENCE_PICKET].spfxcode = 99999;
  FenceTypes[FENCE_PICKET].endPicture = 500;
  // The whole rows are kept, since the read below changes their spfxrow and may change their
  // values too.
  const ProductType apple3 = ProductTypes[PROD_APPLETREE3], apple4 = ProductTypes[PROD_APPLETREE4];
  ProductTypes[PROD_APPLETREE3].spfxcode = SPFX_PUDDLE;
  ProductTypes[PROD_APPLETREE4].spfxcode = 12345;
  TeamInfo[2].spfxcode = SPFX_PLACED_ORDER;
  // The links are made during the read, so the codes and the item rows must be set before it. The
  // file has no column for these codes, and they come through the read unchanged.
  ReadKVFile();
  EXPECT_EQ(FenceTypes[FENCE_HEDGEROW].postRow, 3);
  EXPECT_EQ(FenceTypes[FENCE_HEDGEROW].endRow, 3);
  EXPECT_EQ(FenceTypes[FENCE_PICKET].postRow, 4);  // no match: the end row
  EXPECT_EQ(FenceTypes[FENCE_PICKET].endRow, 2);
  EXPECT_EQ(ProductTypes[PROD_APPLETREE3].spfxrow, 2);
  EXPECT_EQ(ProductTypes[PROD_APPLETREE4].spfxrow, 4);
  EXPECT_EQ(TeamInfo[2].spfxindex, 1);
  EXPECT_EQ(GadgetMarkerSpfxType, 1);
  EXPECT_EQ(PuddleSpfxBase, 10);
  // A code of -1 gives row 0, not the end row that the unknown 12345 led to.
  EXPECT_EQ(SpfxRowOfCode(-1), 0);
  // The checks above are EXPECTs, which carry on after a failure, so a failed one still reaches
  // this clean-up and later tests do not meet the made-up rows.
  std::copy(saved, saved + 5, SpfxTypes);
  FenceTypes[FENCE_HEDGEROW].spfxcode = FenceTypes[FENCE_HEDGEROW].endPicture = 0;
  FenceTypes[FENCE_PICKET].spfxcode = FenceTypes[FENCE_PICKET].endPicture = 0;
  ProductTypes[PROD_APPLETREE3] = apple3;
  ProductTypes[PROD_APPLETREE4] = apple4;
  TeamInfo[2].spfxcode = 0;
}

}  // namespace
