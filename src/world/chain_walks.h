// Walks along the house list, a block's ring of houses and the object chains
// (all objects, characters, workers, fixers, gangsters, undesirables,
// braziers) between their sentinels.
#pragma once
#include "world/houses.h"
#include "world/oppn.h"

// n, or null when n is the tail sentinel: for a walk that keeps the next
// record before its body may take the current one off the list.
inline HOUSE* NotTail(HOUSE* n) { return n && n->next ? n : nullptr; }
// The first house of the list, or null (the tail sentinel is no house).
inline HOUSE* FirstHouse() { return pHouseList ? NotTail(pHouseList->next.get()) : nullptr; }
// The house after h, or null at the tail sentinel.
inline HOUSE* NextHouse(HOUSE* h) { return NotTail(h->next.get()); }

// n, or null when n is the tail sentinel of that object chain.
template <Ref<OPPN> OPPN::*Next>
inline OPPN* NotTail(OPPN* n) {
  return n && n->*Next ? n : nullptr;
}
// The first record of one of the object chains headed at OppnList, or null
// (the tail sentinel is no record of it).
template <Ref<OPPN> OPPN::*Next>
inline OPPN* FirstInChain() {
  return OppnList ? NotTail<Next>((OppnList->*Next).get()) : nullptr;
}
// The record after o on that chain, or null at the tail sentinel.
template <Ref<OPPN> OPPN::*Next>
inline OPPN* NextInChain(OPPN* o) {
  return NotTail<Next>((o->*Next).get());
}
// The object list in drawing order, Local objects included.
inline OPPN* FirstObject() { return FirstInChain<&OPPN::next>(); }
inline OPPN* NextObject(OPPN* o) { return NextInChain<&OPPN::next>(o); }
// The characters in chain order.
inline OPPN* FirstChar() { return FirstInChain<&OPPN::nextchar>(); }
inline OPPN* NextChar(OPPN* o) { return NextInChain<&OPPN::nextchar>(o); }
// The Workers of the worker chain.
inline OPPN* FirstWorker() { return FirstInChain<&OPPN::nextworker>(); }
inline OPPN* NextWorker(OPPN* o) { return NextInChain<&OPPN::nextworker>(o); }
// The braziers in chain order.
inline OPPN* FirstBrazier() { return FirstInChain<&OPPN::nextbrazier>(); }
inline OPPN* NextBrazier(OPPN* o) { return NextInChain<&OPPN::nextbrazier>(o); }

// The first other house of h's block ring, or null when h stands alone.
template <class H>
inline H* FirstRingmate(H* h) {
  H* n = h->ringnext.get();
  return n && n != h ? n : nullptr;
}
// The house after o in the ring of h, or null back at h.
template <class H>
inline H* NextRingmate(H* h, H* o) {
  H* n = o->ringnext.get();
  return n && n != h ? n : nullptr;
}
