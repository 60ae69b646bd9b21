// Mode handlers of the user interface.
#pragma once

void ScrollMapMode();
void EstateAgent();
void WorldRadar();
void CityHall();
void ViewMissions();
void Messages();
void ViewTenants();
void AllMen();
void Police();
void Prison();
void Homebase();
void HouseData();
void SiteData();
void Resource();
void Factory();
void EditGadgets();
void AssignTenant();
void ToolData();
void UndesAbodes();
void Utility();
void ShowEndGame();
void MainMenu();
void ChangeOpts();
void ToInGameOpts();
void InGameOpts();
void FromInGameOpts();
void Briefing();
void Briefing2();
void MapIntro();
void LevelComplete();
void IntroText();
void ShowTitle();

#include <cstdint>
// The last nonzero input code of the map view's loop.
extern int32_t LastInputCode;
