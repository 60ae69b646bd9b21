// The game's scripts: every animation and scripted movement, and the tables
// that start them. Frames name the sprites of the generated banks
// (media/sprite_numbers.h); sounds are entries of the effects table (media/sound_ids.h).
#include <cstddef>
#include <string>

#include "media/sound_ids.h"
#include "media/sprite_numbers.h"
#include "sim/scheduler.h"
#include "sim/script_asm.h"
#include "sim/tool_types.h"
#include "world/house_kinds.h"
#include "world/oppn.h"

namespace {

using std::string;
constexpr ScriptKind SEQ = ScriptKind::Seq;
constexpr ScriptKind MOV = ScriptKind::Mov;

// Fields that scripts name.
constexpr int32_t oRecoil = offsetof(OPPN, sqf_recoil);
constexpr int32_t oGp0 = offsetof(OPPN, sqf_gp0);
constexpr int32_t oTrigger = offsetof(OPPN, sqf_trigger);
constexpr int32_t oMovPtr = offsetof(OPPN, mov_ptr);
constexpr int32_t oDirection = offsetof(OPPN, direction);
constexpr int32_t oZadjust = offsetof(OPPN, zadjust);
constexpr int32_t oFrameno = offsetof(OPPN, frameno);
constexpr int64_t All = 0xFFFFFFFF;
constexpr int32_t WasterVisitRounds = 10;  // standing rounds of 30 frames a waster stays inside on a visit
constexpr int32_t RuinStandWaits = 40;    // waits of 30 a ruin stands before it goes
constexpr int32_t TubeRideWait = 600;     // how long a tube rider is away
constexpr int32_t HauntMoans = 6;         // a haunting's moans inside the house,
constexpr int32_t HauntMoanWait = 300;    // this far apart: the haunting lasts 600 sub-ticks
constexpr int32_t PartyMusicWait = 90;    // the party's music, this often
constexpr int32_t VisitorStay = 300;      // a visitor's stay before its signal to go on

const char* const TypeKeys[28] = {
    "worker", "fixer",  "gangster", "cousin", "tenantm",  "tenantf", "child1",   "child2",
    "child3", "bruto",  "priest",   "sabot",  "ghost",    "hoods",   "hooker",   "zombie",
    "police", "roach",  "dog",      "delivery", "tenantm2", "tenantf2", "brazier", "bomb",
    "waster", "beacon", "bribe",    "dummy",
};

uint32_t Man(int32_t type, int32_t action, int32_t frame) { return uint32_t(spr::CharFrame(type, action, frame)); }
// Effects have no back view.
uint32_t Fx(int32_t effect, int32_t frame) { return uint32_t(spr::FxSprite(effect, frame)) | spr::NoBackView; }
uint32_t Plain(int32_t sprite) { return uint32_t(sprite) | spr::NoBackView; }

string Entry(const char* table, int32_t i) { return string(table) + "[" + std::to_string(i) + "]"; }
string Entry(const char* table, int32_t i, int32_t j) { return Entry(table, i) + "[" + std::to_string(j) + "]"; }

// --- characters ----------------------------------------------------------

// The attack sound of each type's own blows.
int32_t BlowSound(int32_t type) {
  static const int32_t sounds[28] = {
      SND_WHAND1, SND_WHAND2, SND_WGKNIF, SND_WHAND3, SND_WHAND4, SND_WHSLAP, SND_WHSLAP,
      SND_WHSLAP, SND_WHSLAP, SND_WCHAIN, SND_WBLUND, SND_WHBUTT, SND_GHOST,  SND_WHAND2,
      SND_WHSLAP, SND_WHAND3, SND_WPMACH, SND_TICK,   SND_WHAND4, SND_WHAND1, SND_WHAND4,
      SND_WHSLAP, SND_QUIET,  SND_QUIET,  SND_WHBUTT, SND_QUIET,  SND_QUIET,  SND_QUIET};
  return sounds[type];
}

bool Animated(int32_t type) { return type <= ctTenantF2 || type == ctWaster; }
// Bombs and script runners have no animations at all.
bool HasScripts(int32_t type) { return type != ctBomb && type != ctDummy; }

void CharacterScripts(ScriptAsm& s, int32_t t) {
  if (!HasScripts(t)) return;
  const string k = TypeKeys[t];
  auto begin = [&](const char* role) { s.Seq(k + "." + role); };
  auto refer = [&](int32_t action, const char* role, uint32_t rules) {
    s.Refer(&ActionSeqs[t][action], Entry("ActionSeqs", t, action), k + "." + role, SEQ, rules, t);
  };
  auto die = [&](const char* role, bool scream) {
    begin(role);
    if (scream) s.Sound(SND_DEATH1);
    s.Frame(6, Man(t, spr::CharDie, 0));
    s.Frame(6, Man(t, spr::CharDie, 1));
    s.Frame(9, Man(t, spr::CharDie, 2));
    s.End();
  };
  die("die1", false);
  die("die2", true);
  refer(12, "die1", RuleEnds);
  refer(13, "die2", RuleEnds);
  if (!Animated(t)) return;

  // Walking, plain and slowed down; standing.
  begin("walk");
  s.SetStart();
  for (int32_t f = 0; f < 4; f++) s.Frame(3, Man(t, spr::CharWalk, f));
  s.Restart();
  begin("walkslow");
  s.SetStart();
  for (int32_t f = 0; f < 4; f++) s.Frame(6, Man(t, spr::CharWalk, f));
  s.Restart();
  // Each round of standing gives the signal a list that stops and waits goes on with.
  begin("stand");
  s.SetStart();
  s.Frame(30, Man(t, spr::CharStand, 0));
  s.SetByte(oTrigger);
  s.Restart();
  refer(0, "walk", 0);
  refer(1, "walkslow", 0);
  refer(2, "stand", RuleTrigger);

  // Idling: four short scenes that end standing.
  begin("idle1");
  s.SetRepeatRnd(3, 1);
  s.Label("loop");
  s.Frame(9, Man(t, spr::CharIdle, 0));
  s.Frame(9, Man(t, spr::CharIdle, 1));
  s.Repeat("loop");
  s.SetAction(2);
  s.End();
  begin("idle2");
  s.Frame(12, Man(t, spr::CharStand, 0));
  s.TurnFront();
  s.Frame(18, Man(t, spr::CharIdle, 0));
  s.Frame(12, Man(t, spr::CharStand, 0));
  s.SetAction(2);
  s.End();
  begin("idle3");
  s.IfRandom(1, 2, "other");
  s.Frame(9, Man(t, spr::CharIdle, 1));
  s.Frame(9, Man(t, spr::CharIdle, 0));
  s.SetAction(2);
  s.End();
  s.Label("other");
  s.Frame(24, Man(t, spr::CharStand, 0));
  s.SetAction(2);
  s.End();
  begin("idle4");  // looks over its shoulder; the Hoods throw something
  s.XorDword(oDirection, 1);
  s.Frame(12, Man(t, spr::CharStand, 0));
  if (t == ctHoods) {
    s.Sound(SND_FLING);
    s.Spawn(4);
  }
  s.Frame(9, Man(t, spr::CharIdle, 0));
  s.XorDword(oDirection, 1);
  s.Frame(9, Man(t, spr::CharStand, 0));
  s.SetAction(2);
  s.End();
  refer(3, "idle1", RuleEnds);
  refer(4, "idle2", RuleEnds);
  refer(5, "idle3", RuleEnds);
  refer(6, "idle4", RuleEnds);

  if (t <= ctGangster) {  // men walk with a load
    begin("carry");
    s.SetStart();
    s.Frame(4, Man(t, spr::CharCarry, 0));
    s.Frame(4, Man(t, spr::CharCarry, 1));
    s.Restart();
    refer(7, "carry", 0);
  }

  // Being hit: four staggers; each gives the character back to its list.
  static const int32_t hitFrames[4][3] = {{0, 1, -1}, {1, 0, -1}, {0, 0, -1}, {0, 1, 0}};
  for (int32_t h = 0; h < 4; h++) {
    string role = "hit" + std::to_string(h + 1);
    begin(role.c_str());
    for (int32_t f : hitFrames[h])
      if (f >= 0) s.Frame(h == 2 ? 9 : 4, Man(t, spr::CharHit, f));
    s.ClrByte(oRecoil);
    s.SetAction(2);
    s.End();
    refer(8 + h, role.c_str(), RuleHit | RuleEnds);
  }

  // Knocked out: down, lying until sqf_gp0 says it may get up, up again.
  for (int32_t v = 0; v < 2; v++) {
    const char* role = v ? "ko2" : "ko1";
    begin(role);
    s.Frame(6, Man(t, spr::CharDie, 0));
    s.Frame(6, Man(t, spr::CharDie, v ? 2 : 1));
    s.Label("lie");
    s.Frame(12, Man(t, spr::CharKnockedOut, 0));
    s.IfByteClr(oGp0, "lie");
    s.Frame(6, Man(t, spr::CharDie, 1));
    s.Frame(6, Man(t, spr::CharDie, 0));
    s.End();
    refer(14 + v, role, 0);
  }

  // Attacking: the blow lands on the second frame.
  for (int32_t v = 0; v < 2; v++) {
    const char* role = v ? "attack2" : "attack1";
    begin(role);
    s.Frame(v ? 6 : 3, Man(t, spr::CharAttack, 0));
    s.Frame(3, Man(t, spr::CharAttack, 1));
    if (BlowSound(t)) s.Sound(BlowSound(t));
    if (t == ctBruto) s.Spawn(3);  // the Bruto's blows raise dust
    s.Strike();
    s.SetByte(oTrigger);
    s.Frame(6, Man(t, spr::CharAttack, 2));
    s.Frame(3, Man(t, spr::CharStand, 0));
    s.SetAction(2);
    s.End();
    refer(16 + v, role, RuleStrike | RuleTrigger | RuleEnds);
  }

  // Dancing (action 18): lists wait for its end.
  begin("dance");
  s.SetRepeat(4);
  s.Label("loop");
  s.Frame(6, Man(t, spr::CharSpecial, 0));
  s.Frame(6, Man(t, spr::CharSpecial, 1));
  s.Repeat("loop");
  s.SetByte(oTrigger);
  s.SetAction(2);
  s.End();
  refer(18, "dance", RuleTrigger | RuleEnds);

  // Special actions 20 to 23, played by action lists that wait for them.
  for (int32_t a = 20; a < 24; a++) {
    string role = "special" + std::to_string(a);
    begin(role.c_str());
    s.Frame(9, Man(t, spr::CharSpecial, 0));
    if (a == 21 && (t == ctCousin || t == ctTenantM || t == ctTenantF || t == ctWaster)) s.Spawn(12);
    if ((a == 22 || a == 23) && t == ctBruto) s.Spawn(3);
    s.Frame(a == 23 ? 18 : 9, Man(t, spr::CharSpecial, 1));
    s.SetByte(oTrigger);
    s.Frame(6, Man(t, spr::CharStand, 0));
    s.SetAction(2);
    s.End();
    refer(a, role.c_str(), RuleTrigger | RuleEnds);
  }

  // Inside a house. A waster's visit ends with the signal its round waits for.
  begin("inhouse");
  s.SetStart();
  if (t == ctWaster) {
    s.SetRepeat(WasterVisitRounds);
    s.Label("visit");
    s.Frame(30, Man(t, spr::CharStand, 0));
    s.Repeat("visit");
    s.SetByte(oTrigger);
  }
  s.Frame(30, Man(t, spr::CharStand, 0));
  s.Restart();
  s.Refer(&InHouseSeqs[t], Entry("InHouseSeqs", t), k + ".inhouse", SEQ, 0, t);

  // The undesirables' five idle scripts.
  if (t >= ctBruto && t <= ctHooker) {
    static const int32_t spawns[6][5] = {{3, -1, -1, 3, -1}, {-1, -1, 8, -1, -1}, {-1, 10, -1, -1, -1},
                                         {-1, -1, -1, -1, 12}, {-1, 4, -1, -1, -1}, {-1, -1, -1, 12, -1}};  // per type, Bruto .. Hooker
    for (int32_t i = 0; i < 5; i++) {
      string role = "idlescript" + std::to_string(i + 1);
      begin(role.c_str());
      s.Frame(6 + 3 * i, Man(t, spr::CharIdle, i & 1));
      if (spawns[t - ctBruto][i] >= 0) s.Spawn(spawns[t - ctBruto][i]);
      s.Frame(9, Man(t, spr::CharSpecial, i & 1));
      s.Frame(9, Man(t, spr::CharIdle, (i + 1) & 1));
      s.SetAction(2);
      s.End();
      s.Refer(&IdleSeqs[t][i], Entry("IdleSeqs", t, i), k + "." + role, SEQ, RuleEnds, t);
    }
  }
}

// The tools of workers, gangsters and fixers: working and attacking, in the
// body of the type that uses them.
void ToolScripts(ScriptAsm& s) {
  static const int32_t workSound[12] = {SND_WHAND1, SND_DRILL2, SND_JACK2,  SND_HAMMR1, SND_LEAK,  SND_RACHET,
                                        SND_WGKNIF, SND_WGPIST, SND_WGSHOT, SND_WGMACH, SND_WWRKR, SND_SAW1};
  static const int32_t blowSound[12] = {SND_WHAND1, SND_WHAND2, SND_WHAND3, SND_HAMMR2, SND_LEAK, SND_RACHET,
                                        SND_WGKNIF, SND_WGPIST, SND_WGSHOT, SND_WGMACH, SND_WFPIST, SND_SLEDGE};
  for (int32_t tool = 0; tool < ToolActionTools; tool++) {
    const int32_t t = tool <= TOOL_RIVET ? ctWorker : tool <= TOOL_GUZI ? ctGangster : ctFixer;
    const string k = "tool" + std::to_string(tool);
    for (int32_t v = 0; v < 2; v++) {
      string name = k + ".work" + std::to_string(v + 1);
      s.Seq(name);
      s.SetStart();
      s.Frame(v ? 9 : 6, Man(t, spr::CharWork, 0));
      s.Frame(6, Man(t, spr::CharWork, 1));
      s.Sound(workSound[tool]);
      s.Frame(v ? 9 : 6, Man(t, spr::CharWork, 2));
      if (v) s.Frame(6, Man(t, spr::CharWork, 1));
      s.Restart();
      s.Refer(&ToolActionSeqs[tool][v], Entry("ToolActionSeqs", tool, v), name, SEQ, 0, t);
    }
    for (int32_t v = 0; v < 4; v++) {
      string name = k + ".attack" + std::to_string(v + 1);
      s.Seq(name);
      s.Frame(3 + 3 * (v & 1), Man(t, spr::CharAttack, 0));
      s.Frame(3, Man(t, spr::CharAttack, 1));
      s.Sound(v == 3 ? workSound[tool] : blowSound[tool]);
      s.Strike();
      s.SetByte(oTrigger);
      s.Frame(v >= 2 ? 9 : 6, Man(t, spr::CharAttack, 2));
      s.SetAction(2);
      s.End();
      s.Refer(&ToolActionSeqs[tool][2 + v], Entry("ToolActionSeqs", tool, 2 + v), name, SEQ,
              RuleStrike | RuleTrigger | RuleEnds, t);
    }
  }
}

// The staggers of blows: away from the attacker (the character faces it).
void RecoilScripts(ScriptAsm& s) {
  s.Mov("recoil.push");
  s.Times(4);
  s.Step(-2, 0, 0);
  s.End();
  s.Mov("recoil.pistol");
  s.Times(2);
  s.Step(-3, 0, -1);
  s.Times(2);
  s.Step(-1, 0, 1);
  s.End();
  s.Mov("recoil.shotgun");
  s.Times(6);
  s.Step(-3, 0, 0);
  s.End();
  s.Mov("recoil.burst");
  s.SetRepeat(3);
  s.Label("loop");
  s.Step(-2, 0, 0);
  s.Step(1, 0, 0);
  s.Repeat("loop");
  s.End();
  const char* names[4] = {"recoil.push", "recoil.pistol", "recoil.shotgun", "recoil.burst"};
  for (int32_t i = 0; i < 4; i++) s.Refer(&RecoilMovs[i], Entry("RecoilMovs", i), names[i], MOV);
  for (int32_t tool = 0; tool < ToolTypeCount; tool++) {
    int32_t r = tool == TOOL_GPISTOL                          ? 1
                : tool == TOOL_GSHOTGUN || tool == TOOL_SABOT ? 2
                : tool == TOOL_GUZI || tool == TOOL_POLICE    ? 3
                                                              : 0;
    s.Refer(Entry("ToolTypes", tool) + ".recoilScript", names[r], MOV, 0, -1, [tool](const uint16_t* p) {
      ToolTypes[tool].recoilScript = reinterpret_cast<uint8_t*>(const_cast<uint16_t*>(p));
    });
  }
}

// A one-shot run of effect frames.
void Frames(ScriptAsm& s, int32_t effect, int32_t count, int32_t delay) {
  for (int32_t f = 0; f < count; f++) s.Frame(delay, Fx(effect, f));
}

// Waits, showing the frame it has, until its MOV script has ended.
void WaitForMov(ScriptAsm& s, int32_t effect, int32_t count) {
  s.Label("fly");
  Frames(s, effect, count, 3);
  s.IfDwordNe(oMovPtr, All, 0, "fly");
}

void TemplateScripts(ScriptAsm& s) {
  s.Mov("mov.rise");
  s.Times(8);
  s.Step(0, 0, -2);
  s.End();
  s.Mov("mov.toss");  // up and down again, drifting forward
  s.Times(4);
  s.Step(1, 0, -3);
  s.Times(4);
  s.Step(1, 0, 3);
  s.End();
  s.Mov("mov.drift");
  s.SetRepeatRnd(6, 3);
  s.Label("loop");
  s.Step(0, 1, -1);
  s.IfRandom(1, 2, "side");
  s.Repeat("loop");
  s.End();
  s.Label("side");
  s.Step(1, 0, 0);
  s.Repeat("loop");
  s.End();

  s.Seq("tpl.shrapnel");
  Frames(s, spr::FxSparks, 3, 3);
  s.End();
  s.Seq("tpl.puff");
  s.InitMov("mov.rise");
  WaitForMov(s, spr::FxSmoke, 2);
  Frames(s, spr::FxSmoke, 4, 3);
  s.End();
  s.Seq("tpl.coin");
  s.InitMov("mov.toss");
  WaitForMov(s, spr::FxMoney, 2);
  s.Sound(SND_CASH1);
  s.End();
  s.Seq("tpl.dust");
  Frames(s, spr::FxDust, 4, 3);
  s.End();
  s.Seq("tpl.projectile");
  s.Label("fly");
  s.Frame(3, Fx(spr::FxDebris, 0));
  s.Frame(3, Fx(spr::FxDebris, 1));
  s.IfDwordNe(oMovPtr, All, 0, "fly");
  s.Sound(SND_SPLAT);
  Frames(s, spr::FxSplat, 3, 3);
  s.End();
  s.Mov("tpl.projectile.arc");
  s.Times(5);
  s.Step(4, 0, -5);
  s.Times(5);
  s.Step(4, 0, -2);
  s.Times(5);
  s.Step(4, 0, 2);
  s.Times(5);
  s.Step(4, 0, 5);
  s.End();
  s.Seq("tpl.show");
  s.InitMov("mov.drift");
  s.Spawn(7);
  WaitForMov(s, spr::FxGhost, 4);
  s.End();
  s.Seq("tpl.laugh");
  s.Sound(SND_LAUGH);
  s.Wait(18);
  s.Sound(SND_KNOCK);
  s.Wait(12);
  s.Sound(SND_LAUGH);
  s.End();
  s.Seq("tpl.sparkle");
  s.InitMov("mov.toss");
  WaitForMov(s, spr::FxSparks, 3);
  s.End();
  s.Seq("tpl.wisp");
  s.InitMov("mov.rise");
  WaitForMov(s, spr::FxGhost, 2);
  Frames(s, spr::FxGhost, 4, 6);
  s.End();
  s.Seq("tpl.stars");
  s.SetRepeat(3);
  s.Label("loop");
  Frames(s, spr::FxZzz, 2, 6);
  s.Repeat("loop");
  s.End();
  s.Seq("tpl.flame");
  s.InitMov("mov.rise");
  WaitForMov(s, spr::FxFire, 4);
  s.End();
  s.Seq("tpl.gunk");  // flies until its program lands it
  s.SetStart();
  s.Frame(3, Fx(spr::FxSplat, 0));
  s.Frame(3, Fx(spr::FxSplat, 1));
  s.Restart();
  s.Seq("tpl.hearts");
  s.InitMov("mov.rise");
  WaitForMov(s, spr::FxMoney, 2);
  s.End();

  static const char* const seqs[ObjTemplateCount] = {
      "tpl.shrapnel", "tpl.puff", "tpl.coin",  "tpl.dust",  "tpl.projectile", "tpl.show", "tpl.laugh",
      "tpl.sparkle",  "tpl.wisp", "tpl.stars", "tpl.flame", "tpl.gunk",       "tpl.hearts"};
  for (uint32_t i = 0; i < ObjTemplateCount; i++) {
    // Objects that the scheduler kills with their script must see it end.
    uint32_t rules = i == 0 || i == 3 || i == 6 ? uint32_t(RuleEnds) : 0;
    s.Refer(Entry("ObjTemplates", int32_t(i)) + ".seq", seqs[i], SEQ, rules, -1,
            [i](const uint16_t* p) { ObjTemplates[i].seq = p; });
  }
  s.Refer("ObjTemplates[4].mov", "tpl.projectile.arc", MOV, 0, -1,
          [](const uint16_t* p) { ObjTemplates[4].mov = p; });
}

void EffectScripts(ScriptAsm& s) {
  auto effect = [&](const uint16_t** slot, const char* var, const char* name, uint32_t rules = RuleEnds) {
    s.Refer(slot, var, name, SEQ, rules);
  };
  // A sound (SND_QUIET: none) and a run of effect frames, once or for ever.
  auto oneShot = [&](const uint16_t** slot, const char* var, const char* name, int32_t sound, int32_t fx,
                     int32_t count, int32_t delay) {
    s.Seq(name);
    if (sound) s.Sound(sound);
    Frames(s, fx, count, delay);
    s.End();
    effect(slot, var, name);
  };
  auto looping = [&](const uint16_t** slot, const char* var, const char* name, int32_t sound, int32_t fx,
                     int32_t count, int32_t delay) {
    s.Seq(name);
    if (sound) s.Sound(sound);
    s.SetStart();
    Frames(s, fx, count, delay);
    s.Restart();
    effect(slot, var, name, 0);
  };
  // For objects whose program or creator sets the frame: the script only keeps them.
  auto held = [&](const uint16_t** slot, const char* var, const char* name, int32_t sound) {
    s.Seq(name);
    if (sound) s.Sound(sound);
    s.SetStart();
    s.Wait(30);
    s.Restart();
    effect(slot, var, name, 0);
  };
  // Objects whose creator sets the frame: the script only times them.
  s.Seq("fx.itembuild");  // rises out of the ground, then shows on the map again
  s.SetDword(oZadjust, 8);
  s.SetRepeat(8);
  s.Label("loop");
  s.Wait(3);
  s.AddDword(oZadjust, -1);
  s.Repeat("loop");
  s.Call("SeqRevealTile");
  s.End();
  effect(&ItemBuildScript, "ItemBuildScript", "fx.itembuild");
  s.Mov("mov.debris");
  s.Times(4);
  s.Step(1, 1, -3);
  s.Times(4);
  s.Step(1, 1, 3);
  s.End();
  s.Seq("fx.debris");
  s.InitMov("mov.debris");
  s.Label("fly");
  s.Wait(3);
  s.IfDwordNe(oMovPtr, All, 0, "fly");
  s.End();
  effect(&DebrisScript, "DebrisScript", "fx.debris", 0);
  for (int32_t i = 0; i < 4; i++) {
    string mov = "mov.debris" + std::to_string(i + 1), seq = "fx.debris" + std::to_string(i + 1);
    s.Mov(mov);
    s.Times(3 + i);
    s.Step(i & 1 ? 2 : 1, i & 2 ? 2 : -1, -4 + i / 2);
    s.Times(3 + i);
    s.Step(1, 0, 4 - i / 2);
    s.End();
    s.Seq(seq);
    s.InitMov(mov);
    s.Label("fly");
    s.Frame(3, Fx(spr::FxDebris, i));
    s.IfDwordNe(oMovPtr, All, 0, "fly");
    s.Frame(12, Fx(spr::FxDebris, i));
    s.End();
    s.Refer(&DebrisScripts[i], Entry("DebrisScripts", i), seq, SEQ);
  }
  for (int32_t i = 0; i < 3; i++) {  // fireballs fly until their program lands them
    string seq = "fx.fireball" + std::to_string(i + 1);
    s.Seq(seq);
    s.SetStart();
    for (int32_t f = 0; f < 4; f++) s.Frame(3 + (i == 2 && f == 0 ? 3 : 0), Fx(spr::FxFireball, (f + i) & 3));
    s.Restart();
    s.Refer(&FireballScripts[i], Entry("FireballScripts", i), seq, SEQ);
  }

  oneShot(&HouseBuildScript, "HouseBuildScript", "fx.housebuild", SND_SCAFF1, spr::FxDust, 4, 6);
  oneShot(&TenantLeaveScript, "TenantLeaveScript", "fx.tenantleave", SND_DOORSHUT, spr::FxDust, 4, 3);
  oneShot(&EvictScript, "EvictScript", "fx.evict", SND_DOORSHUT, spr::FxSmoke, 4, 3);
  // A ruin stands a while, then goes: its destructor frees the house and its plot.
  s.Seq("fx.ruin");
  s.SetRepeat(RuinStandWaits);
  s.Label("loop");
  s.Wait(30);
  s.Repeat("loop");
  s.End();
  effect(&RuinScript, "RuinScript", "fx.ruin");
  s.Seq("fx.earthquake");
  s.Sound(SND_EXPLO2);
  s.SetRepeat(12);
  s.Label("loop");
  s.Wait(3);
  s.Repeat("loop");
  s.Sound(SND_GLASS1);
  s.End();
  effect(&EarthquakeScript, "EarthquakeScript", "fx.earthquake");
  s.Seq("fx.explosion");
  s.Sound(SND_EXPLO1);
  for (int32_t f = 0; f < 8; f++) s.Frame(3, Plain(spr::FrameId(spr::FrameExplosionFirst + f)));
  s.End();
  effect(&ExplosionScript, "ExplosionScript", "fx.explosion");
  s.Seq("fx.smoke");
  for (int32_t f = 0; f < 4; f++) {
    s.Frame(6, Fx(spr::FxSmoke, f));
    s.AddDword(oZadjust, -2);
  }
  s.End();
  effect(&SmokeScript, "SmokeScript", "fx.smoke");
  oneShot(&DustScript, "DustScript", "fx.dust", SND_QUIET, spr::FxDust, 4, 3);
  looping(&FireScript, "FireScript", "fx.fire", SND_FIRE1, spr::FxFire, 4, 3);  // as long as its house burns
  oneShot(&SplashScript, "SplashScript", "fx.splash", SND_SPLAT, spr::FxSplat, 3, 3);
  oneShot(&SparksScript, "SparksScript", "fx.sparks", SND_EXPLSM, spr::FxSparks, 3, 3);
  s.Seq("fx.water");  // spouts while its house's pipe is bodged
  s.Sound(SND_FLOOD);
  s.Label("loop");
  Frames(s, spr::FxWater, 4, 3);
  s.CallBranch("SeqIfOwnerWaterSpout", "loop");
  s.End();
  effect(&WaterScript, "WaterScript", "fx.water", 0);
  oneShot(&ClickMarkScript, "ClickMarkScript", "fx.clickmark", SND_QUIET, spr::FxClickMark, 4, 3);
  s.Seq("fx.money");
  s.Sound(SND_CASH1);
  for (int32_t f = 0; f < 4; f++) {
    s.Frame(3, Fx(spr::FxMoney, f & 1));
    s.AddDword(oZadjust, -3);
  }
  s.End();
  effect(&MoneyScript, "MoneyScript", "fx.money");
  looping(&HighlightScript, "HighlightScript", "fx.highlight", SND_QUIET, spr::FxSelect, 2, 6);
  looping(&KnockedOutScript, "KnockedOutScript", "fx.knockedout", SND_QUIET, spr::FxZzz, 2, 9);
  held(&CarriedItemScript, "CarriedItemScript", "fx.carried", SND_QUIET);  // its creator sets the frame
  s.Seq("fx.heli");
  s.SetStart();
  s.Frame(3, Plain(spr::FrameId(spr::FrameHeli)));
  s.Restart();
  effect(&HeliScript, "HeliScript", "fx.heli", 0);
  s.Seq("fx.bombheli");  // carries its bomb below
  s.SetStart();
  s.Frame(3, Plain(spr::FrameId(spr::FrameHeli)));
  s.Frame(3, Plain(spr::FrameId(spr::FrameHeliMirror)));
  s.Restart();
  effect(&BombHeliScript, "BombHeliScript", "fx.bombheli", 0);
  s.Mov("mov.heli");  // a slow hover; its program flies it
  s.SetStart();
  s.Times(6);
  s.Step(0, 0, -1);
  s.Times(6);
  s.Step(0, 0, 1);
  s.Restart();
  s.Refer(&HeliMov, "HeliMov", "mov.heli", MOV);
  held(&WinchScript, "WinchScript", "fx.winch", SND_QUIET);  // its program sets the rope's frame
  s.Seq("fx.cage");
  s.SetStart();
  s.Frame(6, Fx(spr::FxRope, 7));
  s.IfByteClr(oGp0, "shut");
  s.Frame(6, Fx(spr::FxRope, 6));
  s.Label("shut");
  s.Restart();
  effect(&CageScript, "CageScript", "fx.cage", 0);
  s.Seq("fx.bomb");
  s.SetStart();
  s.Frame(3, Plain(spr::CarriedItem(29)));
  s.Restart();
  effect(&BombScript, "BombScript", "fx.bomb", 0);
  held(&SpiritScript, "SpiritScript", "fx.spirit", SND_GHOST);  // its program sets the frames
  s.Mov("mov.ghostfloat");
  s.SetStart();
  s.Times(8);
  s.Step(0, 0, -1);
  s.Times(8);
  s.Step(0, 0, 1);
  s.Restart();
  s.Refer(&GhostFloatMov, "GhostFloatMov", "mov.ghostfloat", MOV);
}

// Scripts the action lists play on their characters; each ends (or, for the
// guard dog's, sets the trigger its list waits for).
void ListScriptSource(ScriptAsm& s) {
  auto refer = [&](ListScript i, const char* name, uint32_t rules) {
    s.Refer(&ListScripts[i], Entry("ListScripts", i), name, SEQ, rules, -1);
  };
  // Men at work on a house: the worker's tool frames, seen from the front.
  for (int32_t v = 0; v < 2; v++) {
    const char* name = v ? "list.workathouse2" : "list.workathouse";
    s.Seq(name);
    s.SetRepeat(v ? 3 : 2);
    s.Label("loop");
    for (int32_t f = 0; f < 3; f++) s.Frame(6, Man(ctWorker, spr::CharWork, f));
    s.Sound(v ? SND_HAMMR2 : SND_DRILL2);
    s.Repeat("loop");
    s.End();
    refer(v ? lsWorkAtHouse2 : lsWorkAtHouse, name, RuleEnds);
  }
  s.Seq("list.arrest");
  s.Frame(6, Man(ctPolice, spr::CharAttack, 0));
  s.Frame(6, Man(ctPolice, spr::CharAttack, 1));
  s.Sound(SND_WCHAIN);
  s.Frame(9, Man(ctPolice, spr::CharSpecial, 0));
  s.End();
  refer(lsArrest, "list.arrest", RuleEnds);
  s.Seq("list.dogout");
  s.Sound(SND_DOGBRK);
  s.Frame(6, Man(ctDog, spr::CharSpecial, 0));
  s.Frame(6, Man(ctDog, spr::CharSpecial, 1));
  s.SetByte(oTrigger);
  s.Frame(6, Man(ctDog, spr::CharStand, 0));
  s.End();
  refer(lsDogOut, "list.dogout", RuleEnds | RuleTrigger);
  s.Seq("list.dogattack");  // the bite lands on the second frame
  s.Frame(3, Man(ctDog, spr::CharAttack, 0));
  s.Sound(SND_DOGBRK);
  s.Frame(3, Man(ctDog, spr::CharAttack, 1));
  s.Strike();
  s.SetByte(oTrigger);
  s.Frame(6, Man(ctDog, spr::CharAttack, 2));
  s.End();
  refer(lsDogAttack, "list.dogattack", RuleEnds | RuleTrigger | RuleStrike);
  s.Seq("list.doghome");
  s.Frame(9, Man(ctDog, spr::CharStand, 0));
  s.Frame(9, Man(ctDog, spr::CharIdle, 0));
  s.End();
  refer(lsDogHome, "list.doghome", RuleEnds);
  // Things set down: a few frames of their own, then they stand as they are.
  // A brazier burns, a beacon shines and a bribe waits for its carrier for
  // as long as it stands: its script goes on until something else takes the
  // object on.
  auto setDown = [&](ListScript i, const char* name, int32_t type, int32_t sound) {
    s.Seq(name);
    if (sound) s.Sound(sound);
    for (int32_t f = 0; f < 4; f++) s.Frame(6, Man(type, spr::CharWalk, f));
    s.SetStart();
    s.Frame(30, Man(type, spr::CharStand, 0));
    s.Restart();
    refer(i, name, 0);
  };
  setDown(lsBrazier, "list.brazier", ctBrazier, SND_FIRE1);
  setDown(lsBeacon, "list.beacon", ctBeacon, SND_BEACON);
  setDown(lsBribe, "list.bribe", ctBribe, SND_CASH1);
  // The fuse ticks until the countdown sets the bomb off.
  s.Seq("list.bombfuse");
  s.SetStart();
  s.Frame(6, Man(ctBomb, spr::CharWalk, 0));
  s.Sound(SND_TICK);
  s.Frame(6, Man(ctBomb, spr::CharWalk, 1));
  s.Sound(SND_TOCK);
  s.Restart();
  refer(lsBombFuse, "list.bombfuse", 0);
}

void MarkerScripts(ScriptAsm& s) {
  s.Mov("mov.marker");  // its program zeroes zadjust each tick: the steps give the bob
  s.SetStart();
  for (int32_t dz : {-2, -4, -6, -4}) {
    s.Times(4);
    s.Step(0, 0, dz);
  }
  s.Restart();
  s.Refer(&MarkerMoveScript, "MarkerMoveScript", "mov.marker", MOV);
  s.Seq("fx.cursor");
  s.SetStart();
  for (int32_t f = 0; f < 4; f++) s.Frame(6, Plain(spr::Id(spr::BankMice, spr::MiceCursorFirst + f)));
  s.Restart();
  s.Refer(&CursorAnimScript, "CursorAnimScript", "fx.cursor", SEQ);
}

void SoundScripts(ScriptAsm& s) {
  s.Seq("snd.ambient");  // follows the loudest busy house near the view
  s.SetStart();
  s.CallBranch("SeqNoteSoundLevel", "wait");
  s.Label("wait");
  s.WaitRnd(12, 6);
  s.Restart();
  s.Refer(&AmbientSoundSeq, "AmbientSoundSeq", "snd.ambient", SEQ, RuleSound);
  s.Seq("snd.repair");
  s.SetRepeat(4);
  s.Label("loop");
  s.RandomSound({SND_HAMMR1, SND_HAMMR2, SND_HAMMR3, SND_HAMMR4, SND_HAMMR5, SND_SAW1});
  s.WaitRnd(9, 3);
  s.Repeat("loop");
  s.End();
  s.Refer(&RepairSoundSeq, "RepairSoundSeq", "snd.repair", SEQ, RuleSound | RuleEnds);
}

// The first corner object of a few house kinds, run by the house animation.
void HouseScripts(ScriptAsm& s) {
  const uint32_t corner = Plain(spr::HouseCorner);
  s.Seq("house.corner");  // every house's second corner
  s.SetStart();
  s.Frame(60, corner);
  s.Restart();
  s.Refer(&CornerScript2, "CornerScript2", "house.corner", SEQ);

  s.Seq("house.works");  // material works: a smoking chimney
  s.SetStart();
  s.Frame(18, corner);
  s.Frame(6, Fx(spr::FxSmoke, 0));
  s.Frame(6, Fx(spr::FxSmoke, 1));
  s.Frame(6, Fx(spr::FxSmoke, 2));
  s.Restart();
  s.Seq("house.gadget");  // sparks every eighth step
  s.Label("top");
  s.IfGlobalNe("SyncCount", 7, 0, "wait");
  Frames(s, spr::FxSparks, 3, 3);
  s.Jump("top");
  s.Label("wait");
  s.Frame(3, corner);
  s.Jump("top");
  s.Seq("house.abode");  // a haunted abode shows its ghost
  s.SetStart();
  s.CallBranch("SeqIfOwnerHaunted", "ghost");
  s.Frame(30, corner);
  s.Restart();
  s.Label("ghost");
  Frames(s, spr::FxGhost, 4, 6);
  s.Restart();
  s.Seq("house.hq");  // the flag, held while the in-game screen asks
  s.Label("top");
  s.IfGlobalNe("fHoldHouseAnims", All, 0, "hold");
  s.Frame(9, corner);
  s.Frame(9, Fx(spr::FxSelect, 0));
  s.Frame(9, Fx(spr::FxSelect, 1));
  s.Jump("top");
  s.Label("hold");
  s.Frame(6, corner);
  s.Jump("top");
  const char* const anims[HouseAnimKindCount] = {"house.works", "house.works", "house.works", "house.gadget",
                                                  "house.abode", "house.abode", "house.hq",    "house.hq"};
  for (int32_t i = 0; i < HouseAnimKindCount; i++) {
    int32_t kind = HouseAnimKinds[i];
    s.Refer(Entry("HouseKinds", kind) + ".cornerseq", anims[i], SEQ, 0, -1, [kind](const uint16_t* p) {
      HouseKinds[kind].cornerseq = reinterpret_cast<uint8_t*>(const_cast<uint16_t*>(p));
    });
  }
}

// Things carried, people thrown by the whirl and the whirl itself.
void CarryAndWhirlScripts(ScriptAsm& s) {
  s.Mov("mov.carried");  // a slight sway in the carrier's hands
  s.SetStart();
  s.Times(6);
  s.Step(0, 0, -1);
  s.Times(6);
  s.Step(0, 0, 1);
  s.Restart();
  s.Refer(&CarriedMov, "CarriedMov", "mov.carried", MOV);
  s.Seq("fx.bombcarried");
  s.SetStart();
  s.Frame(6, Man(ctBomb, spr::CharWalk, 0));
  s.Sound(SND_TICK);
  s.Frame(6, Man(ctBomb, spr::CharWalk, 1));
  s.Sound(SND_TOCK);
  s.Restart();
  s.Refer(&BombCarriedScript, "BombCarriedScript", "fx.bombcarried", SEQ);
  s.Mov("mov.flyup");  // up, then back down to where it started
  for (int32_t dz : {-6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6}) {
    s.Times(2);
    s.Step(0, 0, dz);
  }
  s.End();
  s.Refer(&FlyUpMov, "FlyUpMov", "mov.flyup", MOV);
  s.Seq("fx.whirl");
  s.Sound(SND_BWHIRL);
  s.SetStart();
  for (int32_t f = 0; f < 4; f++) s.Frame(2, Man(ctBruto, spr::CharWalk, f));
  s.Frame(2, Man(ctBruto, spr::CharSpecial, 0));
  s.Frame(2, Man(ctBruto, spr::CharSpecial, 1));
  s.Restart();
  s.Refer(&WhirlScript, "WhirlScript", "fx.whirl", SEQ);
  s.Seq("fx.whirlhit");
  s.Sound(SND_FLING);
  for (int32_t f = 0; f < 3; f++) s.Frame(3, Man(ctBruto, spr::CharAttack, f));
  s.InitSeq("fx.whirl");
  s.Refer(&WhirlHitScript, "WhirlHitScript", "fx.whirlhit", SEQ);
  s.Seq("list.whirlstart");
  s.Sound(SND_BWHIRL);
  s.SetRepeat(3);
  s.Label("loop");
  for (int32_t f = 0; f < 4; f++) s.Frame(4, Man(ctBruto, spr::CharWalk, f));
  s.Repeat("loop");
  s.End();
  s.Refer(&ListScripts[lsWhirlStart], Entry("ListScripts", lsWhirlStart), "list.whirlstart", SEQ, RuleEnds, -1);
  s.Mov("mov.spirit");  // a spirit hovers; its program follows the dead and lifts it
  s.SetStart();
  s.Step(0, 0, 0);
  s.Restart();
  s.Refer(&SpiritMov, "SpiritMov", "mov.spirit", MOV);
}

// The scripts of the undesirable acts, played by their lists.
void UndesActScripts(ScriptAsm& s) {
  auto refer = [&](ListScript i, const char* name, uint32_t rules) {
    s.Refer(&ListScripts[i], Entry("ListScripts", i), name, SEQ, rules, -1);
  };
  s.Seq("list.zombiecall");
  s.Sound(SND_GHOST);
  s.SetRepeat(3);
  s.Label("loop");
  s.Frame(9, Man(ctGhost, spr::CharSpecial, 0));
  s.Spawn(10);
  s.Frame(9, Man(ctGhost, spr::CharSpecial, 1));
  s.Repeat("loop");
  s.Frame(12, Man(ctGhost, spr::CharStand, 0));
  s.End();
  refer(lsZombieCall, "list.zombiecall", RuleEnds);
  s.Seq("list.zombieend");
  s.Frame(12, Man(ctGhost, spr::CharSpecial, 1));
  s.Spawn(10);
  s.Frame(12, Man(ctGhost, spr::CharSpecial, 0));
  s.Frame(12, Man(ctGhost, spr::CharStand, 0));
  s.End();
  refer(lsZombieEnd, "list.zombieend", RuleEnds);
  // The show: a turn to the street, a wave, a twirl.
  s.Seq("list.strip1");
  s.TurnFront();
  s.Frame(18, Man(ctHooker, spr::CharIdle, 0));
  s.Frame(12, Man(ctHooker, spr::CharStand, 0));
  s.End();
  refer(lsStrip1, "list.strip1", RuleEnds);
  s.Seq("list.strip2");
  s.Sound(SND_RAVE);
  s.SetRepeat(2);
  s.Label("loop");
  s.Frame(9, Man(ctHooker, spr::CharIdle, 1));
  s.Frame(9, Man(ctHooker, spr::CharSpecial, 0));
  s.Repeat("loop");
  s.End();
  refer(lsStrip2, "list.strip2", RuleEnds);
  s.Seq("list.strip3");
  s.Spawn(12);
  for (int32_t d = 0; d < 4; d++) {
    s.XorDword(oDirection, 1);
    s.Frame(6, Man(ctHooker, spr::CharSpecial, d & 1));
  }
  s.End();
  refer(lsStrip3, "list.strip3", RuleEnds);
  s.Seq("list.rampage");
  s.Sound(SND_SLEDGE);
  s.Frame(6, Man(ctBruto, spr::CharAttack, 0));
  s.Spawn(3);
  s.Frame(6, Man(ctBruto, spr::CharAttack, 1));
  s.Frame(9, Man(ctBruto, spr::CharAttack, 2));
  s.Frame(6, Man(ctBruto, spr::CharStand, 0));
  s.End();
  refer(lsRampage, "list.rampage", RuleEnds);
  s.Seq("list.flood");
  s.SetRepeat(2);
  s.Label("loop");
  s.Frame(6, Man(ctSabot, spr::CharWork, 0));
  s.Sound(SND_LEAK);
  s.Frame(6, Man(ctSabot, spr::CharWork, 1));
  s.Frame(6, Man(ctSabot, spr::CharWork, 2));
  s.Repeat("loop");
  s.End();
  refer(lsFlood, "list.flood", RuleEnds);
  // The bomb set down against the wall, then its fuse lit.
  s.Seq("list.bombplant1");
  s.Frame(6, Man(ctSabot, spr::CharWork, 0));
  s.Sound(SND_DROP);
  s.Frame(9, Man(ctSabot, spr::CharWork, 1));
  s.Frame(6, Man(ctSabot, spr::CharWork, 2));
  s.End();
  refer(lsBombPlant1, "list.bombplant1", RuleEnds);
  s.Seq("list.bombplant2");
  s.Frame(6, Man(ctSabot, spr::CharWork, 2));
  s.Sound(SND_TICK);
  s.Frame(6, Man(ctSabot, spr::CharWork, 1));
  s.Sound(SND_TOCK);
  s.Frame(9, Man(ctSabot, spr::CharStand, 0));
  s.End();
  refer(lsBombPlant2, "list.bombplant2", RuleEnds);

  // Inside a house, out of sight: the haunting moans a while and then gives
  // the signal its list ends the haunting on; a party plays its music; a
  // visitor stays a short while and then gives the signal to go on.
  s.Seq("ghost.haunt");
  s.SetRepeat(HauntMoans);
  s.Label("loop");
  s.Wait(HauntMoanWait);
  s.Sound(SND_GHOST);
  s.Repeat("loop");
  s.SetByte(oTrigger);
  s.SetStart();
  s.Wait(30);
  s.Restart();
  s.Refer(&HauntScript, "HauntScript", "ghost.haunt", SEQ, RuleTrigger);
  s.Seq("hooker.party");
  s.Label("music");
  s.Sound(SND_RAVE);
  s.Wait(PartyMusicWait);
  s.Jump("music");
  s.Refer(&PartyScript, "PartyScript", "hooker.party", SEQ);
  s.Seq("visitor");
  s.Wait(VisitorStay);
  s.SetByte(oTrigger);
  s.SetStart();
  s.Wait(30);
  s.Restart();
  s.Refer(&VisitorScript, "VisitorScript", "visitor", SEQ, RuleTrigger);
}

// A ride on the tube: the rider goes down in a puff, is away a while, and
// comes back up at the same station.
void TubeRideScript(ScriptAsm& s) {
  s.Seq("list.tuberide");
  s.Sound(SND_FLUSHD);
  for (int32_t f = 0; f < 4; f++) s.Frame(3, Fx(spr::FxDust, f));
  s.SetDword(oFrameno, 0);
  s.Wait(TubeRideWait);
  s.Sound(SND_FLUSHD);
  for (int32_t f = 3; f >= 0; f--) s.Frame(3, Fx(spr::FxDust, f));
  s.End();
  s.Refer(&ListScripts[lsTubeRide], Entry("ListScripts", lsTubeRide), "list.tuberide", SEQ, RuleEnds, -1);
}

// A ghost holding a man: a wisp goes into him, then the ghost hovers over him
// until its list takes it on.
void PossessScriptSource(ScriptAsm& s) {
  s.Seq("ghost.possess");
  s.Spawn(8);
  s.SetStart();
  s.Frame(9, Man(ctGhost, spr::CharSpecial, 0));
  s.Frame(9, Man(ctGhost, spr::CharSpecial, 1));
  s.Restart();
  s.Refer(&PossessScript, "PossessScript", "ghost.possess", SEQ, 0, ctGhost);
}

}  // namespace

void WriteScriptSource(ScriptAsm& s) {
  // Two empty scripts: a pointer to offset 0 is saved as TagScript, not as null.
  s.Seq("empty");
  s.End();
  s.Seq("empty2");
  s.End();
  s.Refer(&EmptyScript, "EmptyScript", "empty", SEQ, RuleEnds);
  s.Refer(&EmptyScript2, "EmptyScript2", "empty2", SEQ, RuleEnds);

  for (int32_t t = 0; t < CharTypeCount; t++) CharacterScripts(s, t);
  ToolScripts(s);
  RecoilScripts(s);
  TemplateScripts(s);
  EffectScripts(s);
  ListScriptSource(s);
  MarkerScripts(s);
  SoundScripts(s);
  HouseScripts(s);
  CarryAndWhirlScripts(s);
  TubeRideScript(s);
  PossessScriptSource(s);
  UndesActScripts(s);
}
