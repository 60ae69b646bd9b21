// The campaign's words: chapter intros and ends, mission names and
// briefings with their objectives, house-block names.
#include <string>

#include "text_english.h"

namespace {

// Each mission: its name and its objectives, in the order of the objective flags.
struct Mission {
  const char* name;
  // A goal's position becomes the digit in its "{S0}", "{S1}" token, so reordering goals renumbers
  // them. The translator recognises one digit only, which limits a mission to ten goals; the
  // longest lists here have six.
  std::vector<const char*> goals;
};

// The row index is the mission number, shared with BriefingText and the name ids, so a row moved
// here must move there too. With fewer than 54 rows the compiler would fill the rest with null
// names, and building a string from one is undefined.
const Mission Missions[54] = {
    {"First Steps", {"Build a diner.", "Let it to a tenant.", "Have the tenant turn out workers."}},
    {"Ground Work", {"Own two estates.", "Build a cement works.", "Build a gadget factory."}},
    {"Rent Day", {"Build a better diner.", "Collect a month's rent from it.", "Train a fixer."}},
    {"Side by Side", {"Build a diner.", "Build a booze shop.", "Have one turn out workers.", "Have one turn out tenants.", "Plant two trees."}},
    {"Clearing Out", {"Drive the Reds out of the city.", "Train a gangster."}},
    {"Last Stand", {"Drive the Reds out of the city."}},
    {"Patching Up", {"Build a hospital.", "Bring every man back to full strength.", "Raise a better class of tenant.", "Build a booze shop.", "Build a better booze shop.", "Collect a month's rent from your better houses."}},
    {"Takeovers", {"Take over three houses.", "Sell three houses taken over."}},
    {"Friends in Blue", {"Have two police posts paid to watch for you.", "Keep your bribes low.", "The Blues take in $10000 from others."}},
    {"Bad Company", {"Build a hoods' abode.", "Send the hoods on an outing.", "Send them on another kind of outing.", "Open the hoods' second trade."}},
    {"Blue Monday", {"Drive the Blues out of the city."}},
    {"New Town", {"Build two diners.", "Build a knocking shop.", "Build a quack's surgery.", "Build a booze shop."}},
    {"Hard Knocks", {"Build a hookers' abode.", "Damage three rival houses.", "Then hold out five more days."}},
    {"Inside Job", {"A worker dies in the Blues' best knocking shop.", "The house is ruined.", "Its owner is locked up."}},
    {"Muscle", {"Have three gangsters.", "Take over three houses.", "Sell three houses taken over.", "Bury three rivals."}},
    {"Cure All", {"Build a hospital.", "Open the nutters' abode.", "Drive the Reds out of the city."}},
    {"On the Beat", {"Have two police posts watching for you.", "Fit three dog kennels."}},
    {"Madhouse", {"Build two nutters' abodes.", "Five deaths in rival houses."}},
    {"Clean Hands", {"Keep your bribes low.", "The Blues take in $10000 from others."}},
    {"Grave Matters", {"Build a cemetery.", "Bury seven."}},
    {"Blues Away", {"Drive the Blues out of the city."}},
    {"High Life", {"Have a gangster.", "Build a fine hotel.", "Build the best booze shop.", "Build a fine undertaker's."}},
    {"Hit Squad", {"Your gangsters beat three rival gangsters."}},
    {"Grab and Sell", {"Take over three houses.", "Sell three houses taken over."}},
    {"Heavies", {"Have three gangsters."}},
    {"Council Favour", {"Stay in the council's favour for fifteen days after.", "Build the best knocking shop.", "Do the council's bidding."}},
    {"Grand Hotel", {"Build the best hotel.", "Fit it with a telephone.", "Fit a trapdoor.", "Fit a burglar alarm."}},
    {"Family Ties", {"Win over a rival's cousin.", "Build a saboteurs' abode.", "Send the saboteurs out."}},
    {"Red Sunset", {"Drive the Blues out of the city."}},
    {"Big Time", {"Build the best hotel.", "Build the best picture house.", "Build the best newspaper."}},
    {"Night Shift", {"Have three gangsters.", "Send the hookers out.", "The Yellows lose their best picture house."}},
    {"Haunting", {"Build a ghosts' abode.", "Drive the Blues out of the city."}},
    {"Protection", {"The council takes in $10000.", "Have three police posts watching for you."}},
    {"Downfall", {"Drive the Reds out of the city."}},
    {"Yellow Fever", {"The Yellows take in $20000.", "Have four gangsters."}},
    {"Lured Away", {"Lure out the keeper of the Yellows' knocking shop.", "Send the saboteurs out."}},
    {"Yellows Gone", {"Drive the Yellows out of the city."}},
    {"Civic Duty", {"Do the council's bidding.", "Build a fine betting shop.", "Build a fine picture house.", "Build the best hotel."}},
    {"Sermon", {"Build a priests' abode.", "Send the priests out."}},
    {"Lock-up", {"Build a prison.", "Send the priests on a collection."}},
    {"Turncoats", {"Build the best betting shop.", "Build the best picture house.", "Build the best speakeasy.", "Win over a Blue gangster.", "Beat three turned fixers.", "Take over three Yellow houses."}},
    {"Blues Out", {"Drive the Blues out of the city."}},
    {"Tribute", {"The council takes in $12000.", "Drive the Yellows out of the city."}},
    {"Empire", {"Build the best picture house.", "Build the best knocking shop.", "Build the best hotel.", "Build the best betting shop.", "Earn from visitors."}},
    {"Bait", {"Lure out the keeper of a Blue knocking shop.", "Take it over."}},
    {"Split", {"Drive the Blues out of the city.", "The Reds take in $10000."}},
    {"Speakeasy", {"Build the best speakeasy.", "Fit a generator.", "Fit a telephone.", "The council takes in $10000.", "Do the council's bidding."}},
    {"Behind Bars", {"Have two prisons in the city.", "Lock up the Reds' abode keepers.", "Build the best newspaper."}},
    {"Reds Out", {"Drive the Reds out of the city."}},
    {"Untouchable", {"Keep every gangster out of prison.", "Fit a steel door.", "Fit a telephone."}},
    {"Raid on the Factory", {"Win over a rival's cousin.", "Send the saboteurs on a raid.", "Bury three.", "Take over three Blue houses.", "The Blues lose their gadget factory.", "The Blues lose their cement works."}},
    {"Fort Knox", {"Build the best speakeasy.", "Fit a burglar alarm.", "Fit a steel door.", "Fit a trapdoor.", "Drive the Blues out of the city."}},
    {"Full House", {"Build every abode of trouble.", "Send each on both kinds of outing."}},
    {"Kingpin", {"Drive every rival out of the city."}},
};

// The text ids of the missions' briefings, by mission.
const int32_t BriefingText[54] = {
    490, 491, 492, 493, 494, 495, 496, 498, 499, 500, 501, 504, 505, 506, 507, 508, 509, 510,
    511, 512, 513, 517, 518, 520, 521, 522, 523, 524, 525, 529, 530, 531, 532, 533, 534, 535,
    536, 540, 541, 542, 543, 544, 545, 548, 549, 550, 551, 552, 553, 557, 558, 559, 560, 561,
};

// The intro and end ids bracket the chapter's briefings in the same number range: Millbrook's are
// 489 and 502, with its briefings between 490 and 501. Block ids run on from city to city without
// a gap or overlap, so 960 plus 13 blocks gives Canal Street's 973. Changing a block count
// therefore means moving the later firstBlock values as well, or ids collide and the writer
// throws.
struct Chapter {
  const char* city;
  int32_t intro, end, firstBlock, blocks;
  const char* introText;
  const char* endText;
};

// "{P1}" in the Red Hill intro is not one of the tokens the translator splits at. It stays inside
// the piece, so the translation's key must contain it.
const Chapter Chapters[7] = {
    {"Millbrook", 489, 502, 960, 13, "Millbrook is a quiet town with cheap land. Start small: build, let, collect the rent.",
     "Millbrook is yours. A bigger city waits down the line."},
    {"Canal Street", 503, 514, 973, 16, "The canal quarter is crowded with rivals. Build fast and watch your back.",
     "The canal quarter pays you rent now. Time to move uptown."},
    {"Red Hill", 516, 526, 989, 13, "{P1} run Red Hill. Take it from them one house at a time.",
     "Red Hill has a new landlord. The docks are next."},
    {"Dockside", 528, 537, 1002, 34, "The docks are rough and wide open. Plenty of room for a gang with nerve.",
     "The docks answer to you. The old town has heard of you."},
    {"Old Town", 539, 546, 1036, 16, "The old town keeps its old ways, and its old gangs.",
     "The old town bends the knee. The bright lights call."},
    {"Bright Lights", 547, 554, 1052, 14, "Theatres, hotels and money everywhere. Everyone wants a share.",
     "The bright lights shine for you. One city is left."},
    {"The Capital", 556, 562, 1066, 26, "The capital: every gang is here, and only one will stay.",
     "The capital is yours. Nobody in the city dares say otherwise."},
};

// The 17 words and 8 kinds are repeated as plain numbers in MissionTexts, so a longer list has no
// effect until those change too. The translations are built from matching lists of trees and
// kinds, 136 pairs in all; a word spelt differently there leaves its blocks untranslated.
const char* const BlockWords[] = {"Elm", "Oak", "Ash", "Birch", "Cedar", "Maple", "Pine", "Willow", "Alder",
                                  "Beech", "Holly", "Hazel", "Rowan", "Poplar", "Laurel", "Yew", "Linden"};
const char* const BlockKinds[] = {"Row", "Court", "Square", "Lane", "Place", "Yard", "Gardens", "Terrace"};

}  // namespace

