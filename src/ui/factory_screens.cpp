// The gadget factory and the material yards.
#include <algorithm>
#include <cstdio>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/placed_objects.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/work_screen.h"
#include "media/colour_tables.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "platform/clock.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "sim/characters.h"
#include "sim/house_work.h"
#include "sim/map_cursor.h"
#include "sim/product_types.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/gadget_screens.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/panel_gadgets.h"
#include "ui/panel_layout.h"
#include "ui/radar.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "ui/text_ids.h"
#include "ui/text_layout.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/house_plot.h"
#include "world/houses.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/chain_walks.h"
#include "world/team_data.h"

// CurrObject is the gadget a click on the map would place, negative for none. GadgetOffset is the
// position of the first strip cell, counted among the available gadgets only. Enter resets the
// first but leaves the second, so the strip reopens where it stood.
int32_t CurrObject, GadgetOffset;

namespace {

constexpr int32_t pbFactory = 569, pbResource = 568;
constexpr int32_t pbMapView = 663, pbStrip = 664, pbStopMaking = 570, pbDeliveryMan = 571;
constexpr int32_t pbNextGadget = 670, pbPrevGadget = 671, pbMakeIt = 672, pbFirstTab = 673;
constexpr int32_t StripButtons = 5, TabCount = 4;
constexpr int32_t MakingColour = 176, WorkingColour = 64, ShortColour = 80;
constexpr int32_t ViewPanelFilm = 81, ViewPanelPlain = 66;
constexpr int32_t DoubleClickTicks = 121;
constexpr int32_t SndPlaced = 13;
constexpr int32_t FlagHintFactory = 120, FlagHintFixedGadget = 121, FlagHintLooseGadget = 122;
constexpr uint32_t MenWorkedHere = 0x800;
constexpr int32_t TxtNoFactory = 180, TxtNoFactoryAdvice = 133, TxtNotAvailable = 82, TxtMaking = 83,
                  TxtPickOne = 84, TxtNoWorker = 86, TxtStopped = 87, TxtOrdered = 91, TxtPicketed = 905,
                  TxtNoFit = 181, TxtInTheWay = 182, TxtNoTubeSites = 183, TxtNoEstate = 184,
                  TxtHaveTube = 185, TxtEnough = 186, TxtYardPicketed = 81;

int32_t Batch(int32_t g) { return ProductTypes[g].values[1]; }
int32_t MakeWorkOf(int32_t g) { return ProductTypes[g].values[0]; }
int32_t MakeCostOf(int32_t g) { return ProductTypes[g].values[2]; }
int32_t MostPerHouse(int32_t g) { return ProductTypes[g].values[5]; }

// Each word is cut to 16 bits, and the send comes only after the last word, so a command goes out
// whole.
void Queue(std::initializer_list<int32_t> words) {
  for (int32_t w : words) AddCommandWord(uint16_t(w));
  SendCommands();
}

// Without a house this falls back to the player's own team. The result is null when there is no
// team table or the team lies outside 0 to 4, so callers must test it.
TeamData* OwnerData(const HOUSE* h) {
  const int32_t t = h ? h->team : int32_t(MyTeam);
  return TeamRecords && t >= 0 && t < 5 ? &TeamRecords[t] : nullptr;
}

BUTTON* Btn(int32_t code) { return FindMessage(code); }

}  // namespace

// Counts pos down at each available gadget and stops when it reaches zero. If only gadgets 0, 2
// and 3 are available, position 1 gives gadget 2. A negative position, or one past the last, gives
// -1.
int32_t NthAvailableGadget(int32_t pos) {
  if (pos < 0) return -1;
  for (int32_t g = 0; g < ProductTypeCount; g++)
    if (IsGadgetAvailable(g) && pos-- == 0) return g;
  return -1;
}

// The inverse of NthAvailableGadget: with gadgets 0, 2 and 3 available, gadget 3 gives position 2.
// An unavailable gadget has no position and gives -1.
int32_t AvailablePosition(int32_t gadget) {
  if (gadget < 0 || gadget >= ProductTypeCount || !IsGadgetAvailable(gadget)) return -1;
  int32_t pos = 0;
  for (int32_t g = 0; g < gadget; g++) pos += IsGadgetAvailable(g) != 0;
  return pos;
}

