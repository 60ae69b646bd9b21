// The control panel's radar and view panel.
#pragma once
#include <cstdint>
#include <vector>

struct HOUSE;
struct OPPN;

extern int32_t RadarMode;  // the layers the radar draws, 0 to 6

extern OPPN* VPObject;     // the character the view panel's page belongs to
extern int32_t VPmode;         // what the view panel shows
extern int32_t RadarType;      // what the player chose the radar to show: 0 with terrain, 1 without
extern HOUSE* ViewedHouse;     // the house the view panel shows, or null
extern int32_t ViewedHouseID;  // its id when it was chosen

// Sets the view panel: 105 shows the current character, 73 with flags 0x800 a
// knocked-out current character, 0 resets; a given name (and folder) is the
// animation that the film pages 74, 79, 80 and 81 play.
void SetVPmode(int32_t mode, int32_t flags, OPPN* object, const char* folder, const char* name);
// The view panel's picture while its page plays a film that draws only what
// changes from one picture to the next over what the panel holds, keeping no
// copy (empty otherwise); and that picture put back after a redraw under it.
std::vector<uint16_t> ViewPanelFilmPicture();
void PutBackViewPanelPicture(const std::vector<uint16_t>& picture);
// Switches what the radar shows.
void SetRadarMode(int32_t mode);
// Draws the radar and the view panel of the control panel for this frame.
void DrawRadarAndVP();
// Draws the radar in a mode: 0 terrain, 1 plain, 2 own men, 4 police interest, 5 prison, 6 tenants.
void DrawPanelRadar(int32_t mode);
// Moves the radar's offsets at most 8 pixels per axis so that the view box
// lies inside it; gives the box's corner and size on the radar.
void KeepViewBoxOnRadar(int32_t* bx, int32_t* by, int32_t* w, int32_t* h);
// The radar point of a map cell.
void RadarPointOfCell(int32_t x, int32_t y, int32_t* rx, int32_t* ry);
// The radar point of a character.
void RadarPoint(const OPPN* character, int32_t* rx, int32_t* ry);
// The view panel's character page: c, or the weakest selected man when null.
void DrawVPCharacter(OPPN* c);
// A man's status strip at (x, y): portrait, energy, weapon, state and
// experience; lit 0 draws the darker back.
void DrawManStatus(OPPN* c, int32_t x, int32_t y, int32_t lit);
// The sprite of a man's state icon by GetOppnState, 0 for none.
int32_t ManStateIcon(int32_t state);
// The countdown days and strength bar of a house at the panel's right edge.
void DrawHouseBar(HOUSE* house);
// The days the house's strength lasts at today's losses, at most 999.
int32_t HouseDaysLeft(const HOUSE* house);
// Makes the house current and opens the screen of its kind.
void OpenHouseScreen(HOUSE* house);
// The screen mode a house kind opens.
int32_t HouseKindScreen(int32_t kind);
