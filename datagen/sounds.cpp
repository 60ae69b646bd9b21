// SFX/DATA.FIL (effects, team voices, music and screen sounds) and
// SFX/ENG/DATA.FIL and the other languages' SFX/<code>/DATA.FIL (speech): every sound the game asks for.
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "art.h"
#include "effects.h"
#include "writers.h"

namespace {

// The sound table's names, entries 1 to 162 (entry 0 is silence).
const char* const Effects[] = {
    "ARREST", "BELL1",  "BELL2",  "BELL3",  "BELL4",  "BFENCE", "BFLESH", "BSTART", "BSTEEL", "BWHIRL",
    "BUYLND", "CAPTUR", "CASH1",  "CHOPPR", "COCKDI", "CMPLNT", "CONVWK", "DEATH1", "DOGYLP", "DOGBRK",
    "DRILL2", "DROP",   "ELEC1",  "EXPLO1", "EXPLO2", "EXPLSM", "FANFAR", "FILE1",  "FIRE1",  "FLING",
    "FLOOD",  "FLUSHD", "FOREBD", "FREEZE", "GHOST",  "GLASS1", "GOPICK", "HAMMR1", "HAMMR2", "HAMMR3",
    "HAMMR4", "HAMMR5", "ILLEGL", "INFO",   "JACK2",  "JIGSAW", "KNOCK",  "LAUGH",  "LEAK",   "LOWER",
    "OOH1",   "OOH3",   "OUCH1",  "OUCH2",  "OUCH3",  "OW1",    "OW3",    "PAPER",  "PATROL", "BEACON",
    "PICKUP", "PULLUP", "RACHET", "RATRAP", "RAVE",   "SAW1",   "SAW3",   "SAW5",   "SCAFF1", "SCREAF",
    "SCREAM", "DOORSHUT", "SIREN1", "SLEDGE", "SPLAT", "STRESS", "SUMMON", "TENTO5", "TICK",  "TOCK",
    "THGDRK", "THGFRT", "THGJAB", "THGTHR", "THGPNT", "THGPOG", "TONE0",  "TONE3",  "ATWOR1", "ATFIX1",
    "ATGAN1", "ATTENM", "ATTENF", "ATCOU1", "ATCOU2", "ATBRUT", "ATPRST", "ATSABO", "ATGHOS", "ATHOOD",
    "ATHOOK", "ATGRO1", "ATGRO2", "MVWOR1", "MVFIX1", "MVGAN1", "MVTENM", "MVTENF", "MVCOU1", "MVCOU2",
    "MVCHLD", "MVBRUT", "MVPRST", "MVSABO", "MVGHOS", "MVHOOD", "MVHOOK", "MVGRO1", "MVGRO2", "MVGRO3",
    "MVGRO4", "SLWOR1", "SLWOR2", "SLFIX1", "SLFIX2", "SLFIX3", "SLFIX4", "SLGAN1", "SLGAN2", "SLGAN3",
    "SLGAN4", "SLCOUS", "SLHOOK", "SLGRO1", "SLGRO2", "SLGRO3", "SLGRO4", "SLNME1", "SLNME2", "SLNMEF",
    "TKWOR1", "TKFIX1", "TKGRO1", "TKGRO2", "KLGAN1", "KLGRO1", "WBLUND", "WCHAIN", "WFPIST", "WGKNIF",
    "WGMACH", "WGPIST", "WGSHOT", "WHAND1", "WHAND2", "WHAND3", "WHAND4", "WHBUTT", "WPMACH", "WWRKR",
    "WHSLAP", "COUNCIL",
};
// The array takes its size from the list, so a dropped comma would silently join two neighbouring
// names into one; this count stops the build instead.
static_assert(sizeof Effects / sizeof Effects[0] == 162);

// The voices of the player's team, loaded with the team's suffix.
const char* const TeamVoices[] = {
    "ARREST", "ATWOR1", "ATFIX1", "ATGAN1", "ATTENM", "ATTENF", "ATCOU1", "ATCOU2", "ATSABO", "ATGHOS",
    "ATGRO1", "ATGRO2", "MVWOR1", "MVFIX1", "MVGAN1", "MVTENM", "MVTENF", "MVCOU1", "MVCOU2", "MVSABO",
    "MVGHOS", "MVGRO1", "MVGRO2", "MVGRO3", "MVGRO4", "SLWOR1", "SLWOR2", "SLFIX1", "SLFIX2", "SLFIX3",
    "SLFIX4", "SLGAN1", "SLGAN2", "SLGAN3", "SLGAN4", "SLCOUS", "SLHOOK", "SLGRO1", "SLGRO2", "SLGRO3",
    "SLGRO4", "TKWOR1", "TKFIX1", "TKGRO1", "TKGRO2", "KLGAN1", "KLGRO1",
};
// All 47 names also stand in Effects, which leaves 162 - 47 = 115 sounds written once from there,
// while these become 47 x 5 = 235 members.
static_assert(sizeof TeamVoices / sizeof TeamVoices[0] == 47);

// Speech of the briefings, chapter intros and ends, and end-of-game reasons.
std::vector<std::string> SpeechNames() {
  // Gives 54 numbered lines, 14 named by letter and 5 others, 73 in all. The order matters:
  // WriteSoundFiles derives a speech parameter from the position, so a name inserted early changes
  // the value passed for the later ones.
  std::vector<std::string> names;
  // Numbers start at 1 and are padded to two digits, so "V_MT" with 11 gives V_MT01 to V_MT09,
  // then V_MT10 and V_MT11.
  auto series = [&](const char* stem, int32_t count) {
    for (int32_t i = 1; i <= count; i++) names.push_back(stem + std::string(i < 10 ? "0" : "") + std::to_string(i));
  };
  series("V_MT", 11);
  series("V_MC", 10);
  series("V_MR", 8);
  series("V_MD", 8);
  series("V_ME", 6);
  series("V_MI", 6);
  series("V_MP", 5);
  for (const char* c : {"T", "C", "R", "D", "E", "I", "P"}) {
    names.push_back(std::string("V_MAP") + c);
    names.push_back(std::string("V_M") + c + "99");
  }
  for (const char* l : {"L_BANK", "L_NOHQ", "L_TAX", "L_FAIL", "L_XDON"}) names.push_back(l);
  return names;
}

// Effects the art set has a recording for: building, demolition and fire.
const std::pair<const char*, const char*> ArtEffects[] = {
    {"SCAFF1", "Build1"}, {"BSTART", "Build2"}, {"EXPLO2", "Raze1"}, {"SLEDGE", "Raze2"},
    {"FIRE1", "Fire1"},
};

// A recording is tried only for a name in ArtEffects; if it can't be loaded, the loop runs out and
// EffectWave supplies the sound instead. Only recordings are normalised here, to 0.9.
synth::Wave Effect(const std::string& name) {
  for (const auto& [ours, theirs] : ArtEffects) {
    synth::Wave w;
    if (name == ours && LoadArtSound(theirs, w)) {
      synth::Normalise(w, 0.9);
      return w;
    }
  }
  return EffectWave(name);
}

void Add(std::vector<PackedMember>& members, const std::string& name, const synth::Wave& w) {
  members.push_back({name + ".WAV", synth::WavImage(w)});
}

}  // namespace

