// The house-block names: a tree and a kind of street, put together the way
// each language names its streets.
#include <deque>
#include <iterator>
#include <string>

#include "text_translations.h"

namespace {

struct Word {
  const char* english;
  const char* text[TranslatedLanguages];
};

// French, Italian, Spanish and Portuguese say "kind of trees"; German joins
// the tree to the kind in one word; Chinese puts the tree first.
const Word Trees[] = {
    {"Elm", {"des Ormes", "Ulmen", "degli Olmi", "de los Olmos", "dos Olmos", "榆樹"}},
    {"Oak", {"des Chênes", "Eichen", "delle Querce", "de los Robles", "dos Carvalhos", "橡樹"}},
    {"Ash", {"des Frênes", "Eschen", "dei Frassini", "de los Fresnos", "dos Freixos", "白蠟"}},
    {"Birch", {"des Bouleaux", "Birken", "delle Betulle", "de los Abedules", "das Bétulas", "樺樹"}},
    {"Cedar", {"des Cèdres", "Zedern", "dei Cedri", "de los Cedros", "dos Cedros", "雪松"}},
    {"Maple", {"des Érables", "Ahorn", "degli Aceri", "de los Arces", "dos Bordos", "楓樹"}},
    {"Pine", {"des Pins", "Kiefern", "dei Pini", "de los Pinos", "dos Pinheiros", "松樹"}},
    {"Willow", {"des Saules", "Weiden", "dei Salici", "de los Sauces", "dos Salgueiros", "柳樹"}},
    {"Alder", {"des Aulnes", "Erlen", "degli Ontani", "de los Alisos", "dos Amieiros", "赤楊"}},
    {"Beech", {"des Hêtres", "Buchen", "dei Faggi", "de las Hayas", "das Faias", "山毛櫸"}},
    {"Holly", {"des Houx", "Stechpalmen", "degli Agrifogli", "de los Acebos", "dos Azevinhos", "冬青"}},
    {"Hazel", {"des Noisetiers", "Hasel", "dei Noccioli", "de los Avellanos", "das Aveleiras", "榛樹"}},
    {"Rowan", {"des Sorbiers", "Ebereschen", "dei Sorbi", "de los Serbales", "das Sorveiras", "花楸"}},
    {"Poplar", {"des Peupliers", "Pappel", "dei Pioppi", "de los Álamos", "dos Choupos", "白楊"}},
    {"Laurel", {"des Lauriers", "Lorbeer", "degli Allori", "de los Laureles", "dos Loureiros", "月桂"}},
    {"Yew", {"des Ifs", "Eiben", "dei Tassi", "de los Tejos", "dos Teixos", "紫杉"}},
    {"Linden", {"des Tilleuls", "Linden", "dei Tigli", "de los Tilos", "das Tílias", "椴樹"}},
};

const Word Kinds[] = {
    {"Row", {"Rangée", "reihe", "Fila", "Paseo", "Rua", "街"}},
    {"Court", {"Cour", "hof", "Corte", "Patio", "Pátio", "苑"}},
    {"Square", {"Square", "platz", "Piazza", "Plaza", "Praça", "廣場"}},
    {"Lane", {"Ruelle", "gasse", "Vicolo", "Callejón", "Travessa", "巷"}},
    {"Place", {"Place", "winkel", "Largo", "Plazuela", "Largo", "坊"}},
    {"Yard", {"Clos", "anger", "Cortile", "Corral", "Quintal", "院"}},
    {"Gardens", {"Jardins", "garten", "Giardini", "Jardines", "Jardins", "花園"}},
    {"Terrace", {"Terrasse", "terrasse", "Terrazza", "Terraza", "Terraço", "台"}},
};

// The words stay alive for the generator's run: the rows point into them
// (a deque never moves what it holds).
std::deque<std::string>& Store() {
  static std::deque<std::string> s;
  return s;
}

}  // namespace

void BlockNameTranslations(std::vector<Translation>& t) {
  std::deque<std::string>& s = Store();
  for (const Word& tree : Trees)
    for (const Word& kind : Kinds) {
      Translation row{};
      s.push_back(std::string(tree.english) + " " + kind.english);
      row.english = s.back().c_str();
      for (int l = 0; l < TranslatedLanguages; l++) {
        if (l == 1 || l == 5)  // "Ulmen" + "reihe"
          s.push_back(std::string(tree.text[l]) + kind.text[l]);
        else
          s.push_back(std::string(kind.text[l]) + " " + tree.text[l]);
        row.text[l] = s.back().c_str();
      }
      t.push_back(row);
    }
}
