// A fresh object world for the character tests, which give the character
// types values of their own: the types and the house list are kept at the
// start and put back at the end.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "sim/characters.h"
#include "support/object_world.h"
#include "world/houses.h"

class KeptTypesWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(savedTypes_, CharTypes, sizeof savedTypes_);
    savedHouses_ = pHouseList;
    pHouseList = nullptr;
    FreshObjectWorld();
  }
  void TearDown() override {
    std::memcpy(CharTypes, savedTypes_, sizeof savedTypes_);
    pHouseList = savedHouses_;
  }

 private:
  CharType savedTypes_[CharTypeCount];
  HOUSE* savedHouses_ = nullptr;
};