void FactoryStrip(int32_t offset, int32_t gadgets[5]) {
  for (int32_t i = 0; i < StripButtons; i++) gadgets[i] = NthAvailableGadget(offset + i);
}

// Counts batches, not pieces; callers multiply by Batch for pieces. The running job comes from the
// factory itself and the waiting ones from the team's queue, where several entries for one gadget
// add up.
int32_t GadgetBatchesOrdered(const HOUSE* f, int32_t team, int32_t g) {
  if (!f || g < 0) return 0;
  int32_t q = f->ProductionProduct == g ? f->GrowthSteps : 0;
  if (TeamRecords && team >= 0 && team < 5) {
    const TeamData& d = TeamRecords[team];
    const int32_t n = std::clamp(d.OrderCount, 0, 4);
    for (int32_t i = 0; i < n; i++)
      if (d.OrderProduct[i] == g) q += d.OrderAmount[i];
  }
  return q;
}

// Picks a random variety for trees, whichever one was selected. This needs the product numbers of
// each tree kind to be consecutive. The draw is made before the command is queued, so the command
// carries one settled product.
int32_t GadgetSentAs(int32_t g) {
  if (g == PROD_PINETREE1 || g == PROD_PINETREE2) return PROD_PINETREE1 + int32_t(Random2(2));
  if (g >= PROD_APPLETREE1 && g <= PROD_APPLETREE6) return PROD_APPLETREE1 + int32_t(Random2(6));
  return g;
}

// Returns 0 when the gadget may be placed, otherwise the text number of the reason, which
// PlaceGadget shows at the pointer. The range check must stay first because g is used for lookups
// further down.
int32_t GadgetPlacementRefusal(int32_t g, bool fits, int32_t x, int32_t y, int32_t team) {
  if (g < 0 || g >= ProductTypeCount) return TxtNoFit;
  if (!fits) return TxtNoFit;
  // The cells the place-object command finds taken: by a man, or by a
  // thing of the world (a house's own) that leaves no room.
  if (ObjectInTheWay(g, x, y, true)) return TxtInTheWay;
  if (ObjectInTheWay(g, x, y)) return TxtNoFit;
  // A tube site has its own limits: a total for the map, then one for each team on an estate. It
  // returns here and never reaches the limit per house.
  if (g == PROD_TUBESITE) {
    if (NumTubeSites >= MaxTubeSites) return TxtNoTubeSites;
    const int32_t b = FindHBlk(x, y);
    if (b < 0 || b >= HBlkCount || !HBlkList) return TxtNoEstate;
    if (team >= 0 && team < 5 && HBlkList[b].TeamTubeSite[team] != 0) return TxtHaveTube;
    return 0;
  }
  if (const HOUSE* house = HouseAtMapPos(x * 16, y * 16)) {
    const int32_t type = PlacedObjectType(g);
    // The byte packs two counts, one in each half, and both use up the limit. A byte of 0x21
    // counts as 2 + 1 = 3, so a limit of 3 refuses another.
    const uint8_t byte = house->ObjectBytes[type];
    if ((byte >> 4) + (byte & 0xF) >= MostPerHouse(type)) return TxtEnough;
  }
  return 0;
}

// Factory.

void FactoryScreen::Enter() {
  CurrObject = -1;
  selected = -1;
  // Far enough back that the first press on the strip does not pass for the second half of a
  // double click.
  clickTime = -9999;
  for (int32_t& s : slide) s = -300;
  firstPass = true;
  PlayerPlot.fitphase = 0;
  PlayerPlot.farx = -1;
  PlayerPlot.kind = -1;
  fRedrawMap = 1;
  // A house of another kind counts as no factory. The pointer then stays null, Draw shows only the
  // advice text, and the handlers that need a factory test for it.
  factory = CurrHouse && CurrHouse->kind == HK_GADGET ? CurrHouse : nullptr;
  if (factory)
    SetVPmode(ViewPanelFilm, 0, nullptr, FlicsDir, HouseKinds[HK_GADGET].flicname);
  else
    SetVPmode(ViewPanelPlain, 0, nullptr, 0, 0);
  SetPanelGadgets(pbFactory, -1, factory != nullptr);
  CashShownDirty = 1;
}

const char* FactoryScreen::Picture() { return factory ? "BGFACTRY." : "BGNOGADG."; }

