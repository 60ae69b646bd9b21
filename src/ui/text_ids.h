// Numbers of the entries of the language text file, named for what each
// text says or where it is shown. Runs of texts (one per mission, per house
// block, per team) are named by their first entry.
#pragma once
#include <cstdint>

// An entry of the language text file, by its purpose.
enum TextId : int32_t {
  TXT_NONE = 0,

  // Hover hints of the pop-up's buttons.
  TXT_HINT_ANSWER_1 = 23,  // the first of two answers a screen passes in
  TXT_HINT_ANSWER_2 = 24,

  // The materials, in their order (cement, brick, steel).
  TXT_MATERIAL_FIRST = 55,
  TXT_MATERIAL_CEMENT = 55,
  TXT_MATERIAL_BRICK = 56,
  TXT_MATERIAL_STEEL = 57,

  TXT_HOUSE_INFO_ESTATE = 127,  // after the estate's name in a house's card

  // The estate agent's information column.
  TXT_KIND_HOUSE = 169,
  TXT_KIND_PLOT_PRICE = 170,
  TXT_KIND_BUILT_PRICE = 171,  // the price of a plot cell beyond the standard
  TXT_KIND_AVAILABLE = 173,
  TXT_KIND_FOOTPRINT = 174,
  TXT_KIND_LIMIT_REACHED = 175,
  TXT_NONE_AT_ALL = 1132,          // a material a kind does not need
  TXT_MATERIAL_NAME_CEMENT = 1156,  // the materials' names: cement, bricks, steel
  TXT_MATERIAL_NAME_BRICK = 1157,
  TXT_MATERIAL_NAME_STEEL = 1158,

  // The tenants list and the house data screen.
  TXT_HOUSE_EMPTY = 279,
  TXT_HOUSE_HAUNTED = 280,
  TXT_HOUSE_COCKROACHES = 281,
  TXT_NO_HOUSES_YET = 282,
  TXT_HOUSE_RENT = 61,
  TXT_HOUSE_NO_RENT = 62,
  TXT_GROWTH = 63,
  TXT_STRESS = 64,
  TXT_BRIBE = 65,
  TXT_RENTED_OUT = 66,
  TXT_UNHAPPY = 67,
  TXT_LEAVING_IN = 68,
  TXT_RAISE_TENANTS = 69,          // 69 .. 73: tenants, workers, fixers, gangsters, rent
  TXT_ESTATE_INFESTED = 76,
  TXT_PARTY_ON = 77,
  TXT_PERCENT_DONE = 103,
  TXT_UPGRADING = 118,
  TXT_UPGRADE_NO_WORKERS = 119,
  TXT_WORKER_AT_HOUSE = 120,
  TXT_TENANT_FIRM = 295,
  TXT_TENANT_INSTITUTION = 296,
  TXT_UPGRADE_WAITING = 363,
  TXT_TOO_STRESSED_TO_CHANGE = 367,
  TXT_GARDEN_STRESS = 449,     // the estate agent's plot: what its garden does to the tenants' stress
  TXT_GARDEN_TOO_SMALL = 450,  // ... and when it alone stops them growing
  TXT_HOUSE_WORTH = 722,
  TXT_HOUSE_WORTHLESS = 723,
  TXT_HOUSE_CLOSED_DAYS = 737,
  TXT_POLICE_INTEREST = 1114,

  // The building site.
  TXT_SITE_FIXER = 35,
  TXT_SITE_GANGSTER = 36,
  TXT_SITE_NO_WORKER = 38,
  TXT_SITE_BUILDING = 39,
  TXT_SITE_TIME = 40,
  TXT_SITE_NO_WORKERS = 41,
  TXT_SITE_SOON = 42,
  TXT_SITE_MATERIALS = 43,
  TXT_SITE_SHORT = 44,
  TXT_SITE_OF = 45,
  TXT_SITE_STOCK = 46,
  TXT_SITE_NO_MATERIALS = 47,
  TXT_SITE_WORK_GOES_ON = 48,
  TXT_SITE_NOBODY = 49,
  TXT_SITE_WAITING_MATERIALS = 50,
  TXT_SITE_HELD_UP = 51,
  TXT_SITE_TITLE = 297,
  TXT_SITE_MEN = 298,
  TXT_SITE_SHARE = 299,

