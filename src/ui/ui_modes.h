// Mode handlers of the user interface.
#pragma once

// gmScrollMap: the in-game map view and its loop.
void ScrollMapMode();
// gmEstateAgent: the estate agent, where a house kind is chosen and placed.
void EstateAgent();
// gmWorldRadar: the whole city, where blocks are chosen, bought and jumped to.
void WorldRadar();
// gmCityHall: the city hall: the team's taxes, what it owes and when.
void CityHall();
// gmViewMissions: the council tasks in force.
void ViewMissions();
// gmMessages: the message log.
void Messages();
// gmViewTenants: the team's complete houses and their tenants.
void ViewTenants();
// gmAllMen: the team's men, to select and send.
void AllMen();
// gmPolice: the police station.
void Police();
// gmPrison: the prison.
void Prison();
// gmHomebase: the team's headquarters.
void Homebase();
// gmHouseData: the house shown in the panel.
void HouseData();
// gmSiteData: a building site.
void SiteData();
// gmResource: the yard of a building material.
void Resource();
// gmFactory: the gadget factory.
void Factory();
// gmEditGadgets: the gadgets a house carries.
void EditGadgets();
// gmAssignTenant: the tenant classes for an empty house, one to buy.
void AssignTenant();
// gmToolData: the weapon shop for the current man.
void ToolData();
// gmUndesAbodes: an undesirable abode, its acts, and the undesirable sent out.
void UndesAbodes();
// gmUtility: the hospital or cemetery screen.
void Utility();
// gmShowEndGame: the end-of-game screen.
void ShowEndGame();
// gmMainMenu: the main menu.
void MainMenu();
// gmChangeOpts: the options screen of the front end.
void ChangeOpts();
// gmToInGameOpts: the way into the in-game options.
void ToInGameOpts();
// gmInGameOpts: the in-game options.
void InGameOpts();
// gmFromInGameOpts: the way back from the in-game options.
void FromInGameOpts();
// gmBriefing: the mission briefing.
void Briefing();
// gmBriefing2: the second briefing page.
void Briefing2();
// gmMapIntro: the chapter's map introduction.
void MapIntro();
// gmLevelComplete: the mission-complete screen, which stacks the next mission.
void LevelComplete();
// gmIntroText: the introduction's text.
void IntroText();
// gmShowTitle: the title screen.
void ShowTitle();

#include <cstdint>
// The last nonzero input code of the map view's loop.
extern int32_t LastInputCode;