// Composed entries are built from markup and plain sentences so that the translator can cut them
// apart again and look up each sentence by itself. A goal used by several missions, such as "Drive
// the Blues out of the city.", needs just one row. One missing piece empties the whole entry in
// that language.
void MissionTexts(std::vector<EnglishText>& t) {
  for (int32_t m = 0; m < 54; m++) {
    t.push_back({TXT_MISSION_NAME_FIRST + m, Missions[m].name});
    // The screen prints the mission's name in its own box below the goals.
    std::string b = "[CEN][WHTFG]Your orders[COLR][CR][CR]";
    // Mission 4 has two goals, so entry 494 goes on with "{S0}Drive the Reds out of the
    // city.[COLR][CR]{S1}Train a gangster.[COLR][CR]". The tokens must directly enclose the goal,
    // as a stray space would become part of the lookup key.
    for (size_t g = 0; g < Missions[m].goals.size(); g++)
      b += "{S" + std::to_string(g) + "}" + Missions[m].goals[g] + "[COLR][CR]";
    t.push_back({BriefingText[m], b});
  }
  // Counts blocks across all the cities and is not reset, so each city carries on in the word list
  // where the one before stopped.
  int32_t n = 0;
  for (const Chapter& c : Chapters) {
    // The city name and the intro text become separate pieces for translation, while the end text
    // below has no markup and is looked up whole.
    t.push_back({c.intro, std::string("[CEN]") + c.city + "[CR][CR]" + c.introText});
    t.push_back({c.end, c.endText});
    // The word follows n and the kind follows b, plus one step for each full pass through the
    // words. Canal Street starts at n = 13, so block 973 is "Poplar Row"; at b = 4, n = 17 wraps
    // to "Elm" and kind 1 + 4 = 5 gives "Elm Yard". Within a city a word returns 17 blocks later
    // with its kind shifted by 18 % 8 = 2, so names there stay distinct, but two cities can share
    // a name.
    for (int32_t b = 0; b < c.blocks; b++, n++)
      t.push_back({c.firstBlock + b, std::string(BlockWords[n % 17]) + " " + BlockKinds[(n / 17 + b) % 8]});
  }
}
