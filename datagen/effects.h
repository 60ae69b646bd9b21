// The data set's sounds, made by the synthesiser.
#pragma once
#include <string>

#include "synth.h"

// An effect by its table name (not a voice); RAVE and COUNCIL loop without a seam.
synth::Wave EffectWave(const std::string& name);
// Whether a table name is a spoken acknowledgement (ARREST, AT.., MV.., SL.., TK.., KL..).
bool IsVoiceName(const std::string& name);
// A spoken acknowledgement in the voice of its character and, with a suffix, of that team.
synth::Wave VoiceWave(const std::string& name, const std::string& suffix);
// A spoken message of the briefings and screens.
synth::Wave SpeechWave(const std::string& name, int32_t syllables);
// The same speech in another language's speaker (1 .. 5): own pitch, pace and sounds.
synth::Wave LanguageSpeechWave(const std::string& name, int32_t syllables, int32_t language);