  // The tenant choice.
  TXT_TENANT_PAYS = 107,
  TXT_TENANT_IN_HOUSE = 109,
  TXT_TENANT_HOUSE_EMPTY = 110,
  TXT_TENANT_OTHER_LEVEL = 1159,   // asked before tenants of another level move in
  TXT_COMPARE_INCOME = 111,
  TXT_COMPARE_UPKEEP = 112,
  TXT_COMPARE_GROWTH = 113,
  TXT_COMPARE_LEASE = 114,
  TXT_COMPARE_WEAR = 115,
  TXT_TENANT_NONE_YET = 116,
  TXT_TENANT_RAISED = 117,
  TXT_HOUSE_PICKETED = 357,
  TXT_HOUSE_IN_TROUBLE = 358,
  TXT_CLEAR_COCKROACHES_FIRST = 368,

  TXT_HINT_TRAIN_FIXER = 239,     // hints with the number of men the HQ needs
  TXT_HINT_TRAIN_GANGSTER = 240,
  TXT_HINT_MAKE_TENANT = 241,

  TXT_FIRST_BUILD_DONE = 253,      // the first house finished
  TXT_FIRST_BUILD_ADVICE = 254,    // the help message that follows it
  TXT_HINT_POPUP_OK = 283,
  TXT_HINT_POPUP_CLOSE = 284,
  TXT_HINT_POPUP_GO_THERE = 285,
  TXT_HINT_POPUP_CITY_HALL = 286,
  TXT_STATUS_ORDER_CANCELLED = 287,
  TXT_STATUS_ON_THE_WAY = 288,
  TXT_STATUS_ATTACK_ORDERED = 289,
  TXT_STATUS_WAITING = 290,
  TXT_STATUS_TOOL_BOUGHT = 291,
  TXT_TOOL_KNIFE = 347,            // the weapons' names: knife, pistol, shotgun, machine gun
  TXT_TOOL_PISTOL = 348,
  TXT_TOOL_SHOTGUN = 349,
  TXT_TOOL_MACHINE_GUN = 350,
  TXT_TOOL_KNIFE_ABOUT = 351,      // and what the tool shop says of each
  TXT_TOOL_PISTOL_ABOUT = 352,
  TXT_TOOL_SHOTGUN_ABOUT = 353,
  TXT_TOOL_MACHINE_GUN_ABOUT = 354,
  TXT_ACT_KIDNAP_ABOUT = 375,      // what an abode says of each of its two acts
  TXT_ACT_ARSON_ABOUT = 376,
  TXT_ACT_STEAL_MATERIAL_ABOUT = 377,
  TXT_ACT_FREE_PRISONERS_ABOUT = 378,
  TXT_ACT_POSSESS_ABOUT = 379,
  TXT_ACT_HIDE_ABOUT = 380,
  TXT_ACT_STRIP_ABOUT = 381,
  TXT_ACT_DISTRACT_ABOUT = 382,
  TXT_ACT_DERVISH_ABOUT = 383,
  TXT_ACT_DESTROY_ABOUT = 384,
  TXT_ACT_BOMB_ABOUT = 385,
  TXT_ACT_FLOOD_ABOUT = 386,
  TXT_ACT_NAME_FIRST = 387,        // the acts' names on the status line: act a's is TXT_ACT_NAME_FIRST + a (a 0 to 21)
  TXT_ACT_EXTORT_ABOUT = 409,      // what is said of the acts no abode offers
  TXT_ACT_PICKET_ABOUT = 410,
  TXT_ACT_STEAL_MONEY_ABOUT = 411,
  TXT_ACT_HAUNT_ABOUT = 412,
  TXT_ACT_ZOMBIE_ABOUT = 413,
  TXT_ACT_PARTY_ABOUT = 414,
  TXT_ACT_RAMPAGE_ABOUT = 415,
  TXT_ACT_FENCE_ABOUT = 416,
  TXT_ACT_DELIVER_ABOUT = 417,
  TXT_ACT_STROLL_ABOUT = 418,
  TXT_ACT_EVENT_FIRST = 590,       // act a's event message: to the victim TXT_ACT_EVENT_FIRST + 2a, to its own team the next (a 0 to 19)
  TXT_STATUS_HOUSE_PLACED = 293,
  TXT_CANNOT_AFFORD = 294,         // beside the pointer: not enough cash
  TXT_NAME_LABEL = 301,           // "Name"
  TXT_HOUSE_INFO_RENT = 302,       // the two texts ending a house's card
  TXT_HOUSE_INFO_ASK = 303,
  TXT_COMPLAINT_DAYS_LEFT = 304,   // "... n days ..." of a complaint's deadline
  TXT_COMPLAINT_DAYS = 305,
  TXT_COMPLAINT_SIGNED = 306,
  TXT_FIRE_IN_HOUSE = 313,
  TXT_ORDER_HOUSE_GONE = 1187,     // a refused order of the player's: the house it names is gone
  TXT_ORDER_PERSON_GONE = 1188,    // the person it names is gone
  TXT_ORDER_REFUSED = 1189,        // any other refusal
  TXT_TALK_MESSAGE = 314,          // a message whose words are in the talk buffer
  TXT_TAX_DUE = 315,
  TXT_BANKRUPT_WARNING = 316,
  TXT_LEAVE_GAME_ASK = 320,
  TXT_QUIT_PROGRAM_ASK = 323,
  TXT_RECIPE_COST = 327,           // "cost" in a kind's list of needs
  TXT_RECIPE_LINE = 328,           // the start of each line of that list
  TXT_CADET_NEAR_LIMIT = 329,
  TXT_CADET_LEVEL_UP = 330,
  TXT_COMPLAINT_ACTED_ON = 336,   // a house's status once its complaint was acted on
  TXT_COMPLAINT_FIRST = 337,       // 337 .. 346: the complaints of kinds 1 .. 10
  TXT_CLEARING_WASTE = 366,        // a house's status while its tenant clears waste
  TXT_TIRED = 370,
  TXT_COLLECTING = 372,            // an undesirable carries its loot home
  TXT_NOTHING_TO_COLLECT = 373,
  TXT_NOTHING_THERE = 374,

