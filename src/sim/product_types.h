// The 43 products (gadgets), indexed by product number.
#pragma once
#include <cstdint>

#include "sim/product_ids.h"

// A product: its name, item code, game-constants values and item row.
struct ProductType {
  const char* name;  // the row's key in the game constants
  int32_t nameText, picture;
  int32_t footw, footh;      // cells it takes on the map (0: none)
  int32_t marginx, marginy;  // cells round it that must be free too
  int32_t cellMask;          // a cell may take it where Cold & cellMask == cellValue
  int32_t spfxcode;  // SpfxTypes code its overlay items carry
  int32_t cellValue;
  int32_t clearw, clearh;  // nobody may stand in this area ending at its cell (0: no test)
  int32_t indoor;          // fitted inside a house
  int32_t fixed13[10];
  int32_t values[6];  // PRODUCTS, in file order
  int32_t spfxrow;    // SpfxTypes row of spfxcode
  int32_t researchEarly, researchLate;  // Flags[] entry that opens it before mission 11 and from it; 0 open
};

// The products, indexed by ProductId.
constexpr int32_t ProductTypeCount = PROD_COUNT;
extern ProductType ProductTypes[ProductTypeCount];

// The percentage of the house kind's price that fitting the product in a
// house costs (its fourth game-constants value).
inline int32_t ProductFitPercent(int32_t product) {
  return product >= 0 && product < ProductTypeCount ? ProductTypes[product].values[3] : 0;
}
// What one use takes off a gadget's charge (its fifth game-constants value).
inline int32_t ProductWear(int32_t product) {
  return product >= 0 && product < ProductTypeCount ? ProductTypes[product].values[4] : 0;
}
// The text id of a product's name (0 none).
int32_t ProductNameText(int32_t product);

// A product row that is not a placeholder.
bool ProductDefined(int32_t product);
