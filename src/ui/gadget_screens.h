// The gadget factory, the material yard, a house's gadgets, the tool shop
// and the undesirable abode.
#pragma once
#include <cstdint>

#include "ui/panel_screens.h"

struct HOUSE;
struct OPPN;

// The factory's choices, kept in saved games.
extern int32_t CurrObject;    // the gadget chosen for placing, -1 none
extern int32_t GadgetOffset;  // how many available gadgets the factory strip skips

// The gadgets the factory strip's five buttons show from the offset, -1 for none.
void FactoryStrip(int32_t offset, int32_t gadgets[5]);
// The available gadget at position pos (from 0), or -1.
int32_t NthAvailableGadget(int32_t pos);
// The position of an available gadget among the available ones, or -1.
int32_t AvailablePosition(int32_t gadget);
// Batches ordered of a gadget at the factory (its production left and the queue) times nothing: batches.
int32_t GadgetBatchesOrdered(const HOUSE* factory, int32_t team, int32_t gadget);
// Why a gadget may not be placed at the plot's far corner cell: the text, 0 none.
int32_t GadgetPlacementRefusal(int32_t gadget, bool fits, int32_t x, int32_t y, int32_t team);
// The object type a placed gadget is sent as: a random variant of the tree families.
int32_t GadgetSentAs(int32_t gadget);

// The placed-object types with a gadget installed on the house.
int32_t CountHouseGadgets(const HOUSE* house);
// Weapon tools open to a man of that experience (at least one).
int32_t OpenWeaponTools(int32_t experience);

// The gadget factory: its stock, production line and orders.
class FactoryScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override;
  void BeforePicture() override;
  void Draw() override;
  int32_t ReadInput() override;
  bool Handle(int32_t code) override;
  HOUSE* House() override { return factory; }
  int32_t Timeout() override { return 60; }
  bool OwnRedrawTest() override { return animating; }
  HOUSE* factory = nullptr;    // null: the house is no factory
  int32_t selected = -1;       // the chosen gadget
  int32_t clickTime = -9999;   // InternalClock of the last click on it
  int32_t slide[5] = {-300, -300, -300, -300, -300};
  bool firstPass = true;
  bool animating = false;
 private:
  void Select(int32_t gadget);
  void NextGadget();
  void PreviousGadget();
  void Order(int32_t gadget);
  void PlaceGadget();
};

// The yard of one building material.
class ResourceScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override;
  void BeforePicture() override;
  void Draw() override;
  bool Handle(int32_t) override { return false; }
  HOUSE* House() override { return house; }
  HOUSE* house = nullptr;
};

// The gadgets a house carries.
class EditGadgetsScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override { return "BGGADGET."; }
  void BeforePicture() override;
  void Draw() override;
  int32_t ReadInput() override;
  bool Handle(int32_t code) override;
  HOUSE* House() override { return house; }
  // The listed type of the slot (counting s + slot listed entries), -1 none.
  int32_t ListedType(int32_t slot) const;
  HOUSE* house = nullptr;
  int32_t selected = -1;
  int32_t first = 0;  // the scroll offset
};

// The weapon shop for the current man.
class ToolDataScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override { return "TOOLDATA."; }
  void Draw() override;
  bool Handle(int32_t code) override;
  int32_t Timeout() override { return 60; }
  bool OwnRedrawTest() override;
  OPPN* man = nullptr;
  int32_t shown = 0;          // the tool shown
  int32_t drawnExperience = 0;
  bool filmStarted = false;
};

// The abode page's buttons: the send and find buttons, the first act's button.
constexpr int32_t pbAbode = 573, pbSendUndes = 581, pbGoToUndes = 582, pbActFirst = 584;

// An undesirable abode: its undesirable, its two acts and their uses left.
class UndesAbodeScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override;
  void BeforePicture() override;
  void Draw() override;
  bool Handle(int32_t code) override;
  HOUSE* House() override { return abode; }
  // The abode's state: 0 out, 1 jailed, 2 waiting for the outing, 3 at home, 4 out on a ride.
  int32_t State() const;
  // The act of slot 0 or 1, -1 none.
  int32_t ActOf(int32_t slot) const;
  // Uses left of the slot's act.
  int32_t UsesLeft(int32_t slot) const;
  // The slot's act may be chosen.
  bool ActOpen(int32_t slot) const;
  HOUSE* abode = nullptr;
  int32_t undes = -1;     // the undesirable kind
  int32_t selected = -1;  // the chosen act slot
  char film[16] = {};     // the view-panel picture last started
};