void FactoryScreen::BeforePicture() {
  // ModalLoopShouldExit answers true for a house as long as its Redraw is set, so the request is
  // cleared once it is being met.
  if (factory) factory->Redraw = 0;
}

int32_t FactoryScreen::ReadInput() { return CheckMouse(ReadKeyWithHotkeys(0)); }

void FactoryScreen::Draw() {
  SetPanelGadgets(pbFactory, selected, factory != nullptr);
  TextBack = TextBackNone;
  if (!factory) {
    CurrFont = pSmallFont;
    TextColour = PanelBodyColour;
    SetTextPosn(PanelTextLeft, PanelY - 32 + PanelH / 2);
    PrintCentred(GetMessageText(TxtNoFactory), PanelTextCentre);
    PrintNewLine();
    PrintNewLine();
    PrintCentred(GetMessageText(TxtNoFactoryAdvice), PanelTextCentre);
    return;
  }
  const int32_t team = factory->team;
  const TeamData* d = OwnerData(factory);
  CurrFont = pBodyFont;
  int32_t strip[StripButtons];
  FactoryStrip(GadgetOffset, strip);
  for (int32_t i = 0; i < StripButtons; i++) {
    BUTTON* b = Btn(pbStrip + i);
    if (!b) continue;
    const int32_t g = strip[i];
    // Positions past the last available gadget come back as -1, and their cells are disabled.
    if (g < 0) {
      EnableButton(pbStrip + i, 0);
      continue;
    }
    EnableButton(pbStrip + i, 1);
    PrintFrame(ProductTypes[g].picture, b->x + b->w / 2, b->y + b->h / 2);
    // The stock is read as a signed byte, so its range is -128 to 127.
    const int32_t made = d ? int8_t(d->ProductMade[g]) : 0;
    const int32_t colour = g == factory->ProductionProduct
                               ? ((factory->FLAGS & MenWorkedHere) ? WorkingColour : MakingColour)
                               : PanelBodyColour;
    SetTextPosn(b->x + 6, b->y + 6);
    PrintInColour(colour, IntToStr(made));
    // The figure printed is in pieces: 2 batches of a gadget made 6 at a time show as 12.
    const int32_t q = GadgetBatchesOrdered(factory, team, g);
    if (q) {
      TextColour = PanelBodyColour;
      SetTextPosn(b->x, b->y + 6);
      PrintRight(IntToStr(q * Batch(g)), b->x + b->w - 12);
    }
    if (made == 0) GreyOutRect(b->x, b->y, b->w, b->h);
    // Orders are summed over the products whose placed type is this gadget, not just over its own
    // number.
    int32_t need = 0;
    for (int32_t p = 0; d && p < ProductTypeCount; p++)
      if (PlacedObjectType(p) == g) need += int8_t(d->ProductOrdered[p]);
    if (need) {
      char line[48];
      std::snprintf(line, sizeof line, "%s%d", GetMessageText(TxtOrdered), need);
      // The short colour warns that stock and queue together will not cover the orders. With 3
      // made, one batch of 4 queued and 8 needed, 7 is less than 8.
      TextColour = made + q * Batch(g) < need ? ShortColour : WorkingColour;
      SetTextPosn(b->x, b->y + b->h - 16);
      PrintCentred(line, b->x + b->w / 2);
    }
    if (g == selected) DrawThickBox(b->x - 2, b->y - 2, b->w + 4, b->h + 4, 2);
  }
  // The production column: what is being made, then the queue.
  SetClipRect(PanelX + 186, PanelY + 77, 70, 300, 0);
  animating = false;
  int32_t products[5], counts[5], n = 0;
  if (factory->GrowthSteps > 0 && factory->ProductionProduct >= 0) {
    products[n] = factory->ProductionProduct;
    counts[n++] = factory->GrowthSteps;
  }
  // One running job and at most four queued ones fill the five entries exactly.
  for (int32_t i = 0; d && i < std::clamp(d->OrderCount, 0, 4) && n < 5; i++) {
    products[n] = d->OrderProduct[i];
    counts[n++] = d->OrderAmount[i];
  }
  int32_t k = 0;
  for (int32_t e = 0; e < n; e++) {
    const int32_t g = products[e];
    if (g < 0 || g > ProductTypeCount) continue;
    // Box 0 rests at the bottom and each later one 60 pixels higher. At slide 0 a box starts 317
    // below PanelY and ends at 377, the foot of the clip; at -240 it starts at 77, the top of the
    // clip.
    const int32_t target = -60 * k;
    // On the first pass the boxes stand at rest at once, so opening the screen does not replay
    // their fall.
    if (firstPass) slide[k] = target;
    if (slide[k] < target) {
      slide[k] = std::min(slide[k] + 10, target);
      animating = true;
    }
    const int32_t x = PanelX + 186, y = slide[k] + 317 + PanelY;
    if (g < ProductTypeCount) PrintFrame(ProductTypes[g].picture, x + 34, y + 30);
    // Moving in steps of 10 from -300, the first value above -249 is -240, where the box lies
    // wholly inside the clip. The count is therefore not printed on a box still sliding into view.
    if (slide[k] > -249 && g < ProductTypeCount) {
      TextColour = PanelBodyColour;
      SetTextPosn(x + 6, y + 6);
      PrintString(IntToStr(counts[e] * Batch(g)));
    }
    // Only the bottom box is shaded, by the share of work left out of 512: 25 done of 100 gives
    // 512 - 128 = 384. The test on the work amount also prevents a division by zero.
    if (k == 0 && g < ProductTypeCount && MakeWorkOf(g) > 0)
      ClockShadeRect(x, y, 70, 60, 512 - factory->WorkDone * 512 / MakeWorkOf(g));
    k++;
  }
  // The first empty place goes back above the clip, so the next order to take it drops in from the
  // top. With five boxes there is no such place.
  if (k < 5) slide[k] = -300;
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
  // The information line.
  CurrFont = pBodyFont;
  TextColour = PanelBodyColour;
  SetTextPosn(PanelX + 60, PanelY + 16);
  if (!IsGadgetAvailable(selected)) {
    PrintString(GetMessageText(TxtNotAvailable));
  } else {
    char line[96];
    std::snprintf(line, sizeof line, "%s = $%d x %d", GetMessageText(ProductNameText(selected)), MakeCostOf(selected),
                  GadgetBatchesOrdered(factory, team, selected));
    PrintString(line);
  }
  PrintNewLine();
  // One reason is shown at a time: a picket hides a missing worker, which in turn hides the
  // production state.
  if (factory->Picket) {
    PrintString(GetMessageText(TxtPicketed));
  } else if (!(HouseOccupancy(factory) & 2)) {
    PrintString(GetMessageText(TxtNoWorker));
  } else {
    PrintString(FormatText(GetMessageText(factory->GrowthSteps == 0 ? TxtPickOne : TxtMaking), PanelTextWidth,
                           factory->InsideCount[0], 0));
  }
  DrawHouseBar(factory);
  firstPass = false;
}

