#include "app/mode_table.h"

#include "game/game_modes.h"
#include "net/net_modes.h"
#include "ui/ui_modes.h"
#include "world/slot_modes.h"

// clang-format off
const ModeDef GameModeTable[ModeCount] = {
  // PoL GWM NH HS handler           CM  CF GP NMO  PW  name
  {1, 1, 0, 0, StartGame,          0,  0, 0, 0,   0, "StartGame"},
  {1, 0, 0, 0, ScrollMapMode,      0,  0, 1, 0,   0, "ScrollMap"},
  {1, 1, 0, 0, ExitGame,           0,  0, 0, 0,   0, "ExitGame"},
  {1, 1, 0, 0, EndGame,            0,  0, 0, 0,   0, "EndGame"},
  {1, 1, 0, 0, NetGame,            0,  0, 0, 0,   0, "NetGame"},
  {1, 1, 0, 0, StartMission,       0,  0, 0, 0,   0, "StartMission"},
  {1, 1, 0, 0, SaveStart,          0,  0, 0, 0,   0, "SaveStart"},
  {1, 1, 0, 0, ReStartMission,     0,  0, 0, 0,   0, "ReStartMission"},
  {1, 1, 0, 0, AutoLoad,           0,  0, 0, 0,   0, "AutoLoad"},
  {1, 0, 0, 0, EstateAgent,        1,  3, 1, 0, 416, "EstateAgent"},
  {0, 0, 0, 0, WorldRadar,         0,  0, 1, 1, 416, "WorldRadar"},
  {0, 0, 0, 0, CityHall,           0,  0, 1, 1, 416, "CityHall"},
  {0, 0, 0, 0, ViewMissions,       0,  0, 1, 1, 416, "ViewMissions"},
  {0, 0, 0, 0, Messages,           0,  0, 1, 1, 416, "Messages"},
  {1, 0, 0, 0, ViewTenants,        1,  0, 1, 1, 480, "ViewTenants"},
  {0, 0, 0, 0, AllMen,             0,  0, 1, 0, 256, "AllMen"},
  {0, 0, 0, 0, Police,             0,  0, 1, 1, 352, "Police"},
  {0, 0, 0, 1, Prison,             0,  0, 1, 1, 352, "Prison"},
  {1, 0, 1, 1, Homebase,           0,  0, 1, 1, 416, "Homebase"},
  {1, 0, 1, 1, HouseData,          0,  0, 1, 1, 416, "HouseData"},
  {1, 0, 1, 1, SiteData,           0,  0, 1, 1, 352, "SiteData"},
  {1, 0, 1, 1, Resource,           0,  0, 1, 1, 352, "Resource"},
  {1, 0, 1, 1, Factory,            0,  4, 1, 0, 288, "Factory"},
  {1, 0, 1, 0, EditGadgets,        0,  0, 1, 1, 256, "EditGadgets"},
  {1, 0, 1, 0, AssignTenant,       0,  0, 1, 1, 416, "AssignTenant"},
  {0, 0, 0, 0, ToolData,           0,  0, 1, 1, 352, "ToolData"},
  {1, 0, 1, 1, UndesAbodes,        0,  0, 1, 1, 352, "UndesAbodes"},
  {1, 0, 1, 1, Utility,            0,  0, 1, 1, 352, "Utility"},
  {1, 1, 0, 0, ShowEndGame,        0,  0, 0, 1, 800, "ShowEndGame"},
  {1, 1, 0, 0, MainMenu,           0, 10, 0, 1, 800, "MainMenu"},
  {1, 1, 0, 0, ChangeOpts,         0, 10, 0, 1, 800, "ChangeOpts"},
  {0, 1, 0, 0, ToInGameOpts,       0,  0, 0, 1, 800, "ToInGameOpts"},
  {1, 1, 0, 0, InGameOpts,         0,  0, 0, 1, 800, "InGameOpts"},
  {1, 1, 0, 0, FromInGameOpts,     0,  0, 0, 1, 800, "FromInGameOpts"},
  {1, 1, 0, 0, Briefing,           0, 10, 0, 1, 800, "Briefing"},
  {1, 1, 0, 0, Briefing2,          0, 10, 0, 1, 800, "Briefing2"},
  {1, 1, 0, 0, MapIntro,           0, 10, 0, 1, 800, "MapIntro"},
  {1, 1, 0, 0, LevelComplete,      0, 10, 0, 1, 800, "LevelComplete"},
  {1, 1, 0, 0, LoadGame,           0, 10, 0, 1, 800, "LoadGame"},
  {1, 1, 0, 0, SaveGame,           0, 10, 0, 1, 800, "SaveGame"},
  {1, 1, 0, 0, nullptr,            0, 10, 0, 1, 800, "ShowDemo"},
  {1, 1, 0, 0, IntroText,          0, 10, 0, 1, 800, "IntroText"},
  {1, 1, 0, 0, nullptr,            0, 10, 0, 1, 800, "Exit2Dos"},
  {1, 1, 0, 0, ShowTitle,          0, 10, 0, 1, 800, "ShowTitle"},
};
// clang-format on

void InstallModeTable() { ModeTable = GameModeTable; }
