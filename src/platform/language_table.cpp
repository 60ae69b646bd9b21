/*
 * Holds one row per Language value, in that order; TAI shares the ENG speech folder.
 */
#include "platform/language_table.h"

const LanguageDef LanguageTable[LanguageCount] = {
    {"ENG", "ENG", '$', 0}, {"FRE", "FRE", '$', 0}, {"GER", "GER", '$', 0}, {"ITA", "ITA", '$', 0},
    {"SPA", "SPA", '$', 0}, {"POR", "POR", '$', 0}, {"TAI", "ENG", '$', 1},
};