// Keeps three values in step: the strip frames selected, a click on the map places CurrObject, and
// PlayerPlot.kind follows them. Passing -1 deselects.
void FactoryScreen::Select(int32_t g) {
  selected = g;
  CurrObject = g;
  PlayerPlot.kind = g;
}

// Nothing in the factory changes here. The order is only queued as a command, which names the
// house by both index and id.
void FactoryScreen::Order(int32_t g) {
  if (!factory) return;
  Flags[FlagHintFactory] = -1;
  Queue({cmdManufacture, int32_t(HouseIndex(factory)), factory->id, g});
}

void FactoryScreen::NextGadget() {
  // An unavailable selection is first replaced by the gadget just before the strip, so the step
  // lands on the strip. With GadgetOffset 5 that is position 4, then 5.
  if (!IsGadgetAvailable(selected)) Select(NthAvailableGadget(std::max(GadgetOffset - 1, 0)));
  const int32_t pos = AvailablePosition(selected);
  const int32_t next = pos >= 0 ? NthAvailableGadget(pos + 1) : -1;
  if (next >= 0) {
    Select(next);
    // The strip turns a page of five when the selection leaves it: at offset 5, position 10 is 5
    // cells along, so the offset becomes 10.
    if (pos + 1 - GadgetOffset > 4) GadgetOffset += 5;
  }
}