  TXT_BOMB_IN_HOUSE = 460,        // "A bomb in one of your houses!"
  TXT_END_HQ_DESTROYED = 480,      // another team's game ended, by reason
  TXT_END_TAX_UNPAID = 481,
  TXT_END_BANKRUPT = 482,
  TXT_END_OTHER = 483,
  TXT_TAX_FINAL_DEMAND = 484,
  TXT_TASK_NO_DEADLINE = 485,
  TXT_TASK_OFFER_FIRST = 461,      // 461 .. 472: per council-task kind 1 .. 4 its offer, success and deadline
  TXT_NO_KILLING_6 = 497,          // a mission lost: a rival killed where killing was forbidden
  TXT_COUSINS_PROTECTED = 515,     // a mission lost: a protected cousin of the Blues killed
  TXT_BLUES_PROTECTED = 519,       // a mission lost: the Blues were not to be put out
  TXT_REWARD_GANGSTERS = 527,      // two gangsters join as a reward
  TXT_NO_KILLING_29 = 538,
  TXT_COUSINS_PROTECTED_LATE = 555,  // the same in the later chapters

  TXT_FIRST_CHAPTER_INTRO = 489,   // the first chapter's intro; missions and chapters follow (mission tables)

  TXT_DURATION_NONE = 678,
  TXT_DURATION_YEARS = 679,
  TXT_DURATION_YEAR = 680,
  TXT_DURATION_DAY = 681,
  TXT_DURATION_DAYS = 682,

