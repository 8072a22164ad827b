#pragma once

#include "decoders/IdTable.h"

#include <string>
#include <string_view>

// Names of tracks, teams, drivers and tyre compounds that F1 2017 and F1 2018 send as numbers.
// Each game has a table for its modern era and one for its classic era; the texts are the ones the
// pages show and recorded sessions store, spellings included.
namespace velkor::decoders {

/// Highest id of any name table, plus one.
inline constexpr std::size_t kF1NameCapacity = 72;
/// Highest tyre compound id of any symbol table, plus one.
inline constexpr std::size_t kF1TyreCapacity = 16;

/// A tyre compound's one-letter symbol and its colour (channels 0 to 1).
struct TyreSymbol
{
    std::string_view symbol;
    double r = 0;
    double g = 0;
    double b = 0;
};

using NameTable = IdTable<std::string_view, kF1NameCapacity>;
using TyreSymbolTable = IdTable<TyreSymbol, kF1TyreCapacity>;

// ---- Tracks (both eras) ----

inline constexpr NameTable Strings_F12017_Tracks{{
    {0, "Melbourne (Australia)"},
    {1, "Sepang (Malaysia)"},
    {2, "Shanghai (China)"},
    {3, "Sakhir (Bahrain)"},
    {4, "Catalunya (Spain)"},
    {5, "Monaco"},
    {6, "Montreal (Canada)"},
    {7, "Silverstone (UK)"},
    {8, "Hockenheim (Germany)"},
    {9, "Hungaroring (Hungary)"},
    {10, "Spa (Belgium)"},
    {11, "Monza (Italy)"},
    {12, "Singapore"},
    {13, "Suzuka (Japan)"},
    {14, "Abu Dhabi"},
    {15, "Texas (USA)"},
    {16, "Brazil"},
    {17, "RedBull Ring (Austria)"},
    {18, "Sochi (Russia)"},
    {19, "Mexico"},
    {20, "Baku (Azerbaijan)"},
    {21, "Sakhir Short (Bahrain)"},
    {22, "Silverstone Short (UK)"},
    {23, "Texas Short (USA)"},
    {24, "Suzuka Short (Japan)"},
}};

// F1 2018 raced at Paul Ricard where F1 2017 raced at Sepang; every other id names the same track.
inline constexpr NameTable Strings_F12018_Tracks = Strings_F12017_Tracks.with(1, "Paul Ricard (France)");

// ---- Teams ----

inline constexpr NameTable Strings_F12017_Teams{{
    {0, "2017 RedBull"},
    {1, "2017 Ferrari"},
    {2, "2017 McLaren"},
    {3, "2017 Renault"},
    {4, "2017 Mercedes"},
    {5, "2017 Sauber"},
    {6, "2017 Force India"},
    {7, "2017 Williams"},
    {8, "2017 Toro Rosso"},
    {11, "2017 Haas"},
}};

inline constexpr NameTable Strings_F12018_Teams{{
    {0, "2018 Mercedes"},
    {1, "2018 Ferrari"},
    {2, "2018 RedBull"},
    {3, "2018 Williams"},
    {4, "2018 Force India"},
    {5, "2018 Renault"},
    {6, "2018 Toro Rosso"},
    {7, "2018 Haas"},
    {8, "2018 McLaren"},
    {9, "2018 Sauber"},
}};

// Both games number their classic cars alike ("Ferarri" and "Mclaren" are the shown spellings).
inline constexpr NameTable Strings_F12017_ClassicTeams{{
    {0, "1992 Williams FW14B"},
    {1, "1988 McLaren MP4/4"},
    {2, "2008 McLaren MP4-23"},
    {3, "2004 Ferarri F2004"},
    {4, "1995 Ferrari 412 T2"},
    {5, "2007 Ferrari F2007"},
    {6, "1998 McLaren MP4-13"},
    {7, "1996 Williams FW18"},
    {8, "2006 Renault R26"},
    {10, "2002 Ferrari F2002"},
    {11, "2010 Redbull RB6"},
    {12, "1991 Mclaren MP4/6"},
}};

inline constexpr NameTable Strings_F12018_ClassicTeams = Strings_F12017_ClassicTeams;

// ---- Drivers, by the ids each game's telemetry documentation lists ----

inline constexpr NameTable Strings_F12017_Drivers{{
    {0, "Sebastian Vettel"},   {1, "Daniil Kvyat"},     {2, "Fernando Alonso"},
    {3, "Felipe Massa"},       {5, "Sergio Perez"},     {6, "Kimi R\u00e4ikk\u00f6nen"},
    {7, "Romain Grosjean"},    {9, "Lewis Hamilton"},   {10, "Nico H\u00fclkenberg"},
    {14, "Kevin Magnussen"},   {15, "Valtteri Bottas"}, {16, "Daniel Ricciardo"},
    {18, "Marcus Ericsson"},   {20, "Jolyon Palmer"},   {22, "Max Verstappen"},
    {23, "Carlos Sainz"},      {31, "Pascal Wehrlein"}, {33, "Esteban Ocon"},
    {34, "Stoffel Vandoorne"}, {35, "Lance Stroll"},
}};

inline constexpr NameTable Strings_F12017_ClassicDrivers{{
    {0, "Klimek Michalski"},  {1, "Martin Giles"},     {2, "Igor Correia"},        {3, "Sophie Levasseur"},
    {4, "Alain Forest"},      {5, "Santiago Moreno"},  {6, "Esto Saari"},          {7, "Peter Belousov"},
    {8, "Lars Kaufmann"},     {9, "Yasar Atiyeh"},     {10, "Howard Clarke"},      {14, "Marie Laursen"},
    {15, "Benjamin Coppens"}, {16, "Alex Murray"},     {18, "Callisto Calabresi"}, {20, "Jay Letourneau"},
    {22, "Naota Izum"},       {23, "Arron Barnes"},    {24, "Jonas Schiffer"},     {31, "Flavio Nieves"},
    {32, "Noah Visser"},      {33, "Gert Waldmuller"}, {34, "Julian Quesada"},     {68, "Lucas Roth"},
}};

inline constexpr NameTable Strings_F12018_Drivers{{
    {0, "Carlos Sainz"},     {2, "Daniel Ricciardo"}, {3, "Fernando Alonso"},    {6, "Kimi R\u00e4ikk\u00f6nen"},
    {7, "Lewis Hamilton"},   {8, "Marcus Ericsson"},  {9, "Max Verstappen"},     {10, "Nico H\u00fclkenberg"},
    {11, "Kevin Magnussen"}, {12, "Romain Grosjean"}, {13, "Sebastian Vettel"},  {14, "Sergio Perez"},
    {15, "Valtteri Bottas"}, {17, "Esteban Ocon"},    {18, "Stoffel Vandoorne"}, {19, "Lance Stroll"},
    {58, "Charles Leclerc"}, {59, "Pierre Gasly"},    {60, "Brendon Hartley"},   {61, "Sergey Sirotkin"},
}};

// The game shows driver 34 as "Wilhelm Kaufmann" (its published list misspells the first name).
inline constexpr NameTable Strings_F12018_ClassicDrivers{{
    {20, "Arron Barnes"},     {21, "Martin Giles"},     {22, "Alex Murray"},      {23, "Lucas Roth"},
    {24, "Igor Correia"},     {25, "Sophie Levasseur"}, {26, "Jonas Schiffer"},   {27, "Alain Forest"},
    {28, "Jay Letourneau"},   {29, "Esto Saari"},       {30, "Yasar Atiyeh"},     {31, "Callisto Calabresi"},
    {32, "Naota Izum"},       {33, "Howard Clarke"},    {34, "Wilhelm Kaufmann"}, {35, "Marie Laursen"},
    {36, "Flavio Nieves"},    {37, "Peter Belousov"},   {38, "Klimek Michalski"}, {39, "Santiago Moreno"},
    {40, "Benjamin Coppens"}, {41, "Noah Visser"},      {42, "Gert Waldmuller"},  {43, "Julian Quesada"},
    {44, "Daniel Jones"},     {69, "Ruben Meijer"},     {70, "Rashid Nair"},      {71, "Jack Tremblay"},
}};

// ---- Tyre compounds and their symbols ----

inline constexpr NameTable Strings_F12017_Tyres{{
    {0, "Ultra Soft"},
    {1, "Super Soft"},
    {2, "Soft"},
    {3, "Medium"},
    {4, "Hard"},
    {5, "Intermediate"},
    {6, "Wet"},
}};

inline constexpr TyreSymbolTable Strings_F12017_TyreSymbols{{
    {0, {"U", 0.8, 0.3, 0.7}},
    {1, {"S", 1, 0.2, 0.2}},
    {2, {"S", 0.9, 0.8, 0.25}},
    {3, {"M", 1, 1, 1}},
    {4, {"H", 1, 0.6, 0.12}},
    {5, {"I", 0.3, 0.83, 0.3}},
    {6, {"W", 0, 0.7, 1}},
}};

inline constexpr NameTable Strings_F12017_ClassicTyres{{
    {0, "Dry"},
    {1, "Dry"},
    {2, "Dry"},
    {3, "Dry"},
    {4, "Dry"},
    {5, "Intermediate"},
    {6, "Wet"},
}};

inline constexpr TyreSymbolTable Strings_F12017_ClassicTyreSymbols{{
    {0, {"D", 0.8, 0.8, 0.8}},
    {1, {"D", 0.8, 0.8, 0.8}},
    {2, {"D", 0.9, 0.8, 0.8}},
    {3, {"D", 0.8, 0.8, 0.8}},
    {4, {"D", 0.8, 0.8, 0.8}},
    {5, {"I", 0.3, 0.83, 0.3}},
    {6, {"W", 0, 0.7, 1}},
}};

inline constexpr NameTable Strings_F12018_Tyres{{
    {0, "Hyper Soft"},
    {1, "Ultra Soft"},
    {2, "Super Soft"},
    {3, "Soft"},
    {4, "Medium"},
    {5, "Hard"},
    {6, "Super Hard"},
    {7, "Intermediate"},
    {8, "Wet"},
}};

inline constexpr TyreSymbolTable Strings_F12018_TyreSymbols{{
    {0, {"H", 1, 0.7, 0.76}},
    {1, {"U", 0.8, 0.3, 0.7}},
    {2, {"S", 1, 0.2, 0.2}},
    {3, {"S", 0.9, 0.8, 0.25}},
    {4, {"M", 1, 1, 1}},
    {5, {"H", 0, 0.63, 0.95}},
    {6, {"H", 1, 0.5, 0.25}},
    {7, {"I", 0.3, 0.83, 0.3}},
    {8, {"W", 0, 0.7, 1}},
}};

inline constexpr NameTable Strings_F12018_ClassicTyres{{
    {0, "Dry"},
    {1, "Dry"},
    {2, "Dry"},
    {3, "Dry"},
    {4, "Dry"},
    {5, "Dry"},
    {6, "Dry"},
    {7, "Intermediate"},
    {8, "Wet"},
}};

inline constexpr TyreSymbolTable Strings_F12018_ClassicTyreSymbols{{
    {0, {"D", 0.8, 0.8, 0.8}},
    {1, {"D", 0.8, 0.8, 0.8}},
    {2, {"D", 0.9, 0.8, 0.8}},
    {3, {"D", 0.8, 0.8, 0.8}},
    {4, {"D", 0.8, 0.8, 0.8}},
    {5, {"D", 0.8, 0.8, 0.8}},
    {6, {"D", 0.8, 0.8, 0.8}},
    {7, {"I", 0.3, 0.83, 0.3}},
    {8, {"W", 0, 0.7, 1}},
}};

// ---- Choosing the era's tables ----

/// The tables of one game in one era.
struct F1Names
{
    const NameTable& tracks;
    const NameTable& teams;
    const NameTable& drivers;
    const NameTable& tyres;
    const TyreSymbolTable& tyreSymbols;
};

inline constexpr F1Names kF12017Modern{Strings_F12017_Tracks, Strings_F12017_Teams, Strings_F12017_Drivers,
                                       Strings_F12017_Tyres, Strings_F12017_TyreSymbols};
inline constexpr F1Names kF12017Classic{Strings_F12017_Tracks, Strings_F12017_ClassicTeams,
                                        Strings_F12017_ClassicDrivers, Strings_F12017_ClassicTyres,
                                        Strings_F12017_ClassicTyreSymbols};
inline constexpr F1Names kF12018Modern{Strings_F12018_Tracks, Strings_F12018_Teams, Strings_F12018_Drivers,
                                       Strings_F12018_Tyres, Strings_F12018_TyreSymbols};
inline constexpr F1Names kF12018Classic{Strings_F12018_Tracks, Strings_F12018_ClassicTeams,
                                        Strings_F12018_ClassicDrivers, Strings_F12018_ClassicTyres,
                                        Strings_F12018_ClassicTyreSymbols};

/// F1 2017 sends the car era with every datagram: 2017 is the modern era, any other value classic.
constexpr const F1Names& f12017Names(int era)
{
    return era == 2017 ? kF12017Modern : kF12017Classic;
}

/// F1 2018's era as the Session packet last set it: 2018 is the modern era, any other value classic.
constexpr const F1Names& f12018Names(int era)
{
    return era == 2018 ? kF12018Modern : kF12018Classic;
}

// ---- Texts for ids that no table holds ----

inline constexpr std::string_view kUnknownTrackPrefix = "Unknown Track ";
inline constexpr std::string_view kClassicTeamPrefix = "Classic Team ";
inline constexpr std::string_view kDriverIdPrefix = "Driver ID ";
inline constexpr std::string_view kPlayerIdPrefix = "Player ";

/// The row of `table` for the number `id` (a whole number read from the datagram), or nullptr when
/// the number is not whole, out of range or has no row.
const std::string_view* findName(const NameTable& table, double id);

/// Sets `out` to `prefix` followed by the number ("%.14g"), reusing the storage of `out`.
void assignFallback(std::string& out, std::string_view prefix, double number);

/// Sets `out` to the table's text for `id`, or to `fallbackPrefix` followed by the id ("%.14g").
/// Reuses the storage of `out`, so a name that does not change costs no allocation.
void assignName(std::string& out, const NameTable& table, double id, std::string_view fallbackPrefix);

} // namespace velkor::decoders