void FactoryScreen::PreviousGadget() {
  if (!IsGadgetAvailable(selected)) Select(NthAvailableGadget(GadgetOffset));
  const int32_t pos = AvailablePosition(selected);
  if (pos > 0) {
    Select(NthAvailableGadget(pos - 1));
    // Offsets need not be multiples of five, since the tabs keep the place within a page; from 3,
    // a step of five would go below zero.
    if (pos - 1 < GadgetOffset) GadgetOffset = std::max(GadgetOffset - 5, 0);
  }
}

void FactoryScreen::PlaceGadget() {
  const int32_t g = CurrObject;
  const int32_t x = PlayerPlot.farx, y = PlayerPlot.fary;
  if (const int32_t why = GadgetPlacementRefusal(g, PlayerPlot.placed != 0, x, y, MyTeam)) {
    PointerMessage(why);
    return;
  }
  const int32_t sent = GadgetSentAs(g);
  int32_t px = x, py = y;
  const bool indoor = ProductTypes[g].indoor != 0;
  // An indoor gadget is sent with the house's corner, so a click on one cell of the house gives
  // the same command as a click on another.
  if (indoor)
    if (const HOUSE* h = HouseAtMapPos(x * 16, y * 16)) {
      px = h->cornerx;
      py = h->cornery;
    }
  Flags[indoor ? FlagHintFixedGadget : FlagHintLooseGadget] = -1;
  Queue({cmdPlaceObject, int32_t(MyTeam), sent, px, py});
  PlaySound(SndPlaced, 0);
}

bool FactoryScreen::Handle(int32_t code) {
  if (code == LeftClickCode(pbStopMaking)) {
    PlayTone3();
    SetButtonStateById(pbStopMaking, 0);
    // A stop is sent only if the selected gadget is being made or is waiting in the queue.
    if (factory && GadgetBatchesOrdered(factory, factory->team, selected) != 0) {
      Queue({cmdStopManufacture, int32_t(HouseIndex(factory)), factory->id, selected});
      ShowStatusText(TxtStopped);
      return true;
    }
    return false;
  }
  if (code == RightPressCode(pbMapView) || (code >= RightPressCode(pbStrip) && code < RightPressCode(pbStrip + 5))) {
    PullMode();
    return false;
  }
  // With no gadget selected the press is passed on as an ordinary map press. With one selected it
  // places the gadget, but only if there is a factory.
  if (code == LeftPressCode(pbMapView)) {
    if (CurrObject < 0)
      ProcessMapMouse(LeftPressCode(528));
    else if (factory)
      PlaceGadget();
    return false;
  }
  if (code >= LeftPressCode(pbStrip) && code < LeftPressCode(pbStrip + StripButtons)) {
    const int32_t g = NthAvailableGadget(code - LeftPressCode(pbStrip) + GadgetOffset);
    if (g < 0) return false;
    // A second press on the same gadget in under 121 ticks orders a batch. The time is renewed by
    // each press, so a third quick one orders again.
    if (g == selected && InternalClock - clickTime < DoubleClickTicks) {
      Order(g);
      PlayTone0();
    } else {
      Select(g);
      PlayTone3();
    }
    clickTime = InternalClock;
    return true;
  }
  if (code == LeftClickCode(pbDeliveryMan)) {
    OPPN* out = factory ? factory->tenantOppn.get() : nullptr;
    if (!out) {
      SetButtonStateById(pbDeliveryMan, 0);
      return false;
    }
    GoToCharacterOut(out);
    return false;
  }
  if (code == LeftClickCode(pbNextGadget) || code == keyDown) {
    NextGadget();
    SetButtonStateById(pbNextGadget, 0);
    return true;
  }
  if (code == LeftClickCode(pbPrevGadget) || code == keyUp) {
    PreviousGadget();
    SetButtonStateById(pbPrevGadget, 0);
    return true;
  }
  if (code == LeftClickCode(pbMakeIt)) {
    PlayTone3();
    if (IsGadgetAvailable(selected)) Order(selected);
    SetButtonStateById(pbMakeIt, 0);
    return false;
  }
  for (int32_t t = 0; t < TabCount; t++)
    if (code == LeftClickCode(pbFirstTab + t)) {
      // Tab t covers offsets t * 5 to t * 5 + 4, and an offset already in that range is left
      // alone. Otherwise the place within the page is kept: offset 7 with tab 3 gives 2 + 15 = 17.
      if (GadgetOffset < t * 5 || GadgetOffset > t * 5 + 4) {
        PlayTone3();
        GadgetOffset = GadgetOffset % 5 + t * 5;
        // The body runs once: it selects the first gadget of the new page, or keeps the old
        // selection when the page is empty.
        for (int32_t pos = GadgetOffset;; pos++) {
          const int32_t g = NthAvailableGadget(pos);
          if (g < 0) break;
          Select(g);
          break;
        }
      }
      return true;
    }
  return false;
}