  TXT_STATUS_BLOCK_BOUGHT = 718,
  TXT_VIEW_DEAD = 733,

  TXT_NO_PLAYER_NAME = 672,        // a set-up node's name before it is known
  TXT_SETUP_YOUR_NAME = 673,       // the label over the browse list's player-name field
  TXT_SETUP_GAME_NAME = 676,       // the label over its game-name field

  TXT_CADET_NAME_FIRST = 867,      // 867 .. 874: the cadet types with names
  TXT_DOOR_SIDE_FIRST = 875,       // 875 .. 878: the four door sides

  TXT_SETUP_JOIN = 898,            // the set-up browse list's join label
  TXT_SETUP_CREATE = 899,          // the set-up screen's create button
  TXT_SETUP_NAME_PROMPT = 900,     // the prompt while the player name is typed
  TXT_SETUP_GAME_PROMPT = 901,     // the prompt while the game name is typed
  TXT_SETUP_NO_GAMES = 902,        // the browse list's line while it lists no game
  TXT_SETUP_WELCOME = 903,         // the set-up chat box's greeting line
  TXT_SETUP_JOINING = 1179,        // a browse-list game's label while its host is asked
  TXT_SETUP_NO_ANSWER = 1180,      // the browse list's line after a game left a join unanswered
  TXT_SETUP_GAME_FULL = 1190,      // the browse list's line after a game turned a join down as full
  TXT_SETUP_HOST_GONE = 1191,      // the browse list's line after the host went away as the game started
  TXT_SETUP_LEFT_OUT = 1192,       // the browse list's line after the game started without this computer

  TXT_MISSION_NAME_FIRST = 906,    // 906 .. 959: the campaign missions' names
  TXT_HICK_TOWN = 906,             // the first mission's name
  TXT_BLOCK_NAME_FIRST = 960,      // 960 .. 1091: the chapters' house-block names

  TXT_TEAM_NAME_BASE = 1092,       // + team 1 .. 4: the gangs' names
  TXT_TEAM_NAME_GREEN = 1093,
  TXT_TEAM_NAME_YELLOW = 1096,
  TXT_DURATION_AND = 1097,
  TXT_OUT_OF_SYNC = 1098,
  TXT_STORY = 1099,                // the story intro of the main menu

  TXT_COUSINS_BOOZE_SHOP = 1109,   // a mission lost: the cousins' booze shop destroyed
  TXT_TOLD_TO_LEAVE_ALONE = 1110,  // a mission lost: a rival was put out
  TXT_HOUSE_NOT_TO_TOUCH = 1111,   // a mission lost: a protected house destroyed or taken
  TXT_NEEDED_ALIVE = 1113,         // a mission lost: a person needed alive was killed
  TXT_TASK_MARKER_LOST = 1116,     // a council task's marker is gone
  TXT_ABODE_NOT_TO_TOUCH = 1115,
  TXT_COMPLAINT_WATER = 1126,      // the complaints of kinds 11 and 12
  TXT_COMPLAINT_WATER_NEAR = 1127,
  TXT_DURATION2_YEARS = 1117,
  TXT_DURATION2_YEAR = 1118,
  TXT_DURATION2_DAY = 1119,
  TXT_DURATION2_DAYS = 1120,

  TXT_CHEAT_WORD_FIRST = 1139,     // 1139 .. 1155
  TXT_CHEAT_WORD_LAST = 1155,
  TXT_THE_END = 1160,              // must read "THE END": the file's numbering matches

  TXT_SLOT_START_OF_MISSION = 1164,  // the automatic slot's description
  TXT_PLAYER_JOINED = 1165,        // "... has joined"
  TXT_PLAYER_LEFT = 1166,          // "... has left"

