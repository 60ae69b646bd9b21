// The name sets: people of the city (sets 0 to 8), firms (9 and 10),
// institutions (11) and the council's and the police's people (12).
#include "ui/name_tables.h"

// The table is flat: a set has no header, and its number is simply how many nulls come before it.
// Set 0 holds twelve names and its null, so set 1 starts at index 13 and set 2 at 26. Adding or
// removing a name shifts the index of each later one, and a dropped comma would silently join two
// neighbouring literals into one name.
const char* const ForenameTable[] = {
    // 0
    "Al", "Bert", "Cliff", "Dan", "Ernie", "Frank", "Gil", "Hank", "Ike", "Joe", "Lou", "Mac", nullptr,
    // 1
    "Ada", "Bea", "Cora", "Dot", "Edna", "Fay", "Gert", "Hilda", "Ivy", "June", "Lil", "Mae", nullptr,
    // 2
    "Abe", "Barney", "Chuck", "Dutch", "Eddie", "Fritz", "Gus", "Harry", "Izzy", "Jack", "Moe", "Nat", nullptr,
    // 3
    "Alma", "Betty", "Clara", "Daisy", "Ella", "Flo", "Grace", "Hazel", "Iris", "Jean", "Kay", "Lena", nullptr,
    // 4
    "Art", "Bud", "Carl", "Doc", "Earl", "Floyd", "Gene", "Hal", "Irv", "Jim", "Len", "Mort", nullptr,
    // 5
    "Ann", "Babs", "Cissy", "Dora", "Effie", "Fran", "Greta", "Hope", "Ida", "Joy", "Kit", "Liz", nullptr,
    // 6
    "Ace", "Bugsy", "Curly", "Duke", "Fats", "Lefty", "Mugsy", "Nicky", "Red", "Slim", "Sonny", "Tiny", nullptr,
    // 7
    "Ned", "Ollie", "Pete", "Ray", "Sid", "Ted", "Vic", "Walt", "Zeke", "Otto", "Phil", "Roy", "Harold", "Walter", nullptr,
    // 8
    "Nell", "Olive", "Peg", "Rose", "Sal", "Tess", "Vera", "Wyn", "Zoe", "Opal", "Pearl", "Ruth", nullptr,
    // 9: firms
    "Acme", "Bright", "Crown", "Delta", "Eagle", "Star", "Globe", "Ideal", "Royal", "Union", nullptr,
    // 10
    "North", "South", "East", "West", "City", "Metro", "Harbour", "Central", "Park", "River", nullptr,
    // 11: institutions
    "St Mary's", "St Paul's", "Old Mill", "New Town", "Elm Street", "Oak Lane", nullptr,
    // 12: the council and the police
    "Officer", "Sergeant", "Clerk", "Inspector", "Warden", "Deputy", nullptr,
};

// The sets stand in the same order as in ForenameTable, since one set number selects from both,
// but their lengths are independent: set 6 has twelve forenames and eight surnames. A name may
// recur: Jones is at index 9 in set 0 and again in set 12, and a lookup for the lowest index gives
// 9. Each set needs a short pair, because PickRandomName draws until one fits.
const char* const SurnameTable[] = {
    // 0
    "Adams", "Baker", "Carter", "Dixon", "Evans", "Fisher", "Grant", "Hayes", "Irwin", "Jones", "Kemp", "Lane", nullptr,
    // 1
    "Moore", "Nash", "Owens", "Price", "Quinn", "Reed", "Shaw", "Tate", "Upton", "Vance", "Webb", "York", nullptr,
    // 2
    "Bloom", "Capone", "Dillon", "Flynn", "Gold", "Kelly", "Lucas", "Malone", "Nolan", "Romano", "Rossi", "Shultz", nullptr,
    // 3
    "Allen", "Brown", "Cole", "Day", "Ellis", "Ford", "Gray", "Hill", "Ives", "Judd", "King", "Long", nullptr,
    // 4
    "Marsh", "Noble", "Oakes", "Page", "Rice", "Stone", "Todd", "Vale", "Wade", "Young", "Hart", "Frost", nullptr,
    // 5
    "Abbott", "Bishop", "Cook", "Drake", "Eaton", "Fox", "Gibbs", "Hunt", "Lamb", "Mason", "Pike", "Rowe", nullptr,
    // 6
    "the Knife", "Two-Guns", "the Nose", "Fingers", "the Fist", "Big Ears", "the Boot", "Slick", nullptr,
    // 7
    "Barnes", "Cross", "Dunn", "Fry", "Hale", "Keane", "Lord", "Moss", "Park", "Ross", "Snow", "Wolfe", "Hogbell", "Brand",
    "Dornbeck", nullptr,
    // 8
    "Birch", "Crane", "Dean", "Finch", "Green", "Hawk", "Lark", "Mills", "Nye", "Pratt", "Swan", "Wren", nullptr,
    // 9: firms
    "& Co", "& Sons", "Ltd", "Inc", "Bros", "Trading", "Supply", "Works", nullptr,
    // 10
    "Holdings", "Partners", "Group", "Stores", "Goods", "Agency", nullptr,
    // 11: institutions
    "Hall", "House", "Lodge", "Home", "Mission", nullptr,
    // 12: the council and the police
    "Smith", "Brown", "Jones", "Clark", "Ward", "Hughes", nullptr,
};

// The sizes are taken here because the header declares the arrays without a bound, where sizeof
// would not compile. The header's extern is needed too: a const at namespace scope is otherwise
// private to its own source file.
const int32_t ForenameTableSize = sizeof ForenameTable / sizeof *ForenameTable;
const int32_t SurnameTableSize = sizeof SurnameTable / sizeof *SurnameTable;