// Material yard.

void ResourceScreen::Enter() {
  house = CurrHouse;
  CashShownDirty = 1;
  SetPanelGadgets(pbResource, 0, 0);
  const bool kind = house && house->kind >= 0 && house->kind < HouseKindCount;
  SetVPmode(ViewPanelFilm, 0, nullptr, FlicsDir, kind ? HouseKinds[house->kind].flicname : nullptr);
}

const char* ResourceScreen::Picture() {
  const int32_t m = house && house->kind >= 0 && house->kind < HouseKindCount ? HouseKinds[house->kind].resource : 0;
  return m == 1 ? "BGRESBRK." : m == 2 ? "BGRESSTE." : "BGRESCEM.";
}

void ResourceScreen::BeforePicture() {
  if (house) house->Redraw = 0;
}

// Lists the three materials for the owner's team, whichever yard is open, and darkens the row of
// the material this yard deals in.
void ResourceScreen::Draw() {
  SetPanelGadgets(pbResource, 0, 0);
  if (!house) return;
  const int32_t m = house->kind >= 0 && house->kind < HouseKindCount ? HouseKinds[house->kind].resource : 0;
  const TeamData* d = OwnerData(house);
  TextBack = TextBackNone;
  CurrFont = pTitleFont;
  TextColour = PanelTitleColour;
  SetTextPosn(PanelTextLeft, PanelY + 4);
  PrintCentred(GetMessageText(HouseKinds[house->kind].nametext), PanelTextCentre);
  SetTextPosn(PanelTextLeft, PanelTextTop);
  const int32_t x = PanelTextLeft, W = PanelTextWidth;
  CurrFont = pBodyFont;
  TextColour = PanelBodyColour;
  for (int32_t i = 0; i < 3; i++) {
    const int32_t y = PanelTextTop + 12 + i * 80;
    if (i == m) DarkenRect(x - 2, y - 2, W - 12, 72);
    if (d && d->HasResourceHouse[i]) {
      int32_t s = d->ResourceStock[i], c = d->ResourceCapacity[i], dm = d->ResourceDemand[i];
      // A zero capacity becomes the stock, or 1 if that is zero too, so the bar widths never
      // divide by zero. Clamping to the capacity then keeps both bars inside the row.
      if (c == 0) c = s;
      if (c == 0) c = 1;
      s = std::clamp(s, 0, c);
      dm = std::clamp(dm, 0, c);
      FillPixelRegn(x + 1, y + 1, (W - 18) * s / c, 6, 2);
      FillPixelRegn(x + 1, y + 11, (W - 18) * dm / c, 6, 6);
      // Up to 36 icons make at most three rows, 16 pixels apart. Beyond that the rows close up to
      // fit: 50 icons give 49 / 12 = 4, so five rows stand 8 apart. The first case also keeps
      // small stocks from dividing by zero.
      const int32_t dy = s < 37 ? 16 : 32 / ((s - 1) / 12);
      for (int32_t j = 0; j < s; j++) PrintFrame(ResourceTypes[i].icon, x + (j % 12) * 19, y + 14 + (j / 12) * dy);
    }
    // The picket notice blinks with the parity of GameTime. Font and colour are put back
    // afterwards for what is drawn next.
    if (i == m && house->Picket && (GameTime & 1)) {
      CurrFont = pSmallFont;
      TextColour = MakingColour;
      SetTextPosn(PanelTextLeft, y + 24);
      PrintCentred(GetMessageText(TxtYardPicketed), PanelTextCentre);
      CurrFont = pBodyFont;
      TextColour = PanelBodyColour;
    }
  }
  DrawHouseBar(house);
}

void Factory() {
  // The screen object lives only as long as this run, so its selection and slide positions are
  // lost when the screen closes.
  FactoryScreen s;
  RunPanelScreen(s);
}

void Resource() {
  ResourceScreen s;
  RunPanelScreen(s);
}