  TXT_HINT_TENANTS_KIND = 1169,    // the tenant list's hints, by what the pointer rests on
  TXT_HINT_TENANTS_VACANT = 1170,
  TXT_HINT_TENANTS_CONDITION = 1171,
  TXT_HINT_TENANTS_CLASS = 1172,
  TXT_HINT_TENANTS_STRESS = 1173,
  TXT_HINT_TENANTS_GROWTH = 1174,
  TXT_HINT_TENANTS_RENT = 1175,
  TXT_HINT_TENANTS_LEASE = 1176,
  TXT_END_LEFT_NETWORK = 1177,

  // The front end: menus, options, slots, the set-up screen, the cinematic screens.
  TXT_GIVE_UP_ASK = 321,           // the in-game options' leave question
  TXT_RESTART_ASK = 322,
  TXT_END_REASON_BANKRUPT = 475,   // why this player's game ended
  TXT_END_REASON_NO_HQ = 476,
  TXT_END_REASON_TAX = 477,
  TXT_END_REASON_MISSION = 478,
  TXT_END_REASON_COUNCIL = 479,
  TXT_END_REASON_LEFT = 1178,      // this player's computer left the network game
  TXT_SLOT_NAME = 643,             // an empty slot's first name, before its number
  TXT_LOAD_TITLE = 644,
  TXT_SAVE_TITLE = 645,
  TXT_MENU_LOAD = 646,
  TXT_MENU_OPTIONS = 647,
  TXT_MENU_NETWORK = 649,
  TXT_MENU_NO_NETWORK = 650,
  TXT_MENU_TITLE = 651,
  TXT_MENU_QUIT = 652,
  TXT_MENU_LEAVE_GAME = 653,
  TXT_MENU_RESTART = 654,
  TXT_MENU_BACK = 655,
  TXT_CONTINUE = 656,
  TXT_DIFFICULTY_FIRST = 657,      // 657 .. 659: the three difficulty levels
  TXT_OPT_AUTO_SCROLL = 661,
  TXT_OPT_UNDES_FLICS = 662,
  TXT_YES = 663,
  TXT_NO = 664,
  TXT_NO_FIXERS = 729,
  TXT_HQ_LOAN = 207,               // the headquarters' figures: the loan
  TXT_HQ_WORTH = 209,              // the houses' worth
  TXT_HQ_COLUMN_FIRST = 244,       // 244 .. 249: the heads of the men's columns, two lines each             // "No" before the fixers' name on the house-block page
  TXT_OPT_SCROLL_SPEED = 665,
  TXT_OPT_PAUSE_WAIT = 666,
  TXT_OPT_MUSIC_VOLUME = 668,
  TXT_MENU_SAVE = 670,
  TXT_SAVING = 671,
  TXT_SETUP_START = 674,
  TXT_SETUP_LEAVE = 675,
  TXT_SLOT_UNNAMED = 677,          // a slot name left empty
  TXT_OPT_ANIMS = 1121,
  TXT_OPT_ANIMS_FIRST = 1122,      // 1122 .. 1124: the three settings
  TXT_MENU_CAMPAIGN = 1162,
  TXT_MENU_CHAPTER_TWO = 1163,
  TXT_SLOT_SAVED_GAME = 641,       // a saved game's description until the player names it
  TXT_SLOT_EMPTY = 642,            // a slot that holds no game

