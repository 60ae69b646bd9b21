// Walks along the house list, the character chain and the worker chain between their sentinels.
#pragma once
#include "world/houses.h"
#include "world/oppn.h"

// The first house of the list, or null (the tail sentinel is no house).
inline HOUSE* FirstHouse() {
  HOUSE* h = pHouseList ? pHouseList->next.get() : nullptr;
  return h && h->next ? h : nullptr;
}
// The house after h, or null at the tail sentinel.
inline HOUSE* NextHouse(HOUSE* h) {
  HOUSE* n = h->next;
  return n && n->next ? n : nullptr;
}
// The first character of the chain, or null (the tail sentinel is no character).
inline OPPN* FirstChar() {
  OPPN* o = OppnList ? OppnList->nextchar.get() : nullptr;
  return o && o->nextchar ? o : nullptr;
}
// The character after o, or null at the tail sentinel.
inline OPPN* NextChar(OPPN* o) {
  OPPN* n = o->nextchar;
  return n && n->nextchar ? n : nullptr;
}
// The first Worker of the worker chain, or null.
inline OPPN* FirstWorker() {
  OPPN* o = OppnList ? OppnList->nextworker.get() : nullptr;
  return o && o->nextworker ? o : nullptr;
}
// The Worker after o, or null at the tail sentinel.
inline OPPN* NextWorker(OPPN* o) {
  OPPN* n = o->nextworker;
  return n && n->nextworker ? n : nullptr;
}
