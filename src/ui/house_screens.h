// The estate agent, the tenants list, the house data, building site and
// tenant choice screens, and the rules they follow.
#pragma once
#include <cstdint>

#include "ui/panel_screens.h"

struct HOUSE;
struct BUTTON;

// Buttons of these screens' gadget pages.
enum HouseScreenButton : int32_t {
  hbMapView = 655,       // the map area under the estate agent
  hbEstateAgent = 656,   // the estate agent's page
  hbTurnDoor = 653,
  hbEstateInfo = 654,    // the wide layout with the information column
  hbSetFirst = 657,      // 657 .. 661: the five house-kind categories
  hbKindList = 662,
  hbTenants = 724,       // the tenants list's page
  hbTenantDown = 725,
  hbTenantUp = 726,
  hbOpenHouse = 727,
  hbTenantRows = 728,
  hbHouseData = 563,     // the house data screen's page
  hbProductFirst = 576,  // 576 .. 578: the three product choices
  hbWakeTenant = 590,
  hbBribe = 591,         // the bribe slider
  hbNewTenant = 604,     // opens the tenant choice
  hbHouseStatus = 721,
  hbSite = 564,          // the building site's page
  hbClassFirst = 605,    // 605 .. 614: the ten tenant classes
  hbAssignArea = 629,
  hbBuyTenant = 630,
};

// Estate agent.

// The estate agent's choices, kept in saved games.
extern int32_t CurrHouseNo;   // the house kind shown in the list
extern int32_t CurrHouseSet;  // the category listed: 1, 2, 4, 8 or 16
extern int32_t BoxPosn;       // the list row the current kind stands on
extern int32_t CurrDirn;      // the door side of the house to be placed, 0..3
extern int32_t fEstateInfo;   // the wide panel with the kinds' details

// The kind listed `steps` places after (dir 1) or before (dir -1) kind in the
// category, skipping kinds outside it; stops at the list's ends.
int32_t StepHouseKind(int32_t kind, int32_t set, int32_t dir, int32_t steps = 1);
// Keeps CurrHouseNo a kind of CurrHouseSet, falling back to the first
// category; a kind not buyable at the mission puts the plot back to stage 0.
void KeepValidHouseKind();
// Houses of the kind the player may still buy, for the information column.
int32_t HousesStillAvailable(int32_t kind, int32_t team);
// The point a plot that does not fit turns its door toward, for the cell.
void ChooseFacingPoint(int32_t x, int32_t y, int32_t* fx, int32_t* fy);
// What a left click on the map does at the plot's state.
enum class PlacementStep { FacingPoint, NextStage, Buy };
PlacementStep PlacementClick(int32_t fits, int32_t stage);

// The estate agent: the kinds of a category and the plot being placed.
class EstateAgentScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override;
  void BeforePicture() override;
  void Draw() override;
  int32_t ReadInput() override;
  bool Handle(int32_t code) override;
  bool OwnRedrawTest() override;
  void Leave() override;
  int32_t RowHeight() const;  // of the category's list rows
  int32_t LastRow() const;
  int32_t firstDrawn = 0, lastDrawn = 0;  // list rows drawn
  int32_t drawnTime = 0;                  // GameTime at the last draw

 private:
  int32_t RowAt(int32_t pointerY) const;  // the list row under the pointer
  void Hover();
  void Buy();
};

// Tenants list.

// The selected and first shown rows of the tenants list over the houses'
// ids: 1000 in either means not chosen yet; the house of currentId is
// selected first, the last house when none has it.
struct TenantListRows {
  int32_t selected = 1000, first = 1000;
  // Settles both over the list; returns the count.
  int32_t Settle(const int32_t* ids, int32_t count, int32_t currentId);
  // One row down (true) or up; false when there is none to move to.
  bool Down(int32_t count);
  bool Up();
  // The row under a pointer offset; false below the list.
  bool Pick(int32_t pointerY, int32_t count);
};

// The team's complete houses with their tenants, eight at a time.
class TenantsScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override { return "BGHOUSES."; }
  void Draw() override;
  int32_t ReadInput() override;
  bool Handle(int32_t code) override;
  bool OwnRedrawTest() override;
  TenantListRows rows;
  int32_t count = 0;       // houses listed
  int32_t selected = -1;   // pool index of the selected house, -1 none
  bool scroll = false;     // the map follows the selection at the next draw
  int32_t shown[8] = {};   // 0x6000 + the pool index of each row's house

 private:
  int32_t Collect(HOUSE** houses, int32_t room) const;
};

// House data.

// The house data picture of a kind whose houses are let; empty for the others.
const char* HouseKindDataPicture(int32_t kind);
// The picture of the house data screen for the house; null or empty: none.
const char* GetHouseDataPicture(const HOUSE* house);
// The three occupant types the tenants may turn out; 9 = no button.
void HouseProductChoices(const HOUSE* house, int32_t choices[3]);
// A slider's value and "%" under it, over a dark box.
void DrawButtonValue(const BUTTON* b);
// The status text of a change of production to the type.
int32_t ProductChangeText(int32_t type);

// One house: tenant, block, value, income, growth, stress, police and bribe.
class HouseDataScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override;
  void BeforePicture() override;
  void Draw() override;
  bool Handle(int32_t code) override;
  void AfterInput() override;
  HOUSE* House() override { return house; }
  bool OwnRedrawTest() override;
  void Leave() override;
  HOUSE* house = nullptr;
  int32_t choices[3] = {9, 9, 9};
  bool first = true;
  bool missing = false;  // the house has no picture: the screen ends
  char tune[16] = {};    // the house music playing
  char film[16] = {};    // the view panel's animation
  char picture[16] = {}; // the picture of the last draw
};

// Building site and tenant choice.

// The width of a 68-pixel progress bar for the value between min and max.
int32_t ProgressBarWidth(int32_t value, int32_t min, int32_t max);
// The first reason the tenant choice refuses to let the house, 0 none.
int32_t TenantBuyRefusal(const HOUSE* house);

// A house still a plot or a building site.
class SiteScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override { return "SITEDATA."; }
  void Draw() override;
  bool Handle(int32_t) override { return false; }
  HOUSE* House() override { return house; }
  bool OwnRedrawTest() override;
  HOUSE* house = nullptr;
  int32_t rate = 0;   // work per day of the last draw's men
  int32_t state = 0;  // 0 none at work, 1 work, 2 short of material, 3 held up
  bool done = false;  // the screen gave way to another
};

// The ten tenant classes for an empty house, one to buy.
class TenantChoiceScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override { return "ASSIGN."; }
  void Draw() override;
  bool Handle(int32_t code) override;
  HOUSE* House() override { return house; }
  bool OwnRedrawTest() override;
  HOUSE* house = nullptr;
  int32_t chosen = 14;  // the class chosen, 14 none
  int32_t forename[10] = {}, surname[10] = {};
};