  // The panel screens of the city's buildings and offices.
  TXT_DAYS = 108,                  // " days" after a number of days
  TXT_POLICE_OFFICERS = 130,
  TXT_POLICE_COST = 131,
  TXT_NO_POLICE = 132,
  TXT_NO_POLICE_ADVICE = 133,
  TXT_PRISON_INMATE = 134,
  TXT_PRISON_TYPE = 135,
  TXT_PRISON_DAYS = 136,
  TXT_PRISON_FREE = 137,
  TXT_BEACONS = 138,
  TXT_CEMETERY_FULL = 139,
  TXT_CEMETERY_GRAVES = 140,
  TXT_HOSPITAL_PATIENT = 141,
  TXT_HOSPITAL_DAYS = 142,
  TXT_HOSPITAL_READY = 143,
  TXT_HOSPITAL_EMPTY = 144,
  TXT_NO_MESSAGES = 150,
  TXT_CHAT_SENT = 151,
  TXT_CHAT_DROPPED = 152,
  TXT_CHAT_PROMPT = 153,
  TXT_HELP_MESS_OFF = 154,
  TXT_HELP_MESS_ON = 155,
  TXT_HINTS_OFF = 156,
  TXT_HINTS_ON = 157,
  TXT_HELP_BOX_ON = 158,
  TXT_HELP_BOX_OFF = 159,
  TXT_TAX_TITLE = 216,
  TXT_TAX_HOUSES = 217,
  TXT_TAX_MEN = 218,
  TXT_TAX_ABODES = 219,
  TXT_TAX_AREA = 220,
  TXT_TAX_OWED = 223,
  TXT_TAX_INTEREST = 224,
  TXT_TAX_TO_PAY = 225,
  TXT_TAX_DUE_IN = 226,
  TXT_TAX_NO_CASH = 231,
  TXT_CITY_BUILT = 250,
  TXT_BRAZIER_SOON = 251,
  TXT_BRAZIER_HOUSES = 252,
  TXT_HOUSE_KIND_FIRST = 738,      // 738 .. 786: the house kinds' names, by kind
  TXT_POLICE_OF = 826,             // after a gang's name: its police
  TXT_TAX_OVERDUE = 880,

  // Tutorial hints.
  TXT_TUT_ESTATE_NO_CASH = 564,  // the chosen kind cannot be bought yet
  TXT_TUT_PLOT_NO_FIT = 565,
  TXT_TUT_PLOT_PLACE = 566,
  TXT_TUT_PLOT_STAGE1 = 567,
  TXT_TUT_PLOT_STAGE2 = 568,
  TXT_TUT_WORLD_RADAR = 569,
  TXT_TUT_HOUSE_LET = 570,
  TXT_TUT_ASSIGN_TENANT = 571,
  TXT_TUT_HOUSE_LET_DONE = 572,
  TXT_TUT_HOMEBASE = 573,
  TXT_TUT_COMPLAINTS = 574,
  TXT_TUT_EVENTS = 575,
  TXT_TUT_OWN_HOUSE = 576,
  TXT_TUT_OWN_SITE = 577,
  TXT_TUT_SITE = 578,
  TXT_TUT_CURSOR_OBJECT = 579,
  TXT_TUT_SELECTED = 580,
  TXT_TUT_BUY_ESTATE = 581,
  TXT_TUT_RIGHT_CLICK = 582,
  TXT_TUT_UPGRADE = 583,
  TXT_TUT_UPGRADING = 584,
  TXT_TUT_RESOURCE = 585,
  TXT_TUT_HOUSE_ADDED = 586,
  TXT_PRODUCT_NAMES = 420,  // the gadgets' names: product p's is TXT_PRODUCT_NAMES + p - 1 (p 1 to 29)
  TXT_TUT_FACTORY = 587,
  TXT_TUT_FIXED_GADGET = 588,
  TXT_TUT_LOOSE_GADGET = 589,
  TXT_TUT_DEMO = 1133,
  TXT_TUT_MAP = 1137,
  TXT_TUT_BRAZIER = 1167,
  TXT_TUT_BRAZIER_NEAR = 1168,

  TXT_SLOT_DAMAGED = 1181,         // why a saved game was not loaded
  TXT_SLOT_OTHER_VERSION = 1182,
  TXT_SLOT_UNREADABLE = 1183,
  TXT_SLOT_NONE = 1184,
  TXT_SLOT_DAMAGED_ROW = 1185,     // a damaged slot's row on the slot screen
  TXT_SLOT_NOT_SAVED = 1186,       // why the game was not saved

  TXT_COUNT = 1193,                // entries the file holds
};

// The text of gang t's name (t 1 .. 4).
constexpr int32_t TeamNameText(int32_t t) { return TXT_TEAM_NAME_BASE + t; }