// Builds each archive's member list in memory before writing it. The shared list takes effects,
// team voices, music and then speech, so it can be written only after the speech loop.
void WriteSoundFiles(const fs::path& root, const fs::path& musicDir) {
  std::set<std::string> voices(std::begin(TeamVoices), std::end(TeamVoices));
  std::vector<PackedMember> sfx;
  for (const char* e : Effects) {
    // Skipped because the loop below adds the same name with the empty suffix; otherwise the
    // archive would hold it twice.
    if (voices.count(e)) continue;
    Add(sfx, e, IsVoiceName(e) ? VoiceWave(e, "") : Effect(e));
  }
  for (const char* v : TeamVoices)
    for (const char* suffix : {"", "_F", "_C", "_G", "_K"})  // the council player's voices carry no suffix
      Add(sfx, std::string(v) + suffix, VoiceWave(v, suffix));
  for (PackedMember& m : MusicFiles(musicDir)) sfx.push_back(std::move(m));
  std::vector<PackedMember> speech;
  int32_t i = 0;
  for (const std::string& s : SpeechNames()) {
    // The remainder binds first, so the value runs 8, 9, 10, 11, 12 and returns to 8 for the sixth
    // line. The same wave goes into both archives.
    const synth::Wave w = SpeechWave(s, 8 + i++ % 5);
    Add(sfx, s, w);
    Add(speech, s, w);
  }
  WriteOut(root, "SFX/DATA.FIL", PackedFileImage(sfx));
  WriteOut(root, "SFX/ENG/DATA.FIL", PackedFileImage(speech));
  // The other languages' speakers; the double-byte language speaks English.
  const char* const spoken[] = {"FRE", "GER", "ITA", "SPA", "POR"};
  // Here l counts from 1 but the folder table from 0, so 1 is FRE and 5 is POR. Restarting j for
  // each language gives a line the same 8 to 12 value as in English.
  for (int32_t l = 1; l <= 5; l++) {
    std::vector<PackedMember> own;
    int32_t j = 0;
    for (const std::string& s : SpeechNames()) Add(own, s, LanguageSpeechWave(s, 8 + j++ % 5, l));
    WriteOut(root, std::string("SFX/") + spoken[l - 1] + "/DATA.FIL", PackedFileImage(own));
  }
}
